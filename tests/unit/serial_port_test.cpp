// The Linux serial port on a pseudo-terminal: exclusive open, line settings,
// the two read time-out regimes and the bounded waits of a stuck line.
#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A pseudo-terminal: the test plays the module on the master side.
class SerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        m_strSlave = ptsname(m_master);
    }
    void TearDown() override
    {
        if (m_master >= 0)
            close(m_master);
    }

    void Send(const std::uint8_t* p, int n) { ASSERT_EQ(write(m_master, p, n), n); }

    // Opens the slave at 9600 8N1 with the given time-outs.
    void OpenPort(const SerialTimeouts& timeouts)
    {
        m_port = CreateSerialPort();
        ASSERT_TRUE(m_port->Open(m_strSlave));
        ASSERT_TRUE(m_port->SetLineSettings(9600, 0));
        ASSERT_TRUE(m_port->SetTimeouts(timeouts));
    }

    std::unique_ptr<CSerialPort> m_port;

    int m_master = -1;
    CString m_strSlave;
};

constexpr SerialTimeouts kReadRegime = {160, 20, 360, 20, 200};
constexpr SerialTimeouts kWriteRegime = {kSerialMaxTimeout, kSerialMaxTimeout, 3000, 100, 0};
constexpr SerialTimeouts kNoWaitRegime = {kSerialMaxTimeout, 0, 0, 0, 0};

TEST_F(SerialPortOnPty, OpenIsExclusiveAndReleasedOnClose)
{
    std::unique_ptr<CSerialPort> first = CreateSerialPort();
    std::unique_ptr<CSerialPort> second = CreateSerialPort();
    ASSERT_TRUE(first->Open(m_strSlave));
    EXPECT_FALSE(second->Open(m_strSlave));
    EXPECT_FALSE(second->Open(m_strSlave, true));
    first->Close();
    EXPECT_TRUE(second->Open(m_strSlave));
    second.reset();
    EXPECT_TRUE(first->Open(m_strSlave, true));
}

TEST_F(SerialPortOnPty, AbsentPortsDoNotOpen)
{
    std::unique_ptr<CSerialPort> port = CreateSerialPort();
    EXPECT_FALSE(port->Open("\\\\.\\COM0"));
    EXPECT_FALSE(port->Open("/dev/pts/999999"));
    EXPECT_FALSE(port->Open("LPT1"));
}

TEST_F(SerialPortOnPty, LineSettingsAnyBaudRate)
{
    std::unique_ptr<CSerialPort> port = CreateSerialPort();
    ASSERT_TRUE(port->Open(m_strSlave));
    for (int nBaud : {9600, 19200, 38400, 56000, 115200}) {
        ASSERT_TRUE(port->SetLineSettings(nBaud, 0)) << nBaud;
        struct termios2 tio {};
        ASSERT_EQ(ioctl(m_master, TCGETS2, &tio), 0);
        EXPECT_EQ(tio.c_ospeed, static_cast<speed_t>(nBaud));
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB), 0u);
    }
    // A pseudo-terminal drops parity bits, so only the codes can be checked.
    for (int nParity : {0, 1, 2, 3, 4, 0x100})
        EXPECT_TRUE(port->SetLineSettings(9600, nParity)) << nParity;
    EXPECT_FALSE(port->SetLineSettings(9600, 5));
}

TEST_F(SerialPortOnPty, WriteSendsTheWholeFrame)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kReadRegime));
    CSerialPort* port = m_port.get();
    const std::uint8_t frame[8] = {0xFF, 0x03, 0x00, 0x07, 0x00, 0x01, 0x20, 0x15};
    int nWritten = 0;
    ASSERT_TRUE(port->Write(frame, 8, nWritten));
    EXPECT_EQ(nWritten, 8);
    std::uint8_t got[16] = {};
    EXPECT_EQ(read(m_master, got, sizeof got), 8);
    EXPECT_EQ(got[7], 0x15);
}

TEST_F(SerialPortOnPty, ReadRegimeEndsAfterAGap)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kReadRegime));
    CSerialPort* port = m_port.get();
    // Two pieces 60 ms apart belong to one reply; a third one 300 ms later
    // comes after the 160 ms gap and is not part of it.
    std::thread module([this] {
        const std::uint8_t a[3] = {1, 2, 3};
        const std::uint8_t b[2] = {4, 5};
        Send(a, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        Send(b, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Send(a, 3);
    });
    std::uint8_t buffer[256];
    int nRead = 0;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(port->Read(buffer, 256, nRead));
    const long long nMs = MsSince(start);
    module.join();
    EXPECT_EQ(nRead, 5);
    EXPECT_GE(nMs, 60 + 160);
    EXPECT_LT(nMs, 60 + 160 + 120);
}

TEST_F(SerialPortOnPty, ReadRegimeTotalTimeOutWithSilence)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kReadRegime));
    CSerialPort* port = m_port.get();
    std::uint8_t buffer[8];
    int nRead = 0;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(port->Read(buffer, 8, nRead));  // 20 x 8 + 360 = 520 ms
    const long long nMs = MsSince(start);
    EXPECT_EQ(nRead, 0);
    EXPECT_GE(nMs, 520);
    EXPECT_LT(nMs, 520 + 120);
}

TEST_F(SerialPortOnPty, WriteRegimeReturnsWhatIsQueued)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kWriteRegime));
    CSerialPort* port = m_port.get();
    const std::uint8_t reply[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Send(reply, 8);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::uint8_t buffer[511];
    int nRead = 0;
    Clock::time_point start = Clock::now();
    ASSERT_TRUE(port->Read(buffer, 511, nRead));
    EXPECT_EQ(nRead, 8);
    EXPECT_LT(MsSince(start), 50);

    // Nothing queued: the first byte ends the wait.
    std::thread module([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::uint8_t b[2] = {9, 9};
        Send(b, 2);
    });
    start = Clock::now();
    ASSERT_TRUE(port->Read(buffer, 511, nRead));
    const long long nMs = MsSince(start);
    module.join();
    EXPECT_GE(nRead, 1);
    EXPECT_GE(nMs, 190);
    EXPECT_LT(nMs, 400);
}

// A module that never stops sending, one byte every 60 ms (always inside the
// 160 ms gap), must not hold the read past 20 x 32 + 360 = 1000 ms.
TEST_F(SerialPortOnPty, ReadRegimeTotalTimeOutWithAStreamingDevice)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kReadRegime));
    std::atomic<bool> bStop{false};
    std::thread module([this, &bStop] {
        const std::uint8_t b[1] = {0x55};
        while (!bStop) {
            Send(b, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
    });
    std::uint8_t buffer[32];
    int nRead = 0;
    const Clock::time_point start = Clock::now();
    const bool bOk = m_port->Read(buffer, 32, nRead);
    const long long nMs = MsSince(start);
    bStop = true;
    module.join();
    EXPECT_TRUE(bOk);
    EXPECT_GE(nMs, 1000);
    EXPECT_LT(nMs, 1000 + 120);
    EXPECT_GE(nRead, 10);
    EXPECT_LT(nRead, 32);
}

// The other side stops reading: once the output queue is full, the 8-byte
// request may take no longer than the write time-out of its regime (360 ms
// and 800 ms) and reports what went.
TEST_F(SerialPortOnPty, WriteOnAFullOutputQueueEndsAtTheWriteTimeOut)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort({0, 0, 0, 0, 50}));
    std::vector<std::uint8_t> block(4096, 0x55);
    int nWritten = 0;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(m_port->Write(block.data(), 4096, nWritten));
        if (nWritten < 4096)
            break;
    }
    ASSERT_LT(nWritten, 4096) << "the output queue never filled";
    const std::uint8_t frame[8] = {0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06, 0x1C, 0x12};
    for (const auto& regime : {std::make_pair(kReadRegime, 360), std::make_pair(kWriteRegime, 800)}) {
        ASSERT_TRUE(m_port->SetTimeouts(regime.first));
        const Clock::time_point start = Clock::now();
        ASSERT_TRUE(m_port->Write(frame, 8, nWritten));
        const long long nMs = MsSince(start);
        EXPECT_LT(nWritten, 8);
        EXPECT_GE(nMs, regime.second);
        EXPECT_LT(nMs, regime.second + 120);
    }
}

// An unplugged adapter or a closed pseudo-terminal master hangs the port up:
// a read keeps what came before and ends at once; later reads fail at once
// instead of spinning until their total time-out (5480 ms here).
TEST_F(SerialPortOnPty, HangUpEndsTheReadAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kReadRegime));
    std::thread module([this] {
        const std::uint8_t b[2] = {1, 2};
        Send(b, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        close(m_master);
        m_master = -1;
    });
    std::uint8_t buffer[256];
    int nRead = 0;
    Clock::time_point start = Clock::now();
    EXPECT_TRUE(m_port->Read(buffer, 256, nRead));
    EXPECT_LT(MsSince(start), 50 + 100);
    module.join();
    EXPECT_EQ(nRead, 2);

    for (const SerialTimeouts& regime : {kReadRegime, kWriteRegime}) {
        ASSERT_TRUE(m_port->SetTimeouts(regime));
        start = Clock::now();
        EXPECT_FALSE(m_port->Read(buffer, 256, nRead));
        EXPECT_LT(MsSince(start), 100);
        EXPECT_EQ(nRead, 0);
    }
}

TEST_F(SerialPortOnPty, PurgeDropsQueuedInput)
{
    ASSERT_NO_FATAL_FAILURE(OpenPort(kNoWaitRegime));
    CSerialPort* port = m_port.get();
    const std::uint8_t stale[4] = {1, 2, 3, 4};
    Send(stale, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(port->Purge());
    std::uint8_t buffer[16];
    int nRead = -1;
    ASSERT_TRUE(port->Read(buffer, 16, nRead));
    EXPECT_EQ(nRead, 0);
}

}  // namespace
