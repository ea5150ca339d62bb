#include "modbus/rtu_master.h"

#include <memory>

#include "modbus/reply_check.h"

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace {

constexpr int kRequestLength = 8;
constexpr int kReadReplyMax = 256;
constexpr int kWriteReplyMax = 511;
constexpr int kReplyBufferSize = 512;
constexpr int kInputQueueBytes = 32768;
constexpr int kOutputQueueBytes = 9216;
constexpr int kPauseAfterFailedRead = 10;

// A read waits for the whole reply (160 ms gap ends it); a write's first
// read returns what is queued, or waits up to 3 s for the first byte, and
// GatherWriteReply reads on within those 3 s.
constexpr std::uint32_t kWriteReplyWait = 3000;
constexpr SerialTimeouts kReadTimeouts = {160, 20, 360, 20, 200};
constexpr SerialTimeouts kWriteTimeouts = {kSerialMaxTimeout, kSerialMaxTimeout, kWriteReplyWait, 100, 0};

// A write's reply is whole once its 8-byte echo, or a 5-byte exception
// reply, has arrived.
constexpr int kWriteEchoLength = 8;
constexpr int kExceptionReplyLength = 5;

bool IsWholeWriteReply(const BYTE* pReply, int nRead)
{
    return nRead >= kWriteEchoLength || (nRead >= kExceptionReplyLength && (pReply[1] & 0x80) != 0);
}

// The write's reply read returns with the bytes queued, which may be only
// the first piece of the echo (a slow module, an adapter that hands bytes
// over in pieces): read on until it is whole or the write's wait, counted
// from the first read, is spent. Each further read returns what is queued,
// or waits for the next byte at most for what is left of the wait.
bool GatherWriteReply(CSerialPort& port, BYTE* pReply, int& nRead, std::int64_t nStartMs)
{
    while (!IsWholeWriteReply(pReply, nRead) && nRead < kWriteReplyMax) {
        const std::int64_t nLeft = static_cast<std::int64_t>(kWriteReplyWait) - (GetSteadyMilliseconds() - nStartMs);
        if (nLeft <= 0)
            break;
        SerialTimeouts rest = kWriteTimeouts;
        rest.nReadTotalConstant = static_cast<std::uint32_t>(nLeft);
        int nMore = 0;
        if (!port.SetTimeouts(rest) || !port.Read(pReply + nRead, kWriteReplyMax - nRead, nMore))
            return false;
        if (nMore <= 0)
            break;  // nothing more came within the wait
        nRead += nMore;
    }
    return true;
}

}  // namespace

CRtuMaster::CRtuMaster()
    : m_nValue(0), m_anValues(), m_nBaudRate(0), m_nParity(0), m_nReplyDelay(0), m_nUnit(0), m_nFunction(0),
      m_nStartAddress(0), m_nCount(0)
{
}

CRtuMaster::~CRtuMaster() = default;

void CRtuMaster::Configure(int nPort, int nBaud, int nParity, int nUnit, int nFunction, int nFirstRegister, int nCount,
                           int nReplyDelay)
{
    m_strPort.Format(kComPortPathFormat, nPort);
    m_nBaudRate = nBaud;
    m_nParity = nParity;
    m_nUnit = nUnit;
    m_nFunction = nFunction;
    m_nStartAddress = nFirstRegister - 1;
    m_nCount = nCount;
    m_nReplyDelay = nReplyDelay;
    m_nValue = 0;
}

bool CRtuMaster::RunReadTransaction()
{
    return RunTransaction(false, 0);
}

bool CRtuMaster::RunWriteTransaction(int nValue)
{
    return RunTransaction(true, nValue);
}

bool CRtuMaster::RunTransaction(bool bWrite, int nValue)
{
    std::unique_ptr<CSerialPort> port = CreateSerialPort();
    if (!port || !port->Open(m_strPort))
        return false;
    // From here every way out closes the port (the object's destructor).
    if (!bWrite && !port->SetQueueSizes(kInputQueueBytes, kOutputQueueBytes))
        return false;
    if (!port->SetLineSettings(m_nBaudRate, m_nParity & 0xFF))
        return false;
    if (!port->SetTimeouts(bWrite ? kWriteTimeouts : kReadTimeouts))
        return false;
    // Whatever a module sent after an earlier request gave up on it must not
    // be read as the answer to this one.
    port->Purge();

    const int nWord = bWrite ? nValue : m_nCount;
    BYTE request[kRequestLength] = {
        static_cast<BYTE>(m_nUnit & 0xFF),
        static_cast<BYTE>(m_nFunction & 0xFF),
        static_cast<BYTE>((m_nStartAddress >> 8) & 0xFF),
        static_cast<BYTE>(m_nStartAddress & 0xFF),
        static_cast<BYTE>((nWord >> 8) & 0xFF),
        static_cast<BYTE>(nWord & 0xFF),
        0,
        0,
    };
    const WORD wCrc = CalcCrc16(0xFFFF, request, kRequestLength);
    request[6] = static_cast<BYTE>(wCrc & 0xFF);
    request[7] = static_cast<BYTE>(wCrc >> 8);

    int nWritten = 0;
    if (!port->Write(request, kRequestLength, nWritten))
        return false;
    const std::int64_t nSentMs = GetSteadyMilliseconds();
    // The module needs its turn-around time whatever the write reported.
    Sleep(m_nReplyDelay);
    if (nWritten == 0)
        return false;
    m_owedReplies.Sent(m_strPort, bWrite, m_nFunction, m_nStartAddress, nWord, nSentMs);

    const std::int64_t nReplyDueMs = GetSteadyMilliseconds();

    BYTE reply[kReplyBufferSize] = {};
    int nRead = 0;
    if (!port->Read(reply, bWrite ? kWriteReplyMax : kReadReplyMax, nRead))
        return false;
    if (bWrite && !GatherWriteReply(*port, reply, nRead, nReplyDueMs))
        return false;
    const std::int64_t nReadMs = GetSteadyMilliseconds();
    if (nRead < 3 || nRead > kReplyBufferSize)
        return false;
    const WORD wReplyCrc = static_cast<WORD>(reply[nRead - 2] + 256 * reply[nRead - 1]);
    if (CalcCrc16(0xFFFF, reply, nRead) != wReplyCrc)
        return false;
    // The reply must answer this request, and not be the late answer to an
    // earlier one of the same shape. The unit byte is not looked at; the PDU
    // lies between it and the CRC.
    const BYTE* pPdu = reply + 1;
    const bool bOwnReply = m_owedReplies.SettlesLast(pPdu, nRead - 3, nReadMs, nReadMs - nReplyDueMs);
    if (CheckReply(bWrite, m_nFunction, m_nStartAddress, nWord, pPdu, nRead - 3) != ReplyVerdict::kAnswer ||
        !bOwnReply)
        return false;
    if (!bWrite)
        DecodeReadReply(pPdu, m_anValues, kValueSlots);
    port->Close();
    return true;
}

bool CRtuMaster::ReadWithRetries(int nTries)
{
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (RunReadTransaction())
            return true;
        Sleep(kPauseAfterFailedRead);
    }
    return false;
}

bool CRtuMaster::WriteWithRetries(int nValue, int nTries)
{
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (RunWriteTransaction(nValue))
            return true;
    }
    return false;
}

bool CRtuMaster::GetValue(int nRegister)
{
    const long long k = static_cast<long long>(nRegister) - m_nStartAddress;
    if (k < 1 || k > kValueSlots)
        return false;
    m_nValue = m_anValues[k - 1];
    return true;
}

WORD CRtuMaster::CalcCrc16(WORD wInit, const BYTE* pFrame, int nFrameLength)
{
    WORD wCrc = wInit;
    for (int i = 0; i < nFrameLength - 2; ++i) {
        wCrc ^= pFrame[i];
        for (int nBit = 0; nBit < 8; ++nBit) {
            if (wCrc & 1)
                wCrc = static_cast<WORD>((wCrc >> 1) ^ 0xA001);
            else
                wCrc = static_cast<WORD>(wCrc >> 1);
        }
    }
    return wCrc;
}
