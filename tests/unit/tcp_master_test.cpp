// The Modbus/TCP master against a fake socket layer: frames, reply checks,
// status numbers, sockets closed on every path, retries and value slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_tcp_client.h"
#include "fakes/sleep_recorder.h"
#include "modbus/tcp_master.h"
#include "platform/socket_address.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a session that differs from TcpSession's defaults only in the reply bytes it sends.
TcpSession Replying(const Bytes& reply)
{
    TcpSession s;
    s.reply = reply;
    return s;
}

// Installs the fake socket layer before each test and removes it, along with any host look-up
// hook, afterwards. The sleep recorder lets the retry tests check that no pause was taken.
class TcpMasterTest : public ::testing::Test {
protected:
    void SetUp() override { client.Install(); }
    void TearDown() override
    {
        CFakeTcpClient::Uninstall();
        SetHostLookUpHook(nullptr);
    }

    // Reads use function 3 from register nFirst at unit 255 with no address offset; writes use
    // function 6 for one register.
    void ConfigureRead(int nFirst, int nCount) { tcp.Configure("192.168.1.10", 255, 3, nFirst, nCount, 0); }
    void ConfigureWrite(int nRegister) { tcp.Configure("192.168.1.10", 255, 6, nRegister, 1, 0); }

    CFakeTcpClient client;
    CSleepRecorder sleeps;
    // One master serves each whole test, so the configuration and the slots carry from one
    // transaction to the next unless Configure is called again.
    CTcpMaster tcp;
};

TEST_F(TcpMasterTest, ConstructedEmpty)
{
    CTcpMaster fresh;
    EXPECT_TRUE(fresh.m_strAddress.IsEmpty());
    EXPECT_EQ(fresh.m_nLastError, 0);
    for (int n : fresh.m_anValues)
        EXPECT_EQ(n, 0);
}

TEST_F(TcpMasterTest, ConfigureResetsStatusValueAndSlots)
{
    for (int& n : tcp.m_anValues)
        n = 9;
    tcp.m_nValue = 5;
    tcp.m_nLastError = 10061;
    tcp.Configure("10.0.0.1", 255, 3, 8, 2, 4);
    EXPECT_EQ(tcp.m_strAddress, "10.0.0.1");
    EXPECT_EQ(tcp.m_nUnit, 255);
    EXPECT_EQ(tcp.m_nFunction, 3);
    // The 1-based register 8 is stored as start address 7, and the offset of 4 is kept apart
    // rather than added in. Configure also clears the error, the single value and all the slots
    // set above.
    EXPECT_EQ(tcp.m_nStartAddress, 7);
    EXPECT_EQ(tcp.m_nCount, 2);
    EXPECT_EQ(tcp.m_nAddressOffset, 4);
    EXPECT_EQ(tcp.m_nLastError, 0);
    EXPECT_EQ(tcp.m_nValue, 0);
    for (int n : tcp.m_anValues)
        EXPECT_EQ(n, 0);
}

TEST_F(TcpMasterTest, RequestFrames)
{
    ConfigureRead(8, 1);
    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x02, 0x00, 0x2A}));
    ASSERT_TRUE(tcp.RunReadTransaction());
    // The frame is seven header bytes (transaction and protocol identifiers 0, length 6, unit FF),
    // then function 3, start address 7 and count 1, with each two-byte field sent high byte first.
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x00, 0x07, 0x00, 0x01}));
    EXPECT_EQ(client.connectAddresses.back(), 0xC0A8010Au);
    EXPECT_EQ(client.connectPorts.back(), 502);
    EXPECT_EQ(client.LastWaitMs(), 3000);
    // GetValue takes the configured register number, 8, and the reply's bytes 0x00 0x2A decode to
    // 42.
    ASSERT_TRUE(tcp.GetValue(8));
    EXPECT_EQ(tcp.m_nValue, 42);

    ConfigureWrite(13);
    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    ASSERT_TRUE(tcp.RunWriteTransaction(6, true));
    // A write uses the same layout with the value in the last two bytes; register 13 goes out as
    // address 0x000C.
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    EXPECT_EQ(client.connectPorts.back(), 502);

    // Low bytes of unit and function, the 16-bit sum of start and offset,
    // bits 15-0 of the count and of the value.
    tcp.Configure("192.168.1.10", 0x1FE, 0x203, 65536, 0x10203, 2);
    // An empty session gives no reply; only the frame sent is checked here, so the result is
    // ignored.
    client.sessions.push_back(TcpSession());
    tcp.RunReadTransaction();
    // Start 65536 becomes 65535, and adding offset 2 gives 65537, whose low 16 bits are 0x0001.
    // Count 0x10203 keeps 0x0203, while 0x1FE and 0x203 keep FE and 03.
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFE, 0x03, 0x00, 0x01, 0x02, 0x03}));
    client.sessions.push_back(TcpSession());
    tcp.RunWriteTransaction(0x1ABCD, false);
    // The write sends the configured function, here 3, not a fixed one; the value 0x1ABCD goes out
    // as AB CD.
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFE, 0x03, 0x00, 0x01, 0xAB, 0xCD}));
}

// A reply to a read whose data bytes count 1, 2, 3, ...; its length field
// covers them all, as far as its low byte can tell (the high byte stays 0).
Bytes ReadReply(std::uint8_t nFunction, std::uint8_t nByteCount, int nDataBytes)
{
    // The length counts unit, function and byte count plus the data, capped at 0xFF. Two data
    // bytes give 5, while 4087 give 0xFF even though far more bytes follow.
    const int nLength = 3 + nDataBytes < 0xFF ? 3 + nDataBytes : 0xFF;
    Bytes reply = {0, 0, 0, 0, 0, static_cast<std::uint8_t>(nLength), 0xFF, nFunction, nByteCount};
    for (int i = 0; i < nDataBytes; ++i)
        reply.push_back(static_cast<std::uint8_t>(i + 1));
    return reply;
}

struct ReadReplyCase {
    const char* pszName;
    Bytes reply;
    int nCount;  // registers requested
    // The expected m_nLastError, 0 for success.
    int nStatus;
    int nDecoded;  // values expected in slots 0.. (1-based byte counter pattern)
};

TEST_F(TcpMasterTest, ReadReplyChecks)
{
    // Each copy breaks one byte of a good one-register reply: byte 1 is in the transaction
    // identifier, byte 3 in the protocol identifier, bytes 4 and 5 are the length's high and low
    // bytes, and byte 6 is the unit.
    Bytes tid = ReadReply(3, 2, 2);
    tid[1] = 1;
    Bytes protocol = ReadReply(3, 2, 2);
    protocol[3] = 1;
    Bytes lengthHigh = ReadReply(3, 2, 2);
    lengthHigh[4] = 1;
    Bytes lengthPastTheEnd = ReadReply(3, 2, 2);
    lengthPastTheEnd[5] = 0x77;
    Bytes lengthShortOfTheValues = ReadReply(3, 2, 2);
    lengthShortOfTheValues[5] = 4;
    Bytes otherUnit = ReadReply(3, 2, 2);
    otherUnit[6] = 1;
    // With the length's high byte held at 0, a frame carries at most 255 - 3 = 252 data bytes,
    // which is 126 registers, so reads of 127 or 128 fail even though GetValue accepts 128 slots.
    // A byte count of 0x80 counts as 128, and data beyond the byte count is ignored.
    const ReadReplyCase cases[] = {
        {"one register", ReadReply(3, 2, 2), 1, 0, 1},
        {"transaction identifier not 0", tid, 1, 10061, 0},
        {"protocol identifier not 0", protocol, 1, 10061, 0},
        {"length high byte not 0", lengthHigh, 1, 10061, 0},
        {"length past what arrived: judged on what arrived", lengthPastTheEnd, 1, 0, 1},
        {"length short of the values", lengthShortOfTheValues, 1, 10061, 0},
        {"unit not examined", otherUnit, 1, 0, 1},
        {"exception", ReadReply(0x83, 2, 0), 1, 10053, 0},
        {"other function", ReadReply(4, 2, 2), 1, 10061, 0},
        {"eight bytes", Bytes{0, 0, 0, 0, 0, 3, 0xFF, 3}, 1, 10061, 0},
        {"peer closed", Bytes{}, 1, 10061, 0},
        {"byte count 0 to a one-register read", ReadReply(3, 0, 0), 1, 10061, 0},
        {"byte count 0 to a read of none", ReadReply(3, 0, 0), 0, 0, 0},
        {"byte count larger than the request", ReadReply(3, 4, 4), 1, 10061, 0},
        {"byte count larger than what arrived", ReadReply(3, 4, 3), 2, 10061, 0},
        {"byte count smaller than the request", ReadReply(3, 2, 4), 2, 10061, 0},
        {"odd byte count", ReadReply(3, 3, 3), 1, 10061, 0},
        {"half a value short", ReadReply(3, 3, 3), 2, 10061, 0},
        {"the request itself", Bytes{0, 0, 0, 0, 0, 6, 0xFF, 3, 0, 0, 0, 1}, 1, 10061, 0},
        {"byte count 0x80 is positive", ReadReply(3, 0x80, 128), 64, 0, 64},
        {"byte count 0xFC fills 126 slots", ReadReply(3, 0xFC, 252), 126, 0, 126},
        {"127 values do not fit in a frame", ReadReply(3, 0xFE, 4096 - 9), 127, 10061, 0},
        {"no byte count can carry 128 registers", ReadReply(3, 0xFF, 4096 - 9), 128, 10061, 0},
        {"more data than the byte count", ReadReply(3, 2, 40), 1, 0, 1},
    };
    for (const ReadReplyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ConfigureRead(1, c.nCount);
        client.sessions.push_back(Replying(c.reply));
        EXPECT_EQ(tcp.RunReadTransaction(), c.nStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nStatus);
        for (int i = 0; i < CTcpMaster::kValueSlots; ++i) {
            // Slot i should hold bytes 2i+1 and 2i+2 from ReadReply's counter, high byte first, so
            // slot 0 is 0x0102 and slot 1 is 0x0304. The & 0xFF wraps past 255 as the byte cast
            // does, and slots past the decoded count must stay 0.
            const int nExpected = i < c.nDecoded ? ((2 * i + 1) & 0xFF) * 256 + ((2 * i + 2) & 0xFF) : 0;
            ASSERT_EQ(tcp.m_anValues[i], nExpected) << "slot " << i;
        }
        // Every row, failing or not, closes as many sockets as it opened.
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);
    }
}

TEST_F(TcpMasterTest, FewerValuesThanRequestedFail)
{
    ConfigureRead(100, 4);
    client.sessions.push_back(Replying(ReadReply(3, 8, 8)));
    ASSERT_TRUE(tcp.RunReadTransaction());
    // Reconfiguring wipes the four values the first read left in the slots.
    ConfigureRead(100, 4);
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    EXPECT_FALSE(tcp.RunReadTransaction());
    EXPECT_EQ(tcp.m_nLastError, 10061);
    // Nothing was decoded; the slots hold the 0 of the configuration.
    for (int r = 100; r < 104; ++r) {
        ASSERT_TRUE(tcp.GetValue(r));
        EXPECT_EQ(tcp.m_nValue, 0);
    }
}

// A reply frame for a read of the given values, with a true length field.
Bytes FramedReply(const std::vector<int>& values)
{
    // The length is 3 plus two bytes per value, the byte count is two per value, and each value
    // goes high byte first, so three values give length 9 and byte count 6.
    Bytes reply = {0, 0, 0, 0, 0, static_cast<std::uint8_t>(3 + 2 * values.size()), 0xFF, 0x03,
                   static_cast<std::uint8_t>(2 * values.size())};
    for (int v : values) {
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
        reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return reply;
}

// The reply cut into segments at the given offsets.
TcpSession InSegments(const Bytes& reply, const std::vector<size_t>& cuts, int nGapMs)
{
    // The bytes before the first cut are sent at once. Each later stretch, through the end of the
    // reply, follows nSegmentGapMs after the one before, and bSilentAfter keeps the line open
    // after the last stretch. The cuts must rise and stay inside the reply.
    TcpSession s;
    size_t nFrom = 0;
    for (size_t nCut : cuts) {
        const Bytes segment(reply.begin() + static_cast<std::ptrdiff_t>(nFrom),
                          reply.begin() + static_cast<std::ptrdiff_t>(nCut));
        if (nFrom == 0)
            s.reply = segment;
        else
            s.laterSegments.push_back(segment);
        nFrom = nCut;
    }
    s.laterSegments.emplace_back(reply.begin() + static_cast<std::ptrdiff_t>(nFrom), reply.end());
    s.nSegmentGapMs = nGapMs;
    s.bSilentAfter = true;
    return s;
}

struct SegmentsCase {
    const char* pszName;
    std::vector<size_t> cuts;
    int nGapMs;
};

TEST_F(TcpMasterTest, ReplyInSegmentsIsGathered)
{
    const Bytes reply = FramedReply({0x1234, 0x5678, 0x9ABC});
    const SegmentsCase cases[] = {
        {"cut in the header", {3}, 300},
        {"cut after the header", {6}, 0},
        {"cut in a value", {10}, 1000},
        {"one byte at a time", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 100},
        {"last segment just in time", {12}, 2999},
    };
    for (const SegmentsCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The fake clock keeps running across rows, so each row measures from its own start.
        client.readableWaits.clear();
        const std::int64_t nStart = client.nNowMs;
        ConfigureRead(1, 3);
        client.sessions.push_back(InSegments(reply, c.cuts, c.nGapMs));
        ASSERT_TRUE(tcp.RunReadTransaction());
        EXPECT_EQ(tcp.m_nLastError, 0);
        EXPECT_EQ(tcp.m_anValues[0], 0x1234);
        EXPECT_EQ(tcp.m_anValues[2], 0x9ABC);
        // Complete: no wait for anything after the last segment.
        EXPECT_EQ(client.readableWaits.size(), c.cuts.size() + 1);
        // All segments land within one 3-second budget, and a gap of 2999 ms puts the last segment
        // just inside it.
        EXPECT_LE(client.nNowMs - nStart, 3000);
    }
}

TEST_F(TcpMasterTest, ReplyWhoseRestNeverComesFailsWhenTheThreeSecondsAreOut)
{
    // The first half after 500 ms; the rest never comes. One 3-second budget
    // from the start of the wait covers the whole reply.
    TcpSession halfThenSilent;
    halfThenSilent.reply = Bytes{0, 0, 0, 0, 0, 5, 0xFF, 0x03};
    halfThenSilent.nReplyAfterMs = 500;
    halfThenSilent.bSilentAfter = true;
    ConfigureRead(1, 1);
    client.sessions.push_back(halfThenSilent);
    EXPECT_FALSE(tcp.RunReadTransaction());
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.nNowMs, 3000);
    // The second wait is the budget left after the first half took 500 ms: 3000 - 500 = 2500.
    EXPECT_EQ(client.readableWaits, (std::vector<int>{3000, 2500}));
    EXPECT_EQ(client.nSocketsClosed, 1);

    // Later segments that come too late for the budget are not waited for.
    client.readableWaits.clear();
    client.nNowMs = 0;
    ConfigureRead(1, 1);
    client.sessions.push_back(InSegments(FramedReply({42}), {4, 8}, 1600));
    EXPECT_FALSE(tcp.RunReadTransaction());
    EXPECT_EQ(client.nNowMs, 3000);
    // The first segment comes at once, and the second at 1600 ms leaves 1400. The third is due at
    // 3200 ms, past the budget, so the wait ends at 3000 and the read fails.
    EXPECT_EQ(client.readableWaits, (std::vector<int>{3000, 3000, 1400}));

    // Three tries of a reply that never completes: three budgets, no more.
    client.readableWaits.clear();
    client.nNowMs = 0;
    for (int nTry = 0; nTry < 3; ++nTry)
        client.sessions.push_back(halfThenSilent);
    EXPECT_FALSE(tcp.ReadWithRetries(3));
    // Each try gets its own budget, 3 × 3000 = 9000 ms, with nothing added between tries.
    EXPECT_EQ(client.nNowMs, 9000);
}

TEST_F(TcpMasterTest, ReplyCutShortByTheCloseIsJudgedOnWhatArrived)
{
    TcpSession s = InSegments(FramedReply({1, 2}), {6}, 100);
    s.laterSegments.back().resize(4);  // one value of two, then the close
    s.bSilentAfter = false;
    ConfigureRead(1, 2);
    client.sessions.push_back(s);
    // The close ends the wait at once, and the frame is then judged short of its second value.
    EXPECT_FALSE(tcp.RunReadTransaction());
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.nNowMs, 100);  // no wait beyond the close
}

Bytes Joined(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Bytes kEcho = {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x00};  // of 0 to register 13

struct FrameCase {
    const char* pszName;
    bool bWrite;  // a write of 0 to register 13, else a read of registers 1-2
    Bytes reply;  // all in one segment
    bool bSilentAfter;  // the peer then keeps the line open, else it closes
    int nStatus;
    // The fake-clock time the call is expected to take.
    int nWaitedMs;
};

// A reply is its frame (6 + length bytes) and nothing past it: bytes after
// it, such as a gateway's next frame in the same segment, are never read as
// values, and a frame too short for its byte count or its echo is refused.
TEST_F(TcpMasterTest, ReplyIsItsFrameAndNothingPastIt)
{
    const Bytes reply = FramedReply({74, 10});
    Bytes longerThanArrived = reply;
    // 0x20 announces 32 bytes after the header, more than either reply holds; with the peer
    // silent, the read waits the full 3 s and then judges what came.
    longerThanArrived[5] = 0x20;
    Bytes echoLongerThanArrived = kEcho;
    echoLongerThanArrived[5] = 0x20;
    const FrameCase cases[] = {
        {"read: a frame, then the next one", false, Joined(reply, FramedReply({0x1111, 0x2222})), false, 0, 0},
        {"read: a frame, then stray bytes", false, Joined(reply, {0xDE, 0xAD}), false, 0, 0},
        {"read: a frame without its values, then the whole reply", false,
         Joined({0, 0, 0, 0, 0, 3, 0xFF, 0x03, 0x04}, reply), false, 10061, 0},
        {"read: a frame with one value of two, then the whole reply", false,
         Joined({0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x04, 0x00, 0x4A}, reply), false, 10061, 0},
        {"read: byte count past the frame's end, then stray bytes", false,
         Joined({0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x04, 0x00, 0x4A}, {0x00, 0x0A}), false, 10061, 0},
        {"read: a frame announced longer than what arrived in 3 s", false, longerThanArrived, true, 0, 3000},
        {"read: ... and its byte count past what arrived", false,
         Bytes(longerThanArrived.begin(), longerThanArrived.end() - 2), true, 10061, 3000},
        {"write: the echo, then the next frame", true, Joined(kEcho, FramedReply({1})), false, 0, 0},
        {"write: a frame short of the echo, then the echo", true,
         Joined({0, 0, 0, 0, 0, 4, 0xFF, 0x06, 0x00, 0x0C}, kEcho), false, 10061, 0},
        {"write: an eight-byte frame, then the echo", true, Joined({0, 0, 0, 0, 0, 2, 0xFF, 0x06}, kEcho), false,
         10054, 0},
        {"write: an echo announced longer than it is", true, echoLongerThanArrived, true, 0, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The clock is reset so each row's waited time counts from 0.
        client.nNowMs = 0;
        TcpSession session = Replying(c.reply);
        session.bSilentAfter = c.bSilentAfter;
        client.sessions.push_back(session);
        if (c.bWrite) {
            ConfigureWrite(13);
            // The read rows show that a read waits 3 s for an announced length that never arrives.
            // The last write row passes at 0 ms, so the write stops once the 12 echo bytes are in.
            EXPECT_EQ(tcp.RunWriteTransaction(0, true), c.nStatus == 0);
        } else {
            ConfigureRead(1, 2);
            EXPECT_EQ(tcp.RunReadTransaction(), c.nStatus == 0);
            const bool bRead = c.nStatus == 0;
            EXPECT_EQ(tcp.m_anValues[0], bRead ? 74 : 0);
            EXPECT_EQ(tcp.m_anValues[1], bRead ? 10 : 0);
            // Slot 2 staying 0 shows that the next frame's values were not read as a third value.
            EXPECT_EQ(tcp.m_anValues[2], 0);
        }
        EXPECT_EQ(tcp.m_nLastError, c.nStatus);
        EXPECT_EQ(client.nNowMs, c.nWaitedMs);
    }
}

TEST_F(TcpMasterTest, WriteEchoInSegments)
{
    const Bytes echo = {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06};
    ConfigureWrite(13);
    client.sessions.push_back(InSegments(echo, {2, 7}, 400));
    EXPECT_TRUE(tcp.RunWriteTransaction(6, true));
    // The first segment comes at once and the other two at 400 and 800 ms. Each wait gets 3000
    // less the time already spent: 3000, 3000, 2600.
    EXPECT_EQ(client.readableWaits, (std::vector<int>{3000, 3000, 2600}));
    EXPECT_EQ(client.nNowMs, 800);

    // An exception reply announces 3 bytes after the header: 9 in all.
    client.readableWaits.clear();
    client.sessions.push_back(InSegments({0, 0, 0, 0, 0, 3, 0xFF, 0x86, 0x02}, {5}, 100));
    EXPECT_FALSE(tcp.RunWriteTransaction(6, true));
    EXPECT_EQ(tcp.m_nLastError, 10053);
    // There is one wait for the first five bytes and one for the rest: the master stops at 9 bytes
    // and reads function 0x86, which is 6 with its high bit set, as an exception.
    EXPECT_EQ(client.readableWaits.size(), 2u);

    // The rest never comes: after the 3 s the bytes that arrived are judged,
    // fewer than 9 failing as short, an echo without the value as no echo.
    for (const auto& [nArrived, nStatus] : {std::pair<size_t, int>{5, 10054}, {9, 10061}}) {
        SCOPED_TRACE(nArrived);
        client.nNowMs = 0;
        TcpSession partial;
        partial.reply.assign(echo.begin(), echo.begin() + static_cast<std::ptrdiff_t>(nArrived));
        partial.bSilentAfter = true;
        client.sessions.push_back(partial);
        // Both cases wait the full 3 s, since the frame is never complete.
        EXPECT_EQ(tcp.RunWriteTransaction(6, true), nStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, nStatus);
        EXPECT_EQ(client.nNowMs, 3000);
    }

    // A write that does not read its reply waits once and reads nothing.
    client.readableWaits.clear();
    client.nReceives = 0;
    client.sessions.push_back(InSegments(echo, {5}, 0));
    EXPECT_TRUE(tcp.RunWriteTransaction(6, false));
    EXPECT_EQ(client.readableWaits, (std::vector<int>{3000}));
    EXPECT_EQ(client.nReceives, 0);
}

using Arrange = void (*)(TcpSession&);

struct StatusCase {
    const char* pszName;
    Arrange arrange;  // applied to a good reply of each kind
    int nReadStatus;
    int nWriteStatus;  // with the reply read
};

// A good reply to a one-register read, or to a write of 1 to register 1.
TcpSession Session(Arrange arrange, bool bWrite)
{
    TcpSession s;
    if (bWrite)
        s.reply = {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x00, 0x00, 0x01};
    else
        s.reply = {0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x02, 0x00, 0x01};
    arrange(s);
    return s;
}

TEST_F(TcpMasterTest, StatusNumbers)
{
    // Some rows differ by direction. No reply within 3 s, or a failed wait for it, gives 10038 or
    // 10022 to a read but 10061 to a write. A close or eight bytes give 10061 to a read and 10054
    // to a write. A nonzero first header byte fails a read but not a write.
    const StatusCase cases[] = {
        {"success", [](TcpSession&) {}, 0, 0},
        {"socket fails", [](TcpSession& s) { s.nCreateError = 10024; }, 10024, 10024},
        {"connection refused", [](TcpSession& s) { s.nConnectError = 10061; }, 10061, 10061},
        {"connect times out", [](TcpSession& s) { s.nConnectError = 10060; }, 10060, 10060},
        {"not writable in 3 s", [](TcpSession& s) { s.nWritable = 0; }, 10038, 10038},
        {"writable wait fails",
         [](TcpSession& s) {
             // A negative wait result is a failure whose status comes from nWaitError.
             s.nWritable = -1;
             s.nWaitError = 10022;
         },
         10022, 10022},
        {"send fails", [](TcpSession& s) { s.nSendError = 10054; }, 10054, 10054},
        {"short send", [](TcpSession& s) { s.nSendCount = 11; }, 10053, 10053},
        {"no reply in 3 s", [](TcpSession& s) { s.nReadable = 0; }, 10038, 10061},
        {"readable wait fails",
         [](TcpSession& s) {
             s.nReadable = -1;
             s.nWaitError = 10022;
         },
         10022, 10061},
        {"recv fails", [](TcpSession& s) { s.nReceiveError = 10054; }, 10054, 10054},
        {"peer closed", [](TcpSession& s) { s.reply.clear(); }, 10061, 10054},
        {"eight bytes", [](TcpSession& s) { s.reply.resize(8); }, 10061, 10054},
        {"exception", [](TcpSession& s) { s.reply[7] = 0x86; }, 10053, 10053},
        {"header not zero", [](TcpSession& s) { s.reply[0] = 0x12; }, 10061, 0},
        {"other function", [](TcpSession& s) { s.reply[7] = 0x10; }, 10061, 10061},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ConfigureRead(1, 1);
        client.sessions.push_back(Session(c.arrange, false));
        EXPECT_EQ(tcp.RunReadTransaction(), c.nReadStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nReadStatus);
        // Closed equals created after each row, so none of these failures leaves a socket open.
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);

        ConfigureWrite(1);
        client.sessions.push_back(Session(c.arrange, true));
        EXPECT_EQ(tcp.RunWriteTransaction(1, true), c.nWriteStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nWriteStatus);
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);
    }
}

struct EchoCase {
    const char* pszName;
    Bytes reply;  // to a write of 0x1234 to register 13
    int nStatus;
};

TEST_F(TcpMasterTest, WriteReplyMustEchoTheRequest)
{
    // The unit byte is not compared, but register, value and function must match the request; a
    // reply shaped like a read still fails, even with the same value.
    const EchoCase cases[] = {
        {"echo", {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x12, 0x34}, 0},
        {"echo from the module's own unit", {0, 0, 0, 0, 0, 6, 0x02, 0x06, 0x00, 0x0C, 0x12, 0x34}, 0},
        {"another register", {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0D, 0x12, 0x34}, 10061},
        {"another value", {0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x12, 0x35}, 10061},
        {"another function", {0, 0, 0, 0, 0, 6, 0xFF, 0x10, 0x00, 0x0C, 0x12, 0x34}, 10061},
        {"a read reply", {0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x02, 0x12, 0x34}, 10061},
        {"exception", {0, 0, 0, 0, 0, 3, 0xFF, 0x86, 0x04}, 10053},
    };
    for (const EchoCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ConfigureWrite(13);
        client.sessions.push_back(Replying(c.reply));
        EXPECT_EQ(tcp.RunWriteTransaction(0x1234, true), c.nStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nStatus);
    }
}

TEST_F(TcpMasterTest, WriteWithoutReadingTheReply)
{
    ConfigureWrite(5);
    TcpSession closed;  // the peer would close without replying
    client.sessions.push_back(closed);
    // Without reading, a peer that would close still passes, since only readability within 3 s is
    // needed. A silent peer fails with 10061, and both transactions close their socket.
    EXPECT_TRUE(tcp.RunWriteTransaction(1, false));
    EXPECT_EQ(client.nReceives, 0);
    EXPECT_EQ(client.nSocketsClosed, 1);

    TcpSession silent;
    silent.nReadable = 0;
    client.sessions.push_back(silent);
    EXPECT_FALSE(tcp.RunWriteTransaction(1, false));
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.nSocketsClosed, 2);
}

TEST_F(TcpMasterTest, WriteLeavesTheSlotsAlone)
{
    ConfigureRead(1, 1);
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    ASSERT_TRUE(tcp.RunReadTransaction());
    // Still set up for the read: the echo carries its function code.
    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x07}));
    ASSERT_TRUE(tcp.RunWriteTransaction(7, true));
    // Slot 0 keeps 0x0102 from the read and slot 1 stays 0, so the echo's value 7 never reaches
    // the slots.
    EXPECT_EQ(tcp.m_anValues[0], 0x0102);
    EXPECT_EQ(tcp.m_anValues[1], 0);
}

TEST_F(TcpMasterTest, ReadRetriesUseANewConnectionEachWithoutPause)
{
    ConfigureRead(1, 1);
    // With nothing queued, each of the three tries fails, and each one's socket is closed.
    EXPECT_FALSE(tcp.ReadWithRetries(3));
    EXPECT_EQ(client.nSocketsCreated, 3);
    EXPECT_EQ(client.nSocketsClosed, 3);
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    // The empty session fails the first try and the good reply ends the retries at the second.
    // That makes five sockets in all, with no sleep between any of them.
    EXPECT_TRUE(tcp.ReadWithRetries(3));
    EXPECT_EQ(client.nSocketsCreated, 5);
    EXPECT_TRUE(sleeps.Sleeps().empty());
    // Zero or negative tries open no connection and return false.
    for (int nTries : {0, -1})
        EXPECT_FALSE(tcp.ReadWithRetries(nTries));
    EXPECT_EQ(client.nSocketsCreated, 5);
}

TEST_F(TcpMasterTest, WriteRetries)
{
    ConfigureWrite(1);
    // 0 tries: one unread write, true even when nothing answers.
    EXPECT_TRUE(tcp.WriteWithRetries(1, 0));
    // The call returns true yet still records the 10061 of the unanswered write.
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.connectPorts.size(), 1u);
    EXPECT_EQ(client.nReceives, 0);

    // Two tries open two more connections, 3 in all, and fail.
    EXPECT_FALSE(tcp.WriteWithRetries(1, 2));
    EXPECT_EQ(client.connectPorts.size(), 3u);

    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x00, 0x00, 0x01}));
    // Retries stop at the first success, adding one connection and one receive.
    EXPECT_TRUE(tcp.WriteWithRetries(1, 2));
    EXPECT_EQ(client.connectPorts.size(), 4u);
    EXPECT_EQ(client.nReceives, 1);

    // Unlike 0, -1 makes no attempt and returns false.
    EXPECT_FALSE(tcp.WriteWithRetries(1, -1));
    EXPECT_EQ(client.connectPorts.size(), 4u);
    EXPECT_TRUE(sleeps.Sleeps().empty());
}

TEST_F(TcpMasterTest, GetValueCoversTheSlotRangeOnly)
{
    ConfigureRead(50, 1);
    for (int i = 0; i < CTcpMaster::kValueSlots; ++i)
        tcp.m_anValues[i] = 1000 + i;
    tcp.m_nValue = -1;
    // With register 50 configured, register r reads slot r - 50. Register 177 reads slot 127,
    // whose 1127 lands in m_nValue, while 49 and 178 are refused and leave m_nValue as it was.
    EXPECT_FALSE(tcp.GetValue(49));
    EXPECT_EQ(tcp.m_nValue, -1);
    ASSERT_TRUE(tcp.GetValue(50 + 127));
    EXPECT_EQ(tcp.m_nValue, 1127);
    EXPECT_FALSE(tcp.GetValue(50 + 128));
    EXPECT_EQ(tcp.m_nValue, 1127);
}

int LookUpModule(const CString& strName, CString& strAddress)
{
    if (strName == "module.local") {
        strAddress = "10.0.0.5";
        return 0;
    }
    if (strName == "empty.local")
        return 0;
    return 11001;
}

TEST_F(TcpMasterTest, ConnectTcpLooksNamesUp)
{
    SetHostLookUpHook(LookUpModule);
    SocketHandle sock = kInvalidSocket;
    client.sessions.push_back(TcpSession{});
    EXPECT_EQ(ConnectTcp(sock, "module.local", 502), 0);
    EXPECT_EQ(client.connectAddresses.back(), 0x0A000005u);
    EXPECT_NE(sock, kInvalidSocket);

    sock = kInvalidSocket;
    EXPECT_EQ(ConnectTcp(sock, "nowhere.local", 502), 11001);
    // A failed look-up returns the hook's error, and a success without an address gives 11004;
    // neither opens a socket or changes sock.
    EXPECT_EQ(ConnectTcp(sock, "empty.local", 502), 11004);
    EXPECT_EQ(sock, kInvalidSocket);
    EXPECT_EQ(client.nSocketsCreated, 1);

    // A refused connection leaves the socket for the caller to close.
    TcpSession refused;
    refused.nConnectError = 10061;
    client.sessions.push_back(refused);
    EXPECT_EQ(ConnectTcp(sock, "127.0.0.1", 1502), 10061);
    EXPECT_NE(sock, kInvalidSocket);
    EXPECT_EQ(client.connectAddresses.back(), 0x7F000001u);
    EXPECT_EQ(client.connectPorts.back(), 1502);
}

TEST_F(TcpMasterTest, WriteWithAFailedLookUpHasNothingToClose)
{
    SetHostLookUpHook(LookUpModule);
    tcp.Configure("nowhere.local", 255, 6, 1, 1, 0);
    // The write resolves the name first, so the failed look-up becomes its status and no socket is
    // made or closed.
    EXPECT_FALSE(tcp.RunWriteTransaction(1, true));
    EXPECT_EQ(tcp.m_nLastError, 11001);
    EXPECT_EQ(client.nSocketsCreated, 0);
    EXPECT_EQ(client.nSocketsClosed, 0);
}

TEST_F(TcpMasterTest, ReadDoesNotLookNamesUp)
{
    SetHostLookUpHook(LookUpModule);
    tcp.Configure("module.local", 255, 3, 1, 1, 0);
    EXPECT_FALSE(tcp.RunReadTransaction());
    // The read does not call the hook; the fake records 0xFFFFFFFF as the address it was asked to
    // connect to.
    EXPECT_EQ(client.connectAddresses.back(), 0xFFFFFFFFu);
}

TEST_F(TcpMasterTest, CloseSocket)
{
    TcpSession failingClose;
    failingClose.nCloseError = 10038;
    client.sessions.push_back(failingClose);
    SocketHandle sock = kInvalidSocket;
    ASSERT_EQ(client.CreateSocket(sock), 0);
    const SocketHandle opened = sock;
    // A failing close returns its error and leaves the handle as it was; a successful one resets
    // it to kInvalidSocket.
    EXPECT_EQ(CloseSocket(sock), 10038);
    EXPECT_EQ(sock, opened);

    client.sessions.push_back(TcpSession{});
    ASSERT_EQ(client.CreateSocket(sock), 0);
    EXPECT_EQ(CloseSocket(sock), 0);
    EXPECT_EQ(sock, kInvalidSocket);
}

}  // namespace
