// Serial port: exclusive open of a COM port, line settings, the two read
// time-out regimes, purge, whole-frame write and one timed read.
//
// The Modbus/RTU master reaches the port only through CSerialPort objects
// made by CreateSerialPort(); tests and fuzz targets install a factory that
// makes fakes replaying bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/strings.h"

// Time-outs in milliseconds, with the meaning of the Windows COMMTIMEOUTS
// record (kSerialMaxTimeout is MAXDWORD):
// - interval = max, multiplier = max, 0 < constant < max: a read returns at
//   once with the bytes queued; with none it waits up to `constant` ms for the
//   first byte and returns with what is queued when it comes;
// - otherwise a read ends when `interval` ms pass after a byte without a
//   further one (0: no interval limit), or when multiplier x requested bytes
//   + constant ms have passed since it began (both 0: no total limit), or when
//   the buffer is full;
// - a write may take write multiplier x bytes + write constant ms (both 0: no
//   limit).
inline constexpr std::uint32_t kSerialMaxTimeout = 0xFFFFFFFFu;

// The path of COM port n as CSerialPort::Open takes it: the Windows device
// prefix, COM and the number ("\\.\COM3").
inline constexpr const char* kComPortPathFormat = "\\\\.\\COM%d";

struct SerialTimeouts {
    std::uint32_t nReadInterval = 0;
    std::uint32_t nReadTotalMultiplier = 0;
    std::uint32_t nReadTotalConstant = 0;
    std::uint32_t nWriteTotalMultiplier = 0;
    std::uint32_t nWriteTotalConstant = 0;
};

// Parity codes, Windows numbering.
enum SerialParity { kParityNone = 0, kParityOdd = 1, kParityEven = 2, kParityMark = 3, kParitySpace = 4 };

class CSerialPort {
public:
    virtual ~CSerialPort() = default;

    // Opens the port exclusively: "\\.\COMn" (on Linux mapped to a device
    // by one fixed rule) or a device path. False when it is absent or
    // another program holds it. bReadOnly opens it for reading only (the
    // listing's presence test).
    virtual bool Open(const CString& strPortPath, bool bReadOnly = false) = 0;

    // Input and output queue sizes (advisory).
    virtual bool SetQueueSizes(int nInputBytes, int nOutputBytes) = 0;

    // 8 data bits, the parity (low byte of the code), 1 stop bit, the baud
    // rate in bits per second (any rate, 56000 included).
    virtual bool SetLineSettings(int nBaudRate, int nParity) = 0;

    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;

    // Drops whatever is queued in either direction.
    virtual bool Purge() = 0;

    // Writes the whole frame within the write time-out; nWritten is what went.
    virtual bool Write(const std::uint8_t* pData, int nLength, int& nWritten) = 0;

    // One read of up to nMaxBytes under the read time-outs; nRead may be 0.
    virtual bool Read(std::uint8_t* pBuffer, int nMaxBytes, int& nRead) = 0;

    // Closes the port (also done by the destructor).
    virtual void Close() = 0;
};

// A new, closed port object of the installed kind (the real one by default).
std::unique_ptr<CSerialPort> CreateSerialPort();

// Installs a factory for port objects, for tests; an empty one restores the
// real port.
using SerialPortFactory = std::function<std::unique_ptr<CSerialPort>()>;
void SetSerialPortFactory(SerialPortFactory factory);
