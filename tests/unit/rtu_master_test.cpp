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
    EXPECT_EQ(line.events, (std::vector<std::string>{"open", "queues 32768 9216", "line 19200 0", "timeouts", "purge",
                                                     "write", "read 256", "close"}));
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
    bool bWrite;  // a read of register 1, or a write of 1 to register 1
    Bytes reply;  // before the CRC
    bool bOk;
    std::vector<int> slots;  // the first slots after the transaction (all start at 9)
};

TEST_F(RtuMasterTest, ReplyMustAnswerTheRequest)
{
    const ReplyCase cases[] = {
        {"one register", false, {0xFF, 0x03, 0x02, 0x00, 0x2A}, true, {42, 9}},
        {"the module's own unit", false, {0x02, 0x03, 0x02, 0x00, 0x2A}, true, {42, 9}},
        {"bytes after the values", false, {0xFF, 0x03, 0x02, 0x00, 0x2A, 0x77}, true, {42, 9}},
        {"exception", false, {0xFF, 0x83, 0x02}, false, {9, 9}},
        {"exception with data", false, {0xFF, 0x83, 0x02, 0x00, 0x01}, false, {9, 9}},
        {"other function", false, {0xFF, 0x04, 0x02, 0x00, 0x2A}, false, {9, 9}},
        {"a write's echo", false, {0xFF, 0x06, 0x00, 0x00, 0x00, 0x01}, false, {9, 9}},
        {"the request itself", false, {0xFF, 0x03, 0x00, 0x00, 0x00, 0x01}, false, {9, 9}},
        {"two registers for one", false, {0xFF, 0x03, 0x04, 0x00, 0x2A, 0x00, 0x2B}, false, {9, 9}},
        {"byte count 0", false, {0xFF, 0x03, 0x00}, false, {9, 9}},
        {"odd byte count", false, {0xFF, 0x03, 0x03, 0x00, 0x2A, 0x07}, false, {9, 9}},
        {"byte count past the data", false, {0xFF, 0x03, 0x02, 0x2A}, false, {9, 9}},
        {"unit and function only", false, {0xFF, 0x03}, false, {9, 9}},
        {"unit only", false, {0xFF}, false, {9, 9}},
        {"echo", true, {0xFF, 0x06, 0x00, 0x00, 0x00, 0x01}, true, {9, 9}},
        {"echo from the module's own unit", true, {0x02, 0x06, 0x00, 0x00, 0x00, 0x01}, true, {9, 9}},
        {"write exception", true, {0xFF, 0x86, 0x02}, false, {9, 9}},
        {"echo of another register", true, {0xFF, 0x06, 0x00, 0x01, 0x00, 0x01}, false, {9, 9}},
        {"echo of another value", true, {0xFF, 0x06, 0x00, 0x00, 0x01, 0x01}, false, {9, 9}},
        {"echo with another function", true, {0xFF, 0x10, 0x00, 0x00, 0x00, 0x01}, false, {9, 9}},
        {"echo cut short", true, {0xFF, 0x06, 0x00, 0x00, 0x00}, false, {9, 9}},
        {"a read reply to a write", true, {0xFF, 0x03, 0x02, 0x00, 0x01}, false, {9, 9}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        FillSlots(9);
        line.replies.clear();
        line.replies.push_back(WithModbusCrc(c.reply));
        if (c.bWrite)
            ConfigureWrite(1);
        else
            ConfigureRead(1, 1);
        EXPECT_EQ(c.bWrite ? rtu.RunWriteTransaction(1) : rtu.RunReadTransaction(), c.bOk);
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(rtu.m_anValues[i], c.slots[i]) << "slot " << i;
        EXPECT_EQ(line.nOpenPorts, 0);
    }
}

TEST_F(RtuMasterTest, BrokenFramesFail)
{
    const Bytes good = WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x2A});
    Bytes badCrc = good;
    badCrc.back() ^= 0x01;
    const Bytes frames[] = {{}, {0xFF, 0x03}, badCrc, WithModbusCrc({0x01})};
    for (bool bWrite : {false, true}) {
        for (const Bytes& frame : frames) {
            SCOPED_TRACE(std::to_string(frame.size()) + (bWrite ? " bytes to a write" : " bytes to a read"));
            FillSlots(9);
            line.replies.push_back(frame);
            if (bWrite)
                ConfigureWrite(1);
            else
                ConfigureRead(1, 1);
            EXPECT_FALSE(bWrite ? rtu.RunWriteTransaction(1) : rtu.RunReadTransaction());
            EXPECT_EQ(rtu.m_anValues[0], 9);
        }
    }
}

struct CountCase {
    int nCount;
    int nValuesInReply;
    bool bOk;
};

TEST_F(RtuMasterTest, ReadNeedsExactlyTheRequestedValues)
{
    const CountCase cases[] = {
        {1, 1, true},   {1, 0, false},    {2, 1, false},   {2, 3, false},
        {3, 2, false},  {125, 124, false}, {125, 125, true},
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
    // A count no one-byte byte count can tell (128 registers and more) is
    // never answered.
    for (int nCount : {128, 200}) {
        Bytes body = {0xFF, 0x03, static_cast<std::uint8_t>(2 * nCount)};
        body.resize(3 + 250, 0x01);
        line.replies.push_back(WithModbusCrc(body));
        ConfigureRead(1, nCount);
        EXPECT_FALSE(rtu.RunReadTransaction()) << nCount;
    }
}

TEST_F(RtuMasterTest, LateReplyIsNeverTakenForTheNextRequest)
{
    // The reply to a read of the serial number (four registers) comes in
    // after the master gave up on it; the next request reads the firmware.
    const Bytes lateSerial = WithModbusCrc({0xFF, 0x03, 0x08, 0x00, 0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0x78});
    const Bytes firmware = WithModbusCrc({0xFF, 0x03, 0x04, 0x00, 0x03, 0x00, 0x3C});

    // Queued before the request: the purge drops it.
    ConfigureRead(5, 2);
    line.waiting = lateSerial;
    line.replies.push_back(firmware);
    ASSERT_TRUE(rtu.RunReadTransaction());
    EXPECT_EQ(line.events[4], "purge");
    EXPECT_EQ(line.events[5], "write");
    EXPECT_EQ((std::vector<int>{rtu.m_anValues[0], rtu.m_anValues[1]}), (std::vector<int>{3, 60}));

    // Arriving after the purge, as the answer to the next try: refused, and
    // the retry gets the true reply.
    FillSlots(9);
    line.replies.push_back(lateSerial);
    line.replies.push_back(firmware);
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    EXPECT_EQ((std::vector<int>{rtu.m_anValues[0], rtu.m_anValues[1], rtu.m_anValues[2]}),
              (std::vector<int>{3, 60, 9}));

    // Only late replies: every try fails, nothing is taken.
    FillSlots(9);
    line.replies.assign(3, lateSerial);
    EXPECT_FALSE(rtu.ReadWithRetries(3));
    EXPECT_EQ(rtu.m_anValues[0], 9);

    // A write meets the late reply of a read: refused as well.
    ConfigureWrite(13);
    line.replies.push_back(firmware);
    EXPECT_FALSE(rtu.RunWriteTransaction(6));
}

TEST_F(RtuMasterTest, LateReplyOfAnEarlierRequestOfTheSameShapeIsRefused)
{
    const Bytes model = WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x4A});
    const Bytes hardware = WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x0A});

    // The model read's first reply comes seconds late, during its second
    // try: the answer to that request all the same.
    ConfigureRead(8, 1);
    line.replies.push_back({});
    line.replies.push_back(FakeReply(model, 2400));
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    ASSERT_TRUE(rtu.GetValue(8));
    EXPECT_EQ(rtu.m_nValue, 74);

    // The second try's reply comes as late, while the hardware register is
    // read: same shape, refused; the next try takes the hardware's own.
    ConfigureRead(9, 1);
    line.replies.push_back(FakeReply(model, 2400));
    line.replies.push_back(hardware);
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    ASSERT_TRUE(rtu.GetValue(9));
    EXPECT_EQ(rtu.m_nValue, 10);
    EXPECT_EQ(line.requests.size(), 4u);
}

struct BadReplyCase {
    const char* pszName;
    Bytes reply;  // what the module's reply turned into on the line
};

TEST_F(RtuMasterTest, LostOrGarbledReplyCostsOneTryOfItsOwnRequestOnly)
{
    Bytes garbled = WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x0A});
    garbled[3] ^= 0x10;
    const BadReplyCase cases[] = {{"lost", {}}, {"garbled", garbled}};
    for (const BadReplyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // One-register reads of several registers; three of them meet a bad
        // reply on their first try. Every other read is answered at once.
        const int registers[] = {8, 9, 7, 13, 60, 20, 62, 9};
        const bool bad[] = {true, false, true, false, false, true, false, false};
        for (size_t i = 0; i < sizeof registers / sizeof registers[0]; ++i) {
            ConfigureRead(registers[i], 1);
            if (bad[i])
                line.replies.push_back(c.reply);
            line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, static_cast<std::uint8_t>(i)}));
            line.requests.clear();
            ASSERT_TRUE(rtu.ReadWithRetries(3)) << "register " << registers[i];
            EXPECT_EQ(line.requests.size(), bad[i] ? 2u : 1u) << "register " << registers[i];
            EXPECT_EQ(rtu.m_anValues[0], static_cast<int>(i));
        }
        // A write after them is answered at once too.
        ConfigureWrite(13);
        line.replies.push_back(WithModbusCrc({0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
        EXPECT_TRUE(rtu.WriteWithRetries(6, 1));
        EXPECT_TRUE(line.replies.empty());
    }
}

TEST_F(RtuMasterTest, SlowRepliesAfterALossAreTakenInOrder)
{
    // A reply read complete only after a second or more is no prompt answer:
    // it belongs to the oldest request it fits. After a lost reply to the
    // model read, the slow reply to its second try is its answer.
    const Bytes model = WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x4A});
    ConfigureRead(8, 1);
    line.replies.push_back({});
    line.replies.push_back(FakeReply(model, 1500));
    ASSERT_TRUE(rtu.ReadWithRetries(3));

    // The second try's own reply may still come: a slow one-register reply
    // during the hardware read is taken for it and refused; the hardware's
    // next try is answered.
    ConfigureRead(9, 1);
    line.replies.push_back(FakeReply(model, 1500));
    line.replies.push_back(FakeReply(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x0A}), 1500));
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    EXPECT_EQ(rtu.m_anValues[0], 10);

    // Writes whose echo is read only when the whole wait is over (the
    // regime some drivers keep): the second write's echo after a lost one,
    // then another write, each answered.
    ConfigureWrite(13);
    line.replies.push_back({});
    line.replies.push_back(FakeReply(WithModbusCrc({0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}), 3000));
    line.requests.clear();
    EXPECT_TRUE(rtu.WriteWithRetries(6, 2));
    ConfigureWrite(20);
    line.replies.push_back(FakeReply(WithModbusCrc({0xFF, 0x06, 0x00, 0x13, 0x00, 0x07}), 3000));
    EXPECT_TRUE(rtu.WriteWithRetries(7, 1));
    EXPECT_EQ(line.requests.size(), 3u);

    // Another port owes nothing of the first one's.
    ConfigureRead(8, 1);
    line.replies.push_back({});
    line.replies.push_back(model);
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    rtu.Configure(4, 19200, 0, 255, 3, 9, 1, 100);
    line.replies.push_back(FakeReply(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x0A}), 1500));
    line.requests.clear();
    ASSERT_TRUE(rtu.ReadWithRetries(3));
    EXPECT_EQ(line.requests.size(), 1u);
}

struct EchoPiecesCase {
    const char* pszName;
    std::vector<FakeReply> pieces;  // one per read
    bool bOk;
    std::vector<std::uint32_t> waits;  // read time-out constant of each read
};

TEST_F(RtuMasterTest, WriteReadsItsReplyUntilItIsWhole)
{
    const Bytes echo = WithModbusCrc({0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06});
    const Bytes refused = WithModbusCrc({0xFF, 0x86, 0x02});
    auto part = [](const Bytes& b, size_t from, size_t to) { return Bytes(b.begin() + from, b.begin() + to); };
    const EchoPiecesCase cases[] = {
        {"whole at once", {FakeReply(echo, 0)}, true, {3000}},
        {"in two pieces, the first late", {FakeReply(part(echo, 0, 3), 1200), FakeReply(part(echo, 3, 8), 300)},
         true, {3000, 1800}},
        {"byte by byte",
         {FakeReply(part(echo, 0, 1), 400), FakeReply(part(echo, 1, 2), 5), FakeReply(part(echo, 2, 4), 5),
          FakeReply(part(echo, 4, 7), 5), FakeReply(part(echo, 7, 8), 5)},
         true, {3000, 2600, 2595, 2590, 2585}},
        {"an exception reply in two pieces", {FakeReply(part(refused, 0, 2), 0), FakeReply(part(refused, 2, 5), 10)},
         false, {3000, 3000}},
        {"the rest never comes", {FakeReply(part(echo, 0, 6), 500)}, false, {3000, 2500}},
        {"the rest after the wait", {FakeReply(part(echo, 0, 6), 3000), FakeReply(part(echo, 6, 8), 10)}, false,
         {3000}},
    };
    for (const EchoPiecesCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFakeSerialLine pieces;
        pieces.replies.assign(c.pieces.begin(), c.pieces.end());
        pieces.Install();
        ConfigureWrite(13);
        EXPECT_EQ(rtu.WriteWithRetries(6, 1), c.bOk);
        EXPECT_EQ(pieces.requests.size(), 1u);
        std::vector<std::uint32_t> waits;
        for (const SerialTimeouts& t : pieces.timeouts) {
            EXPECT_EQ(t.nReadInterval, kSerialMaxTimeout);
            EXPECT_EQ(t.nReadTotalMultiplier, kSerialMaxTimeout);
            waits.push_back(t.nReadTotalConstant);
        }
        EXPECT_EQ(waits, c.waits);
        EXPECT_EQ(pieces.nOpenPorts, 0);
    }
    line.Install();
}

TEST_F(RtuMasterTest, ReadTakesItsReplyInOneRead)
{
    // The read's own time-outs wait for the whole reply; a reply cut short
    // by a long gap is not read on.
    ConfigureRead(8, 1);
    line.replies.push_back(WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x4A}));
    line.replies.front().bytes.resize(4);
    line.replies.push_back(Bytes{0x4A});
    EXPECT_FALSE(rtu.RunReadTransaction());
    EXPECT_EQ(line.CountEvents("read"), 1);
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

    // An echo carries no register values: a write leaves the slots alone.
    ConfigureWrite(1);
    line.replies.push_back(WithModbusCrc({0xFF, 0x06, 0x00, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(rtu.RunWriteTransaction(0));
    EXPECT_EQ(rtu.m_anValues[0], 0x0001);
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
