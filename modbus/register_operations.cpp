/*
 * Each public operation wraps the caller's master and its connection settings in a small link
 * object and hands it to a shared template. ReadOne, ReadRun and ReadPairs configure a function-3
 * read, run it with 3 tries and take the values out through GetValue. Writes configure function 6
 * on the master directly, then optionally read the register back after a 250 ms pause. The Twice
 * variants repeat a whole failed write once.
 */
#include "modbus/register_operations.h"

#include <cstdint>

#include "platform/clock.h"

namespace {

constexpr int kUnit = 255;
constexpr int kFunctionRead = 3;
constexpr int kFunctionWrite = 6;
constexpr int kNoParity = 0;
constexpr int kReplyDelay = 100;
constexpr int kAddressOffset = 0;
constexpr int kReadTries = 3;
constexpr int kPauseBeforeReadBack = 250;

CString FormatValue(int nValue)
{
    CString strValue;
    strValue.Format(kRegisterValueFormat, nValue);
    return strValue;
}

// The two masters differ in how they are configured and how they write;
// reading values out of a good reply is the same for both.
struct CRtuLink {
    CRtuMaster& master;
    int nPort;
    int nBaud;

    void ConfigureRead(int nFirst, int nCount)
    {
        master.Configure(nPort, nBaud, kNoParity, kUnit, kFunctionRead, nFirst, nCount, kReplyDelay);
    }
};

struct CTcpLink {
    CTcpMaster& master;
    const CString& strIp;

    void ConfigureRead(int nFirst, int nCount)
    {
        master.Configure(strIp, kUnit, kFunctionRead, nFirst, nCount, kAddressOffset);
    }
};

template <typename Link>
bool ReadOne(Link link, int nRegister, int& nValue)
{
    // A count of 1 makes Configure store nRegister - 1 as the start, so GetValue(nRegister) lands
    // on slot 0. For example, register 8 gives start 7 and k = 1.
    link.ConfigureRead(nRegister, 1);
    if (!link.master.ReadWithRetries(kReadTries) || !link.master.GetValue(nRegister))
        return false;
    nValue = link.master.m_nValue;
    return true;
}

template <typename Link>
bool ReadRun(Link link, int nFirst, int nCount, CStringArray& arrValues)
{
    link.ConfigureRead(nFirst, nCount);
    if (!link.master.ReadWithRetries(kReadTries))
        return false;
    // The end is counted in long long so that nFirst + nCount cannot overflow int. For example,
    // nFirst 8 and nCount 3 append registers 8, 9 and 10. Values are appended to arrValues, which
    // is never cleared, so a GetValue failure past slot 125 returns false with the earlier values
    // already added.
    const long long nEnd = static_cast<long long>(nFirst) + nCount;
    for (long long r = nFirst; r < nEnd; ++r) {
        if (!link.master.GetValue(static_cast<int>(r)))
            return false;
        arrValues.Add(FormatValue(link.master.m_nValue));
    }
    return true;
}

template <typename Link>
bool ReadPairs(Link link, int nFirst, int nCount, CStringArray& arrValues)
{
    link.ConfigureRead(nFirst, nCount);
    if (!link.master.ReadWithRetries(kReadTries))
        return false;
    const long long nEnd = static_cast<long long>(nFirst) + nCount;
    // Registers are taken in pairs with the high word first, and an odd last register is skipped.
    // For example, nFirst 10 and nCount 5 read (10,11) and (12,13) and leave out 14. Words 0x0001
    // and 0x0002 give 65538, and 0xFFFF, 0xFFFF give -1 through the int32 cast.
    for (long long r = nFirst; r + 1 < nEnd; r += 2) {
        if (!link.master.GetValue(static_cast<int>(r)))
            return false;
        const std::uint32_t nHigh = static_cast<std::uint32_t>(link.master.m_nValue) & 0xFFFF;
        if (!link.master.GetValue(static_cast<int>(r + 1)))
            return false;
        const std::uint32_t nLow = static_cast<std::uint32_t>(link.master.m_nValue) & 0xFFFF;
        arrValues.Add(FormatValue(static_cast<std::int32_t>((nHigh << 16) | nLow)));
    }
    return true;
}

// The read-back of a verified write; the whole value must match what the
// 16-bit register holds.
template <typename Link>
bool ReadBack(Link link, int nRegister, int nValue)
{
    Sleep(kPauseBeforeReadBack);
    int nRead = 0;
    return ReadOne(link, nRegister, nRead) && nRead == nValue;
}

}  // namespace

bool RtuReadRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, CString& strValue)
{
    int nValue = 0;
    if (!ReadOne(CRtuLink{rtu, nPort, nBaud}, nRegister, nValue))
        return false;
    strValue = FormatValue(nValue);
    return true;
}

bool RtuCheckRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nExpected)
{
    int nValue = 0;
    return ReadOne(CRtuLink{rtu, nPort, nBaud}, nRegister, nValue) && nValue == nExpected;
}

bool RtuReadRegisters(CRtuMaster& rtu, int nPort, int nBaud, int nFirst, int nCount, CStringArray& arrValues)
{
    return ReadRun(CRtuLink{rtu, nPort, nBaud}, nFirst, nCount, arrValues);
}

bool RtuReadRegisterPairs(CRtuMaster& rtu, int nPort, int nBaud, int nFirst, int nCount, CStringArray& arrValues)
{
    return ReadPairs(CRtuLink{rtu, nPort, nBaud}, nFirst, nCount, arrValues);
}

bool RtuWriteRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nValue, bool bVerify)
{
    // Even without bVerify, true needs a good echo from one try. With bVerify, the read-back
    // reconfigures the same master for a one-register read, so the write settings do not outlast
    // the call.
    rtu.Configure(nPort, nBaud, kNoParity, kUnit, kFunctionWrite, nRegister, 1, kReplyDelay);
    if (!rtu.WriteWithRetries(nValue, 1))
        return false;
    if (!bVerify)
        return true;
    return ReadBack(CRtuLink{rtu, nPort, nBaud}, nRegister, nValue);
}

bool RtuWriteRegisterTwice(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nValue, bool bVerify)
{
    // A failed first call repeats everything, whether the write or its read-back failed. That
    // makes at most two writes and, with bVerify, up to six read tries.
    if (RtuWriteRegister(rtu, nPort, nBaud, nRegister, nValue, bVerify))
        return true;
    return RtuWriteRegister(rtu, nPort, nBaud, nRegister, nValue, bVerify);
}

bool TcpReadRegister(CTcpMaster& tcp, const CString& strIp, int nRegister, CString& strValue)
{
    int nValue = 0;
    if (!ReadOne(CTcpLink{tcp, strIp}, nRegister, nValue))
        return false;
    strValue = FormatValue(nValue);
    return true;
}

bool TcpReadRegisters(CTcpMaster& tcp, const CString& strIp, int nFirst, int nCount, CStringArray& arrValues)
{
    return ReadRun(CTcpLink{tcp, strIp}, nFirst, nCount, arrValues);
}

bool TcpReadRegisterPairs(CTcpMaster& tcp, const CString& strIp, int nFirst, int nCount, CStringArray& arrValues)
{
    return ReadPairs(CTcpLink{tcp, strIp}, nFirst, nCount, arrValues);
}

// Unlike the serial write, an unverified write returns true even if connecting or sending failed:
// zero tries makes WriteWithRetries send once and ignore the outcome.
bool TcpWriteRegister(CTcpMaster& tcp, const CString& strIp, int nRegister, int nValue, bool bVerify)
{
    tcp.Configure(strIp, kUnit, kFunctionWrite, nRegister, 1, kAddressOffset);
    if (!bVerify) {
        // The reply is never read and the outcome does not count.
        tcp.WriteWithRetries(nValue, 0);
        return true;
    }
    if (!tcp.WriteWithRetries(nValue, 1))
        return false;
    return ReadBack(CTcpLink{tcp, strIp}, nRegister, nValue);
}

bool TcpWriteRegisterTwice(CTcpMaster& tcp, const CString& strIp, int nRegister, int nValue, bool bVerify)
{
    if (TcpWriteRegister(tcp, strIp, nRegister, nValue, bVerify))
        return true;
    return TcpWriteRegister(tcp, strIp, nRegister, nValue, bVerify);
}
