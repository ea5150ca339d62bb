// Register operations over both masters with fake transports: requests sent,
// texts handed back, tries, pauses and the verified writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_serial_port.h"
#include "fakes/fake_tcp_client.h"
#include "fakes/sleep_recorder.h"
#include "modbus/register_operations.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A function-3 reply carrying the given register values.
Bytes RtuReadReply(const std::vector<int>& values)
{
    Bytes body = {0xFF, 0x03, static_cast<std::uint8_t>(2 * values.size())};
    for (int v : values) {
        body.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        body.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    // Unit 0xFF, function 3, a byte count, the values high byte first, then the CRC from
    // WithModbusCrc.
    return WithModbusCrc(body);
}

Bytes RtuWriteEcho(int nRegister, int nValue)
{
    // The register number is one-based and goes out as a zero-based address: register 13 becomes
    // 0x0C.
    return WithModbusCrc({0xFF, 0x06, static_cast<std::uint8_t>(((nRegister - 1) >> 8) & 0xFF),
                          static_cast<std::uint8_t>((nRegister - 1) & 0xFF),
                          static_cast<std::uint8_t>((nValue >> 8) & 0xFF), static_cast<std::uint8_t>(nValue & 0xFF)});
}

TcpSession TcpReadReply(const std::vector<int>& values)
{
    TcpSession s;
    s.reply = {0, 0, 0, 0, 0, static_cast<std::uint8_t>(3 + 2 * values.size()), 0xFF, 0x03,
               static_cast<std::uint8_t>(2 * values.size())};
    for (int v : values) {
        s.reply.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        s.reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return s;
}

TcpSession TcpWriteEcho(int nRegister, int nValue)
{
    TcpSession s;
    // A length of 6 covers the unit, the function, two address bytes and two value bytes.
    s.reply = {0, 0, 0, 0, 0, 6, 0xFF, 0x06, static_cast<std::uint8_t>(((nRegister - 1) >> 8) & 0xFF),
               static_cast<std::uint8_t>((nRegister - 1) & 0xFF), static_cast<std::uint8_t>((nValue >> 8) & 0xFF),
               static_cast<std::uint8_t>(nValue & 0xFF)};
    return s;
}

// Copied to std::string so EXPECT_EQ can compare whole lists and print them on failure.
std::vector<std::string> Texts(const CStringArray& arr)
{
    std::vector<std::string> texts;
    for (int i = 0; i < arr.GetSize(); ++i)
        texts.push_back(arr.GetAt(i).GetString());
    return texts;
}

class RegisterOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.Install();
        client.Install();
    }
    void TearDown() override
    {
        CFakeSerialLine::Uninstall();
        CFakeTcpClient::Uninstall();
    }

    CFakeSerialLine line;
    CFakeTcpClient client;
    // Collects every pause the masters ask for, so retries and gaps can be checked without
    // waiting.
    CSleepRecorder sleeps;
    CRtuMaster rtu;
    CTcpMaster tcp;
};

TEST_F(RegisterOperationsTest, RtuReadRegisterOfTheModel)
{
    line.replies.push_back(RtuReadReply({74}));
    CString strValue;
    ASSERT_TRUE(RtuReadRegister(rtu, 33, 9600, 8, strValue));
    EXPECT_EQ(strValue, "74");
    ASSERT_EQ(line.requests.size(), 1u);
    // Unit 0xFF, function 3, address 7 for register 8 and a count of 1, followed by the CRC.
    EXPECT_EQ(line.requests[0], (Bytes{0xFF, 0x03, 0x00, 0x07, 0x00, 0x01, 0x20, 0x15}));
    // Port number 33 is opened by this path.
    EXPECT_EQ(line.openedPaths[0], "\\\\.\\COM33");
    EXPECT_EQ(line.events[2], "line 9600 0");
    // A try answered at once leaves a single 100 ms pause.
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100}));
}

TEST_F(RegisterOperationsTest, RtuReadRegisterFailsAfterThreeTries)
{
    CString strValue = "old";
    EXPECT_FALSE(RtuReadRegister(rtu, 1, 9600, 8, strValue));
    EXPECT_EQ(strValue, "old");
    EXPECT_EQ(line.requests.size(), 3u);
    // With nothing queued, each of the three tries leaves a 100 ms and then a 10 ms pause, and
    // strValue keeps its old text.
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 10, 100, 10, 100, 10}));
}

TEST_F(RegisterOperationsTest, ValuesAreUnsignedSixteenBit)
{
    line.replies.push_back(RtuReadReply({0xFFFF}));
    CString strValue;
    ASSERT_TRUE(RtuReadRegister(rtu, 1, 9600, 1, strValue));
    EXPECT_EQ(strValue, "65535");
    client.sessions.push_back(TcpReadReply({0x8000}));
    ASSERT_TRUE(TcpReadRegister(tcp, "10.0.0.2", 1, strValue));
    // Neither master applies a sign to one register: 0xFFFF reads 65535 and 0x8000 reads 32768.
    EXPECT_EQ(strValue, "32768");
}

TEST_F(RegisterOperationsTest, RtuCheckRegister)
{
    line.replies.push_back(RtuReadReply({74}));
    EXPECT_TRUE(RtuCheckRegister(rtu, 1, 9600, 8, 74));
    line.replies.push_back(RtuReadReply({75}));
    EXPECT_FALSE(RtuCheckRegister(rtu, 1, 9600, 8, 74));
    // Nothing is queued for this call, so every try goes unanswered.
    EXPECT_FALSE(RtuCheckRegister(rtu, 1, 9600, 8, 74));  // silent
}

TEST_F(RegisterOperationsTest, RunsAppendInRegisterOrder)
{
    CStringArray arr;
    arr.Add("kept");
    line.replies.push_back(RtuReadReply({1, 2, 3}));
    ASSERT_TRUE(RtuReadRegisters(rtu, 1, 9600, 20, 3, arr));
    EXPECT_EQ(Texts(arr), (std::vector<std::string>{"kept", "1", "2", "3"}));
    // Register 20 goes out as address 19, with a count of 3.
    EXPECT_EQ(line.requests[0][3], 19);
    EXPECT_EQ(line.requests[0][5], 3);

    client.sessions.push_back(TcpReadReply({4, 5}));
    ASSERT_TRUE(TcpReadRegisters(tcp, "10.0.0.2", 20, 2, arr));
    EXPECT_EQ(Texts(arr), (std::vector<std::string>{"kept", "1", "2", "3", "4", "5"}));
    // The TCP request carries a length of 6, unit 0xFF, function 3, address 19 and a count of 2.
    EXPECT_EQ(client.requests[0], (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x00, 19, 0x00, 2}));
}

TEST_F(RegisterOperationsTest, FailedRunLeavesTheArrayUntouched)
{
    CStringArray arr;
    arr.Add("kept");
    EXPECT_FALSE(RtuReadRegisters(rtu, 1, 9600, 20, 3, arr));
    EXPECT_FALSE(TcpReadRegisters(tcp, "10.0.0.2", 20, 3, arr));
    EXPECT_FALSE(RtuReadRegisterPairs(rtu, 1, 9600, 20, 4, arr));
    EXPECT_FALSE(TcpReadRegisterPairs(tcp, "10.0.0.2", 20, 4, arr));
    EXPECT_EQ(Texts(arr), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(line.requests.size(), 6u);  // three tries each
    // Four calls of three tries each give six serial requests and six sockets.
    EXPECT_EQ(client.nSocketsCreated, 6);
}

TEST_F(RegisterOperationsTest, ShortReplyFailsOnBothLinksAfterThreeTries)
{
    // A good reply with one value to a read of three: no stale or zero
    // values are handed out as the module's.
    CStringArray arr;
    line.replies.push_back(RtuReadReply({7, 8, 9}));
    // The first read gets its three values; the three short replies that follow are all taken by
    // the next call.
    ASSERT_TRUE(RtuReadRegisters(rtu, 1, 9600, 1, 3, arr));
    for (int nTry = 0; nTry < 3; ++nTry)
        line.replies.push_back(RtuReadReply({1}));
    arr.RemoveAll();
    arr.Add("kept");
    EXPECT_FALSE(RtuReadRegisters(rtu, 1, 9600, 1, 3, arr));
    EXPECT_FALSE(RtuReadRegisterPairs(rtu, 1, 9600, 1, 4, arr));
    EXPECT_EQ(Texts(arr), (std::vector<std::string>{"kept"}));
    // One successful request, three short tries, then three tries with nothing queued.
    EXPECT_EQ(line.requests.size(), 1u + 3u + 3u);

    client.sessions.push_back(TcpReadReply({7, 8, 9}));
    ASSERT_TRUE(TcpReadRegisters(tcp, "10.0.0.2", 1, 3, arr));
    for (int nTry = 0; nTry < 3; ++nTry)
        client.sessions.push_back(TcpReadReply({1}));
    arr.RemoveAll();
    EXPECT_FALSE(TcpReadRegisters(tcp, "10.0.0.2", 1, 3, arr));
    EXPECT_EQ(arr.GetSize(), 0);
    EXPECT_EQ(client.requests.size(), 1u + 3u);
}

TEST_F(RegisterOperationsTest, ReplyInTwoSegmentsReadsNormally)
{
    TcpSession split = TcpReadReply({7, 8, 9});
    // The first three bytes arrive at once and the rest 300 ms later, after which the peer is
    // silent; only one request is sent, so both segments are gathered.
    split.laterSegments.emplace_back(split.reply.begin() + 3, split.reply.end());
    split.reply.resize(3);
    split.nSegmentGapMs = 300;
    split.bSilentAfter = true;
    client.sessions.push_back(split);
    CStringArray arr;
    ASSERT_TRUE(TcpReadRegisters(tcp, "10.0.0.2", 1, 3, arr));
    EXPECT_EQ(Texts(arr), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(client.requests.size(), 1u);
}

TEST_F(RegisterOperationsTest, RunBeyondWhatAReplyCanCarryFails)
{
    // The slots would hold 125 (serial) or 128 (Ethernet) values, but no
    // reply carries more than 125 values in its 256 bytes, nor more than 127
    // in a byte count: such a run never succeeds, and the caller's array
    // stays as it was.
    CStringArray arr;
    line.replies.push_back(RtuReadReply(std::vector<int>(125, 3)));
    // A run of 126 fails even with 125 good values queued.
    EXPECT_FALSE(RtuReadRegisters(rtu, 1, 9600, 1, 126, arr));
    EXPECT_EQ(arr.GetSize(), 0);

    client.sessions.push_back(TcpReadReply(std::vector<int>(127, 3)));
    EXPECT_FALSE(TcpReadRegisters(tcp, "10.0.0.2", 1, 128, arr));
    EXPECT_EQ(arr.GetSize(), 0);

    // The largest runs still read whole.
    line.replies.push_back(RtuReadReply(std::vector<int>(125, 3)));
    EXPECT_TRUE(RtuReadRegisters(rtu, 1, 9600, 1, 125, arr));
    EXPECT_EQ(arr.GetSize(), 125);
    arr.RemoveAll();
    client.sessions.push_back(TcpReadReply(std::vector<int>(126, 3)));
    EXPECT_TRUE(TcpReadRegisters(tcp, "10.0.0.2", 1, 126, arr));
    EXPECT_EQ(arr.GetSize(), 126);
}

struct PairCase {
    int nCount;
    std::vector<int> values;
    std::vector<std::string> texts;
};

TEST_F(RegisterOperationsTest, PairsJoinHighAndLowWordsSigned)
{
    const PairCase cases[] = {
        {2, {0xFFFF, 0xFFFE}, {"-2"}},
        {2, {0x8000, 0x0000}, {"-2147483648"}},
        {2, {0x7FFF, 0xFFFF}, {"2147483647"}},
        {2, {0x0001, 0x0002}, {"65538"}},
        {5, {0, 1, 0, 2, 9}, {"1", "2"}},
        {1, {5}, {}},
        {16, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.nCount);
        CStringArray arrRtu;
        CStringArray arrTcp;
        line.replies.push_back(RtuReadReply(c.values));
        ASSERT_TRUE(RtuReadRegisterPairs(rtu, 1, 9600, 7101, c.nCount, arrRtu));
        EXPECT_EQ(Texts(arrRtu), c.texts);
        // The request still asks for the count as given, odd or not.
        EXPECT_EQ(line.requests.back()[5], c.nCount);
        client.sessions.push_back(TcpReadReply(c.values));
        ASSERT_TRUE(TcpReadRegisterPairs(tcp, "10.0.0.2", 7101, c.nCount, arrTcp));
        EXPECT_EQ(Texts(arrTcp), c.texts);
        EXPECT_EQ(client.requests.back()[11], c.nCount);
    }
}

TEST_F(RegisterOperationsTest, RtuWriteWithoutVerification)
{
    line.replies.push_back(RtuWriteEcho(13, 6));
    EXPECT_TRUE(RtuWriteRegister(rtu, 1, 9600, 13, 6, false));
    ASSERT_EQ(line.requests.size(), 1u);
    // Function 6, address 0x0C for register 13, value 6, then the CRC.
    EXPECT_EQ(line.requests[0], (Bytes{0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06, 0xDC, 0x15}));
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100}));

    // The serial write needs the module's reply even without verification.
    EXPECT_FALSE(RtuWriteRegister(rtu, 1, 9600, 13, 6, false));
    // Only one request is sent: an unverified serial write is not retried.
    EXPECT_EQ(line.requests.size(), 2u);
}

TEST_F(RegisterOperationsTest, RtuVerifiedWrite)
{
    line.replies.push_back(RtuWriteEcho(13, 6));
    line.replies.push_back(RtuReadReply({6}));
    EXPECT_TRUE(RtuWriteRegister(rtu, 1, 9600, 13, 6, true));
    // The write's 100 ms, a 250 ms pause, then the read-back's 100 ms.
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 250, 100}));
    ASSERT_EQ(line.requests.size(), 2u);
    EXPECT_EQ(line.requests[1][1], 0x03);
    // The read-back is a function-3 read of address 12, the written register.
    EXPECT_EQ(line.requests[1][3], 12);

    line.replies.push_back(RtuWriteEcho(13, 6));
    line.replies.push_back(RtuReadReply({5}));
    // A read-back of 5 against the 6 written makes the write fail.
    EXPECT_FALSE(RtuWriteRegister(rtu, 1, 9600, 13, 6, true));
}

TEST_F(RegisterOperationsTest, VerificationComparesTheWholeValue)
{
    line.replies.push_back(RtuWriteEcho(13, 70000));
    line.replies.push_back(RtuReadReply({70000 & 0xFFFF}));
    EXPECT_FALSE(RtuWriteRegister(rtu, 1, 9600, 13, 70000, true));
    // 70000 does not fit 16 bits; its low 16 bits go out, 70000 & 0xFFFF = 4464, so the read-back
    // differs from 70000 and the write fails.
    EXPECT_EQ(line.requests[0][4], (70000 >> 8) & 0xFF);

    client.sessions.push_back(TcpWriteEcho(13, 70000));
    client.sessions.push_back(TcpReadReply({70000 & 0xFFFF}));
    EXPECT_FALSE(TcpWriteRegister(tcp, "10.0.0.2", 13, 70000, true));
}

TEST_F(RegisterOperationsTest, RtuWriteTwiceRepeatsOnceOnFailure)
{
    // First round: the read-back differs (three tries are not needed: one
    // good reply with the wrong value ends it). Second round succeeds.
    line.replies.push_back(RtuWriteEcho(13, 6));
    line.replies.push_back(RtuReadReply({5}));
    line.replies.push_back(RtuWriteEcho(13, 6));
    line.replies.push_back(RtuReadReply({6}));
    EXPECT_TRUE(RtuWriteRegisterTwice(rtu, 1, 9600, 13, 6, true));
    EXPECT_EQ(line.requests.size(), 4u);

    line.requests.clear();
    EXPECT_FALSE(RtuWriteRegisterTwice(rtu, 1, 9600, 13, 6, false));
    // With nothing queued each round sends one unanswered write, two requests in all.
    EXPECT_EQ(line.requests.size(), 2u);

    line.requests.clear();
    line.replies.push_back(RtuWriteEcho(13, 6));
    EXPECT_TRUE(RtuWriteRegisterTwice(rtu, 1, 9600, 13, 6, false));
    // A first round that succeeds ends the call without a second.
    EXPECT_EQ(line.requests.size(), 1u);
}

TEST_F(RegisterOperationsTest, TcpWriteWithoutVerificationNeverFails)
{
    EXPECT_TRUE(TcpWriteRegister(tcp, "10.0.0.2", 13, 6, false));
    // An unverified TCP write sends and never reads, so it succeeds with no session queued.
    EXPECT_EQ(client.nReceives, 0);
    EXPECT_EQ(client.connectPorts.size(), 1u);
    EXPECT_TRUE(sleeps.Sleeps().empty());

    client.sessions.push_back(TcpSession{});
    EXPECT_TRUE(TcpWriteRegisterTwice(tcp, "10.0.0.2", 13, 6, false));
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    EXPECT_EQ(client.nReceives, 0);
    // The empty session takes the write, which adds a second connection.
    EXPECT_EQ(client.connectPorts.size(), 2u);
}

TEST_F(RegisterOperationsTest, TcpVerifiedWrite)
{
    client.sessions.push_back(TcpWriteEcho(13, 6));
    client.sessions.push_back(TcpReadReply({6}));
    EXPECT_TRUE(TcpWriteRegister(tcp, "10.0.0.2", 13, 6, true));
    // One 250 ms pause between the write and its read-back, and none around the TCP tries
    // themselves.
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{250}));
    ASSERT_EQ(client.requests.size(), 2u);
    EXPECT_EQ(client.requests[1], (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x00, 0x0C, 0x00, 0x01}));

    // An exception to the write ends it before any read-back.
    TcpSession exception = TcpWriteEcho(13, 6);
    // Function 0x86 is function 6 with the exception bit 0x80 set.
    exception.reply[7] = 0x86;
    client.sessions.push_back(exception);
    EXPECT_FALSE(TcpWriteRegister(tcp, "10.0.0.2", 13, 6, true));
    EXPECT_EQ(client.requests.size(), 3u);

    // Twice: write, three silent read-back tries, then the same again.
    EXPECT_FALSE(TcpWriteRegisterTwice(tcp, "10.0.0.2", 13, 6, true));
    EXPECT_EQ(client.requests.size(), 3u);  // the silent peer refuses every connection
    // Each round's write connection is refused, so no read-back is tried: two more connections.
    EXPECT_EQ(client.connectPorts.size(), 3u + 2u);
    client.sessions.push_back(TcpWriteEcho(13, 6));
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(TcpWriteEcho(13, 6));
    client.sessions.push_back(TcpReadReply({6}));
    EXPECT_TRUE(TcpWriteRegisterTwice(tcp, "10.0.0.2", 13, 6, true));
    // The first round uses four connections (the write, then three silent read-backs) and the
    // second uses two.
    EXPECT_EQ(client.connectPorts.size(), 5u + 6u);
}

TEST_F(RegisterOperationsTest, TcpReadsRetryWithoutPause)
{
    CString strValue;
    EXPECT_FALSE(TcpReadRegister(tcp, "10.0.0.2", 8, strValue));
    EXPECT_EQ(client.connectPorts.size(), 3u);
    // Three connection attempts with no pause between them.
    EXPECT_TRUE(sleeps.Sleeps().empty());
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(TcpReadReply({74}));
    // The empty session fails the first try and the reply answers the second.
    ASSERT_TRUE(TcpReadRegister(tcp, "10.0.0.2", 8, strValue));
    EXPECT_EQ(strValue, "74");
}

}  // namespace
