#include "platform/serial_port.h"

// termios2 (any baud rate) comes from the kernel's header, which cannot be
// mixed with <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/common/system_serial_port.h"
#include "platform/posix/com_names.h"

namespace {

using Clock = std::chrono::steady_clock;

long long ElapsedMs(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The kernel's own code for a standard rate, so that whoever reads the line
// settings with the classic interface (a pseudo-terminal's other side) sees
// the rate; 0 when the rate needs BOTHER.
tcflag_t StandardBaudCode(int nBaudRate)
{
    switch (nBaudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
    }
}

class CPosixSerialPort : public CSerialPort {
public:
    ~CPosixSerialPort() override { Close(); }

    bool Open(const CString& strPortPath, bool bReadOnly) override
    {
        Close();
        const CString strDevice = ComPortPathToDevice(strPortPath);
        if (strDevice.IsEmpty())
            return false;
        const int nAccess = bReadOnly ? O_RDONLY : O_RDWR;
        const int fd = open(strDevice.GetString(), nAccess | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Another program holds the port when it set the exclusive flag or
        // holds the lock (the flag alone does not stop root).
        int nExclusive = 0;
        if (ioctl(fd, TIOCGEXCL, &nExclusive) != 0 || nExclusive != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            ioctl(fd, TIOCEXCL) != 0) {
            close(fd);
            return false;
        }
        m_fd = fd;
        return true;
    }

    bool SetQueueSizes(int, int) override { return m_fd >= 0; }

    bool SetLineSettings(int nBaudRate, int nParity) override
    {
        struct termios2 tio {};
        if (m_fd < 0 || nBaudRate <= 0 || ioctl(m_fd, TCGETS2, &tio) != 0)
            return false;
        tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
        tio.c_oflag &= ~OPOST;
        tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
        tio.c_cflag |= CS8 | CREAD | CLOCAL;
        switch (nParity & 0xFF) {
        case kParityNone: break;
        case kParityOdd: tio.c_cflag |= PARENB | PARODD; break;
        case kParityEven: tio.c_cflag |= PARENB; break;
        case kParityMark: tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case kParitySpace: tio.c_cflag |= PARENB | CMSPAR; break;
        default: return false;
        }
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        const tcflag_t nCode = StandardBaudCode(nBaudRate);
        tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
        tio.c_cflag |= nCode != 0 ? nCode : BOTHER;
        tio.c_ispeed = static_cast<speed_t>(nBaudRate);
        tio.c_ospeed = static_cast<speed_t>(nBaudRate);
        return ioctl(m_fd, TCSETS2, &tio) == 0;
    }

    bool SetTimeouts(const SerialTimeouts& timeouts) override
    {
        m_timeouts = timeouts;
        return m_fd >= 0;
    }

    bool Purge() override { return m_fd >= 0 && ioctl(m_fd, TCFLSH, TCIOFLUSH) == 0; }

    bool Write(const std::uint8_t* pData, int nLength, int& nWritten) override
    {
        nWritten = 0;
        if (m_fd < 0)
            return false;
        const long long nLimit = TotalLimit(m_timeouts.nWriteTotalMultiplier, m_timeouts.nWriteTotalConstant, nLength);
        const Clock::time_point start = Clock::now();
        while (nWritten < nLength) {
            const ssize_t n = write(m_fd, pData + nWritten, static_cast<size_t>(nLength - nWritten));
            if (n > 0) {
                nWritten += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            const int nWait = RemainingMs(nLimit, start);
            if (nWait == 0)
                break;  // the write time-out: report what went
            const int nReady = WaitFor(POLLOUT, nWait);
            if (nReady < 0)
                return false;
        }
        return true;
    }

    bool Read(std::uint8_t* pBuffer, int nMaxBytes, int& nRead) override
    {
        nRead = 0;
        if (m_fd < 0 || nMaxBytes < 0)
            return false;
        if (nMaxBytes == 0)
            return true;
        if (m_timeouts.nReadInterval == kSerialMaxTimeout && m_timeouts.nReadTotalMultiplier == kSerialMaxTimeout &&
            m_timeouts.nReadTotalConstant != 0 && m_timeouts.nReadTotalConstant != kSerialMaxTimeout)
            return ReadFirstAvailable(pBuffer, nMaxBytes, nRead);
        if (m_timeouts.nReadInterval == kSerialMaxTimeout && m_timeouts.nReadTotalMultiplier == 0 &&
            m_timeouts.nReadTotalConstant == 0)
            return ReadQueued(pBuffer, nMaxBytes, nRead) >= 0;
        return ReadUntilGapOrTotal(pBuffer, nMaxBytes, nRead);
    }

    void Close() override
    {
        if (m_fd < 0)
            return;
        // A pseudo-terminal keeps the exclusive flag while its other side is
        // open; clear it so the next transaction can open the port again.
        ioctl(m_fd, TIOCNXCL);
        flock(m_fd, LOCK_UN);
        close(m_fd);
        m_fd = -1;
    }

private:
    // The total time a transfer of nBytes may take; -1 for no limit.
    static long long TotalLimit(std::uint32_t nMultiplier, std::uint32_t nConstant, int nBytes)
    {
        if (nMultiplier == 0 && nConstant == 0)
            return -1;
        return static_cast<long long>(nMultiplier) * nBytes + nConstant;
    }

    // Milliseconds left of a limit started at start, for poll: -1 without a
    // limit, 0 when it has passed.
    static int RemainingMs(long long nLimit, Clock::time_point start)
    {
        if (nLimit < 0)
            return -1;
        const long long nLeft = nLimit - ElapsedMs(start);
        if (nLeft <= 0)
            return 0;
        return nLeft > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(nLeft);
    }

    // 1 ready, 0 time-out, -1 error or hang-up. A port that was hung up (its
    // adapter unplugged, a pseudo-terminal's other side closed) reports itself
    // readable for ever while every read gives nothing; taken for ready, it
    // would keep a read spinning until its total time-out.
    int WaitFor(short nEvents, int nTimeoutMs)
    {
        struct pollfd pfd {};
        pfd.fd = m_fd;
        pfd.events = nEvents;
        for (;;) {
            const int n = poll(&pfd, 1, nTimeoutMs);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n;
            if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))
                return -1;
            if (pfd.revents & nEvents)
                return 1;
            return -1;
        }
    }

    // Takes what is queued, without waiting: the count taken, or -1.
    int ReadQueued(std::uint8_t* pBuffer, int nMaxBytes, int& nRead)
    {
        int nTaken = 0;
        while (nRead < nMaxBytes) {
            const ssize_t n = read(m_fd, pBuffer + nRead, static_cast<size_t>(nMaxBytes - nRead));
            if (n > 0) {
                nRead += static_cast<int>(n);
                nTaken += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN)
                return nTaken > 0 ? nTaken : -1;
            break;
        }
        return nTaken;
    }

    // Returns at once with what is queued; with nothing queued waits for the
    // first byte up to the constant and returns what is queued then.
    bool ReadFirstAvailable(std::uint8_t* pBuffer, int nMaxBytes, int& nRead)
    {
        if (ReadQueued(pBuffer, nMaxBytes, nRead) < 0)
            return false;
        if (nRead > 0)
            return true;
        const int nReady = WaitFor(POLLIN, static_cast<int>(m_timeouts.nReadTotalConstant));
        if (nReady < 0)
            return ReadQueued(pBuffer, nMaxBytes, nRead) > 0;  // what came before the line went away
        if (nReady == 0)
            return true;
        return ReadQueued(pBuffer, nMaxBytes, nRead) >= 0;
    }

    // Reads until the buffer is full, the gap after a byte passes the
    // interval, or the total time passes.
    bool ReadUntilGapOrTotal(std::uint8_t* pBuffer, int nMaxBytes, int& nRead)
    {
        const long long nLimit =
            TotalLimit(m_timeouts.nReadTotalMultiplier, m_timeouts.nReadTotalConstant, nMaxBytes);
        const bool bInterval = m_timeouts.nReadInterval != 0 && m_timeouts.nReadInterval != kSerialMaxTimeout;
        const Clock::time_point start = Clock::now();
        Clock::time_point lastByte = start;
        while (nRead < nMaxBytes) {
            const int nTaken = ReadQueued(pBuffer, nMaxBytes, nRead);
            if (nTaken < 0)
                return nRead > 0;  // the line went away: keep what came
            if (nTaken > 0)
                lastByte = Clock::now();
            if (nRead >= nMaxBytes)
                break;
            int nWait = RemainingMs(nLimit, start);
            if (bInterval && nRead > 0) {
                const int nGapLeft = RemainingMs(m_timeouts.nReadInterval, lastByte);
                if (nWait < 0 || nGapLeft < nWait)
                    nWait = nGapLeft;
            }
            if (nWait == 0)
                break;
            const int nReady = WaitFor(POLLIN, nWait);
            if (nReady < 0) {
                ReadQueued(pBuffer, nMaxBytes, nRead);
                return nRead > 0;  // the line went away: keep what came
            }
            if (nReady == 0)
                break;
        }
        return true;
    }

    int m_fd = -1;
    SerialTimeouts m_timeouts;
};

}  // namespace

std::unique_ptr<CSerialPort> CreateSystemSerialPort()
{
    return std::make_unique<CPosixSerialPort>();
}
