// The serial Modbus master against a fake port: frames, port set-up, reply
// checks, value slots, retries and pauses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_serial_port.h"
#include "fakes/sleep_recorder.h"
#include "modbus/rtu_master.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class RtuMasterTest : public ::testing::Test {
protected:
    void SetUp() override { line.Install(); }
    void TearDown() override { CFakeSerialLine::Uninstall(); }

    // The program's settings: unit 255, no parity, 100 ms reply delay.
    void ConfigureRead(int nFirst, int nCount) { rtu.Configure(3, 19200, 0, 255, 3, nFirst, nCount, 100); }
    void ConfigureWrite(int nRegister) { rtu.Configure(3, 19200, 0, 255, 6, nRegister, 1, 100); }

    void FillSlots(int nValue)
    {
        for (int& n : rtu.m_anValues)
            n = nValue;
    }

    CFakeSerialLine line;
    CSleepRecorder sleeps;
    CRtuMaster rtu;
};

TEST_F(RtuMasterTest, ConstructedEmpty)
{
    CRtuMaster fresh;
    EXPECT_TRUE(fresh.m_strPort.IsEmpty());
    EXPECT_EQ(fresh.m_nValue, 0);
    EXPECT_EQ(fresh.m_nBaudRate, 0);
    EXPECT_EQ(fresh.m_nStartAddress, 0);
    for (int n : fresh.m_anValues)
        EXPECT_EQ(n, 0);
}

TEST_F(RtuMasterTest, ConfigureStoresSettingsAndKeepsSlots)
{
    FillSlots(9);
    rtu.m_nValue = 5;
    rtu.Configure(3, 19200, 0, 255, 3, 8, 1, 100);
    EXPECT_EQ(rtu.m_strPort, "\\\\.\\COM3");
    EXPECT_EQ(rtu.m_nBaudRate, 19200);
    EXPECT_EQ(rtu.m_nParity, 0);
    EXPECT_EQ(rtu.m_nUnit, 255);
    EXPECT_EQ(rtu.m_nFunction, 3);
    EXPECT_EQ(rtu.m_nStartAddress, 7);
    EXPECT_EQ(rtu.m_nCount, 1);
    EXPECT_EQ(rtu.m_nReplyDelay, 100);
    EXPECT_EQ(rtu.m_nValue, 0);
    EXPECT_EQ(rtu.m_anValues[0], 9);
    EXPECT_EQ(rtu.m_anValues[124], 9);
    EXPECT_TRUE(line.events.empty());
}

TEST_F(RtuMasterTest, ReadRequestFrameAndPortSetUp)
{
    ConfigureRead(8, 1);
    line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x4A}));
    ASSERT_TRUE(rtu.RunReadTransaction());
    ASSERT_EQ(line.requests.size(), 1u);
    EXPECT_EQ(line.requests[0], (Bytes{0xFF, 0x03, 0x00, 0x07, 0x00, 0x01, 0x20, 0x15}));
    EXPECT_EQ(line.openedPaths, (std::vector<std::string>{"\\\\.\\COM3"}));
    EXPECT_EQ(line.events, (std::vector<std::string>{"open", "queues 32768 9216", "line 19200 0", "timeouts", "write",
                                                     "read 256", "close"}));
    ASSERT_EQ(line.timeouts.size(), 1u);
    const SerialTimeouts& t = line.timeouts[0];
    EXPECT_EQ(t.nReadInterval, 160u);
    EXPECT_EQ(t.nReadTotalMultiplier, 20u);
    EXPECT_EQ(t.nReadTotalConstant, 360u);
    EXPECT_EQ(t.nWriteTotalMultiplier, 20u);
    EXPECT_EQ(t.nWriteTotalConstant, 200u);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100}));
    ASSERT_TRUE(rtu.GetValue(8));
    EXPECT_EQ(rtu.m_nValue, 74);
}

TEST_F(RtuMasterTest, WriteRequestFrameAndPortSetUp)
{
    ConfigureWrite(13);
    line.replies.push_back(WithModbusCrc({0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    ASSERT_TRUE(rtu.RunWriteTransaction(6));
    ASSERT_EQ(line.requests.size(), 1u);
    EXPECT_EQ(line.requests[0], (Bytes{0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06, 0xDC, 0x15}));
    EXPECT_EQ(line.events,
              (std::vector<std::string>{"open", "line 19200 0", "timeouts", "purge", "write", "read 511", "close"}));
    ASSERT_EQ(line.timeouts.size(), 1u);
    const SerialTimeouts& t = line.timeouts[0];
    EXPECT_EQ(t.nReadInterval, kSerialMaxTimeout);
    EXPECT_EQ(t.nReadTotalMultiplier, kSerialMaxTimeout);
    EXPECT_EQ(t.nReadTotalConstant, 3000u);
    EXPECT_EQ(t.nWriteTotalMultiplier, 100u);
    EXPECT_EQ(t.nWriteTotalConstant, 0u);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100}));
}

TEST_F(RtuMasterTest, FrameFieldsAreLowBytesAndBigEndianWords)
{
    rtu.Configure(7, 56000, 0x102, 0x1FE, 0x203, 0x1235, 0x10203, 0);
    ASSERT_FALSE(rtu.RunReadTransaction());
    ASSERT_EQ(line.requests.size(), 1u);
    const Bytes& r = line.requests[0];
    EXPECT_EQ((Bytes{r[0], r[1], r[2], r[3], r[4], r[5]}), (Bytes{0xFE, 0x03, 0x12, 0x34, 0x02, 0x03}));
    EXPECT_EQ(line.events[2], "line 56000 2");  // low byte of the parity code
    EXPECT_EQ(line.openedPaths[0], "\\\\.\\COM7");

    ASSERT_FALSE(rtu.RunWriteTransaction(0x1ABCD));
    const Bytes& w = line.requests[1];
    EXPECT_EQ((Bytes{w[4], w[5]}), (Bytes{0xAB, 0xCD}));
}

struct ReplyCase {
    const char* pszName;
    Bytes reply;
    bool bReadOk;   // to a one-register read
    bool bWriteOk;
    std::vector<int> slots;  // the first slots after the transaction (all start at 9)
};

TEST_F(RtuMasterTest, ReplyChecksAndDecoding)
{
    const Bytes good = WithModbusCrc({0xFF, 0x03, 0x04, 0x12, 0x34, 0xAB, 0xCD});
    Bytes badCrc = good;
    badCrc.back() ^= 0x01;
    const Bytes odd = WithModbusCrc({0xFF, 0x03, 0x03, 0x00, 0x4A, 0x07});
    const Bytes oddShort = WithModbusCrc({0xFF, 0x03, 0x01, 0x4A});
    const ReplyCase cases[] = {
        {"two registers", good, true, true, {0x1234, 0xABCD, 9}},
        {"no reply", {}, false, false, {9, 9}},
        {"two bytes", {0xFF, 0x03}, false, false, {9, 9}},
        {"bad CRC", badCrc, false, false, {9, 9}},
        {"exception", WithModbusCrc({0xFF, 0x83, 0x02}), false, false, {9, 9}},
        {"exception with data", WithModbusCrc({0xFF, 0x83, 0x02, 0x00, 0x01}), false, false, {9, 9}},
        // No value in the reply: a read fails, a write's echo is not a value.
        {"three bytes", WithModbusCrc({0x01}), false, true, {9, 9}},
        {"four bytes", WithModbusCrc({0xFF, 0x03}), false, true, {9, 9}},
        {"five bytes", WithModbusCrc({0xFF, 0x03, 0x00}), false, true, {9, 9}},
        // Half a value before the CRC is no value for a read either.
        {"six bytes", oddShort, false, true, {0x4A00 + oddShort[4], 9}},
        {"other unit", WithModbusCrc({0x01, 0x03, 0x02, 0x00, 0x2A}), true, true, {42, 9}},
        {"other function", WithModbusCrc({0xFF, 0x04, 0x02, 0x00, 0x2A}), true, true, {42, 9}},
        {"byte count ignored", WithModbusCrc({0xFF, 0x03, 0xC8, 0x00, 0x2A}), true, true, {42, 9}},
        {"odd length takes a CRC byte", odd, true, true, {0x004A, 0x0700 + odd[odd.size() - 2], 9}},
    };
    for (const ReplyCase& c : cases) {
        for (bool bWrite : {false, true}) {
            SCOPED_TRACE(std::string(c.pszName) + (bWrite ? " (write)" : " (read)"));
            FillSlots(9);
            line.replies.clear();
            line.replies.push_back(c.reply);
            if (bWrite)
                ConfigureWrite(1);
            else
                ConfigureRead(1, 1);
            const bool bOk = bWrite ? c.bWriteOk : c.bReadOk;
            EXPECT_EQ(bWrite ? rtu.RunWriteTransaction(1) : rtu.RunReadTransaction(), bOk);
            for (size_t i = 0; i < c.slots.size(); ++i)
                EXPECT_EQ(rtu.m_anValues[i], bOk ? c.slots[i] : 9) << "slot " << i;
            EXPECT_EQ(line.nOpenPorts, 0);
        }
    }
}

struct CountCase {
    int nCount;
    int nValuesInReply;
    bool bOk;
};

TEST_F(RtuMasterTest, ReadNeedsEveryRequestedValue)
{
    const CountCase cases[] = {
        {1, 1, true}, {1, 0, false}, {2, 1, false}, {2, 3, true}, {3, 2, false}, {125, 124, false}, {125, 125, true},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCount) + " asked, " + std::to_string(c.nValuesInReply) + " in the reply");
        FillSlots(9);
        Bytes body = {0xFF, 0x03, static_cast<std::uint8_t>(2 * c.nValuesInReply)};
        for (int i = 0; i < c.nValuesInReply; ++i) {
            body.push_back(0);
            body.push_back(static_cast<std::uint8_t>(i + 1));
        }
        line.replies.push_back(WithModbusCrc(body));
        ConfigureRead(1, c.nCount);
        EXPECT_EQ(rtu.RunReadTransaction(), c.bOk);
        EXPECT_EQ(rtu.m_anValues[0], c.bOk ? 1 : 9);
    }
}

TEST_F(RtuMasterTest, LongReplyFills125SlotsOnly)
{
    // 256 bytes: 3 header bytes, 251 data bytes, CRC. 126 values would fit.
    Bytes body = {0xFF, 0x03, 0xFA};
    for (int i = 0; i < 251; ++i)
        body.push_back(static_cast<std::uint8_t>(i));
    const Bytes reply = WithModbusCrc(body);
    ASSERT_EQ(reply.size(), 256u);
    ConfigureRead(1, 125);
    line.replies.push_back(reply);
    ASSERT_TRUE(rtu.RunReadTransaction());
    EXPECT_EQ(rtu.m_anValues[0], 0x0001);
    EXPECT_EQ(rtu.m_anValues[124], 248 * 256 + 249);
    ASSERT_TRUE(rtu.GetValue(125));
    EXPECT_EQ(rtu.m_nValue, 248 * 256 + 249);

    // The write transaction reads up to 511 bytes; still 125 values.
    Bytes longBody = {0xFF, 0x06, 0x00};
    longBody.resize(509, 0x11);
    ConfigureWrite(1);
    line.replies.push_back(WithModbusCrc(longBody));
    ASSERT_TRUE(rtu.RunWriteTransaction(0));
    EXPECT_EQ(rtu.m_anValues[124], 0x1111);
}

TEST_F(RtuMasterTest, ShortReplyFailsEveryTryAndKeepsEarlierValues)
{
    ConfigureRead(10, 3);
    line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}));
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    ConfigureRead(20, 3);
    for (int nTry = 0; nTry < 3; ++nTry)
        line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x07}));
    RecordedSleeps().clear();
    EXPECT_FALSE(rtu.ReadWithRetries(3));
    EXPECT_EQ(line.requests.size(), 4u);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 10, 100, 10, 100, 10}));
    // The slots are not cleared; the value access still covers them, but no
    // caller takes values after a failed read.
    const int expected[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rtu.GetValue(20 + i));
        EXPECT_EQ(rtu.m_nValue, expected[i]);
    }
    line.replies.push_back(WithModbusCrc({0xFF, 0x83, 0x02}));
    EXPECT_FALSE(rtu.RunReadTransaction());
    EXPECT_EQ(rtu.m_anValues[0], 1);
}

TEST_F(RtuMasterTest, GetValueCoversTheSlotRangeOnly)
{
    FillSlots(0);
    for (int i = 0; i < CRtuMaster::kValueSlots; ++i)
        rtu.m_anValues[i] = 1000 + i;
    for (int r : {1, 100, 7101}) {
        ConfigureRead(r, 1);
        rtu.m_nValue = -1;
        EXPECT_FALSE(rtu.GetValue(r - 1));
        EXPECT_EQ(rtu.m_nValue, -1);
        ASSERT_TRUE(rtu.GetValue(r));
        EXPECT_EQ(rtu.m_nValue, 1000);
        ASSERT_TRUE(rtu.GetValue(r + 124));
        EXPECT_EQ(rtu.m_nValue, 1124);
        EXPECT_FALSE(rtu.GetValue(r + 125));
        EXPECT_EQ(rtu.m_nValue, 1124);
    }
    // Extreme numbers neither wrap nor index outside the slots.
    ConfigureRead(-2147483647, 1);
    EXPECT_FALSE(rtu.GetValue(2147483647));
    ConfigureRead(2147483647, 1);
    EXPECT_FALSE(rtu.GetValue(-2147483647 - 1));
}

struct FailureCase {
    const char* pszName;
    void (*arrange)(CFakeSerialLine&);
    std::vector<int> sleeps;
    std::string lastEvent;
    int nReads;
};

TEST_F(RtuMasterTest, PlatformFailuresFailAndClose)
{
    const FailureCase cases[] = {
        {"port held or absent", [](CFakeSerialLine& l) { l.bOpenFails = true; }, {}, "open", 0},
        {"queue sizes", [](CFakeSerialLine& l) { l.bQueueSizesFail = true; }, {}, "close", 0},
        {"line settings", [](CFakeSerialLine& l) { l.bLineSettingsFail = true; }, {}, "close", 0},
        {"time-outs", [](CFakeSerialLine& l) { l.bTimeoutsFail = true; }, {}, "close", 0},
        {"write fails", [](CFakeSerialLine& l) { l.bWriteFails = true; }, {}, "close", 0},
        {"nothing written", [](CFakeSerialLine& l) { l.nWriteCount = 0; }, {100}, "close", 0},
        {"read fails", [](CFakeSerialLine& l) { l.bReadFails = true; }, {100}, "close", 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFakeSerialLine failing;
        c.arrange(failing);
        failing.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x01}));
        failing.Install();
        RecordedSleeps().clear();
        ConfigureRead(1, 1);
        EXPECT_FALSE(rtu.RunReadTransaction());
        EXPECT_EQ(sleeps.Sleeps(), c.sleeps);
        EXPECT_EQ(failing.events.back(), c.lastEvent);
        EXPECT_EQ(failing.nOpenPorts, 0);
        EXPECT_EQ(failing.CountEvents("read"), c.nReads);
    }
}

TEST_F(RtuMasterTest, ReadRetriesPauseAfterEveryFailedTry)
{
    ConfigureRead(1, 1);
    EXPECT_FALSE(rtu.ReadWithRetries(3));
    EXPECT_EQ(line.CountEvents("open"), 3);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 10, 100, 10, 100, 10}));

    RecordedSleeps().clear();
    line.events.clear();
    line.replies.push_back({});
    line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x01}));
    EXPECT_TRUE(rtu.ReadWithRetries(3));
    EXPECT_EQ(line.CountEvents("open"), 2);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 10, 100}));
}

TEST_F(RtuMasterTest, WriteRetriesDoNotPause)
{
    ConfigureWrite(1);
    EXPECT_FALSE(rtu.WriteWithRetries(5, 3));
    EXPECT_EQ(line.CountEvents("open"), 3);
    EXPECT_EQ(sleeps.Sleeps(), (std::vector<int>{100, 100, 100}));

    line.events.clear();
    line.replies.push_back(WithModbusCrc({0xFF, 0x06, 0x00, 0x00, 0x00, 0x05}));
    EXPECT_TRUE(rtu.WriteWithRetries(5, 3));
    EXPECT_EQ(line.CountEvents("open"), 1);
}

TEST_F(RtuMasterTest, NoTriesMeansNoPortAccess)
{
    ConfigureRead(1, 1);
    for (int nTries : {0, -1}) {
        EXPECT_FALSE(rtu.ReadWithRetries(nTries));
        EXPECT_FALSE(rtu.WriteWithRetries(1, nTries));
    }
    EXPECT_TRUE(line.events.empty());
    EXPECT_TRUE(sleeps.Sleeps().empty());
}

}  // namespace
