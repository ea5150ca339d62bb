// The serial port on Windows: the COM device opened by its own name, with
// the system's line settings and COMMTIMEOUTS, so every time-out regime is
// the driver's.
#include "platform/serial_port.h"

#include <windows.h>

#include "platform/common/system_serial_port.h"
#include "platform/win32/comm_state.h"

namespace {

// Wraps one COM handle, INVALID_HANDLE_VALUE while closed; every call but Open and Close returns
// false on a closed port, and the destructor closes it.
class CWin32SerialPort : public CSerialPort {
public:
    ~CWin32SerialPort() override { Close(); }

    bool Open(const CString& strPortPath, bool bReadOnly) override
    {
        // A second Open on the same object first releases the earlier handle; a failed open leaves
        // the object closed.
        Close();
        // No sharing: the open fails while another program holds the port.
        const DWORD nAccess = bReadOnly ? GENERIC_READ : (GENERIC_READ | GENERIC_WRITE);
        // Opened without FILE_FLAG_OVERLAPPED, so ReadFile and WriteFile block until done or until
        // the COMMTIMEOUTS end them.
        m_hPort = ::CreateFileA(strPortPath.GetString(), nAccess, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        return m_hPort != INVALID_HANDLE_VALUE;
    }

    bool SetQueueSizes(int nInputBytes, int nOutputBytes) override
    {
        return IsOpen() && ::SetupComm(m_hPort, static_cast<DWORD>(nInputBytes), static_cast<DWORD>(nOutputBytes));
    }

    bool SetLineSettings(int nBaudRate, int nParity) override
    {
        // A zero or negative rate is refused before the driver is asked.
        if (!IsOpen() || nBaudRate <= 0)
            return false;
        DCB reported;
        // GetCommState wants DCBlength set; starting from the reported DCB keeps the fields
        // CommStateToSet leaves alone, such as DTR and RTS control.
        ZeroMemory(&reported, sizeof reported);
        reported.DCBlength = sizeof reported;
        if (!::GetCommState(m_hPort, &reported))
            return false;
        DCB state = CommStateToSet(reported, nBaudRate, nParity);
        return ::SetCommState(m_hPort, &state) != FALSE;
    }

    bool SetTimeouts(const SerialTimeouts& timeouts) override
    {
        if (!IsOpen())
            return false;
        // Every COMMTIMEOUTS field is filled, all in milliseconds.
        COMMTIMEOUTS values;
        values.ReadIntervalTimeout = timeouts.nReadInterval;
        values.ReadTotalTimeoutMultiplier = timeouts.nReadTotalMultiplier;
        values.ReadTotalTimeoutConstant = timeouts.nReadTotalConstant;
        values.WriteTotalTimeoutMultiplier = timeouts.nWriteTotalMultiplier;
        values.WriteTotalTimeoutConstant = timeouts.nWriteTotalConstant;
        return ::SetCommTimeouts(m_hPort, &values) != FALSE;
    }

    bool Purge() override { return IsOpen() && ::PurgeComm(m_hPort, PURGE_TXCLEAR | PURGE_RXCLEAR); }

    bool Write(const std::uint8_t* pData, int nLength, int& nWritten) override
    {
        nWritten = 0;
        if (!IsOpen() || nLength < 0)
            return false;
        DWORD nDone = 0;
        const BOOL bWritten = ::WriteFile(m_hPort, pData, static_cast<DWORD>(nLength), &nDone, nullptr);
        // Bytes done are reported even on failure, and may be fewer than nLength when the write
        // time-out runs out.
        nWritten = static_cast<int>(nDone);
        return bWritten != FALSE;
    }

    bool Read(std::uint8_t* pBuffer, int nMaxBytes, int& nRead) override
    {
        nRead = 0;
        if (!IsOpen() || nMaxBytes < 0)
            return false;
        // A zero-byte read succeeds without calling ReadFile.
        if (nMaxBytes == 0)
            return true;
        DWORD nDone = 0;
        // When the read time-outs run out, ReadFile still succeeds, with fewer bytes or none.
        const BOOL bRead = ::ReadFile(m_hPort, pBuffer, static_cast<DWORD>(nMaxBytes), &nDone, nullptr);
        nRead = static_cast<int>(nDone);
        return bRead != FALSE;
    }

    void Close() override
    {
        if (m_hPort != INVALID_HANDLE_VALUE) {
            ::CloseHandle(m_hPort);
            // Reset so that a later Close, from Open or the destructor, does nothing.
            m_hPort = INVALID_HANDLE_VALUE;
        }
    }

private:
    bool IsOpen() const { return m_hPort != INVALID_HANDLE_VALUE; }

    HANDLE m_hPort = INVALID_HANDLE_VALUE;
};

}  // namespace

std::unique_ptr<CSerialPort> CreateSystemSerialPort()
{
    // Each call gives a new port, closed until Open.
    return std::make_unique<CWin32SerialPort>();
}
