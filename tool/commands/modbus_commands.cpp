// Modbus address, baud rate and RS-485 port 0 option commands.
//
// Frame of every handler: argument count, parsers (all run before any result
// is tested), model check, write step, then two empty lines and the Modbus
// configuration as read back. Module-side failures end with status 0.
#include "tool/context/tool_context.h"

#include <functional>

#include "modbus/register_operations.h"
#include "tool/checks/argument_checks.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"
#include "tool/context/model_check.h"
#include "tool/context/module_link.h"
#include "tool/context/setting_steps.h"

namespace {

constexpr int kComSetModbusMinimum = 5;
constexpr int kIpSetModbusMinimum = 4;
constexpr int kComSetBaudMinimum = 5;
constexpr int kIpSetBaudMinimum = 4;
constexpr int kComSet485PortMinimum = 5;
constexpr int kIpSet485PortMinimum = 4;

// The module's code for a line speed it can be set to; 0 for any other.
int MapBaudRateToCode(int nBaud)
{
    for (const BaudRateCode& entry : kSettableBaudRates) {
        if (entry.nBaudRate == nBaud)
            return entry.nCode;
    }
    return 0;
}

bool WriteModbusAddress(const CString& strAddress, int nRegister, const RegisterWriter& write)
{
    int nAddress = AtoiText(strAddress);
    if (nAddress < kModbusAddressLowest || nAddress > kModbusAddressHighest)
        return FailWithMessage(kInvalidModbusAddress);
    PrintProgressLine(kSettingModbusAddress);
    if (!write(nRegister, nAddress))
        return FailWithMessage(kFailedToSetModbusAddress);
    return true;
}

bool WriteVerifiedBaudRate(int nNewBaud, int nRegister, const char* pszProgress, const RegisterWriter& write)
{
    int nCode = MapBaudRateToCode(nNewBaud);
    if (nCode == 0)
        return FailWithMessage(kMsgInvalidBaudRate);
    PrintProgressLine(pszProgress);
    if (!write(nRegister, nCode))
        return FailWithMessage(kFailedToVerifyBaudRate);
    return true;
}

bool Write485PortOption(const CString& strOption, int nRegister, const RegisterWriter& write)
{
    int nValue = 0;
    if (strOption == k485PortOptionOn)
        nValue = 1;
    else if (strOption == k485PortOptionOff)
        nValue = 0;
    else
        return FailWithMessage(kInvalid485PortOption);
    PrintProgressLine(kSetting485PortOption);
    if (!write(nRegister, nValue))
        return FailWithMessage(kFailedToSet485PortOption);
    return true;
}

// The end of every handler here: the model check, the write step and, after
// a successful write, two empty lines and the Modbus configuration read back.
bool FinishComSetting(CToolContext& context, int nPort, int nBaud, int nReadBackBaud,
                      const std::function<bool()>& writeStep)
{
    if (CheckModelBeforeSetting(CModuleLink(context, nPort, nBaud)) && writeStep()) {
        PrintReadBackGap();
        context.ComReadModbusConfig(nPort, nReadBackBaud);
    }
    return true;
}

bool FinishIpSetting(CToolContext& context, const CString& strIp, const std::function<bool()>& writeStep)
{
    if (CheckModelBeforeSetting(CModuleLink(context, strIp)) && writeStep()) {
        PrintReadBackGap();
        context.IpReadModbusConfig(strIp);
    }
    return true;
}

// Serial baud-rate write: the write is not verified and its outcome does not
// count, since after a port-1 change the module may already listen at the
// new rate; a separate test read at nTestBaud decides.
bool WriteSerialBaudRate(CRtuMaster& rtu, int nPort, int nBaud, int nTestBaud, int nNewBaud, int nRegister,
                         const char* pszProgress)
{
    int nCode = MapBaudRateToCode(nNewBaud);
    if (nCode == 0)
        return FailWithMessage(kMsgInvalidBaudRate);
    PrintProgressLine(pszProgress);
    RtuWriteRegisterTwice(rtu, nPort, nBaud, nRegister, nCode, false);
    if (!RtuCheckRegister(rtu, nPort, nTestBaud, nRegister, nCode))
        return FailWithMessage(kFailedToVerifyBaudRate);
    return true;
}

}  // namespace

// ---- Modbus / BACnet MS/TP address ----

bool CToolContext::ComWriteModbusAddress(int nPort, int nBaud, const CString& strAddress)
{
    return WriteModbusAddress(strAddress, m_nModbusAddressRegister, MakeRtuVerifiedWriter(m_rtu, nPort, nBaud));
}

bool CToolContext::IpWriteModbusAddress(const CString& strIp, const CString& strAddress)
{
    if (!CheckIpArgument(strIp))
        return false;
    return WriteModbusAddress(strAddress, m_nModbusAddressRegister, MakeTcpVerifiedWriter(m_tcp, strIp));
}

bool CToolContext::ComSetModbus(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetModbusMinimum)
        return false;
    CString strAddress = arrArguments.GetAt(4);
    int nPort = 0;
    int nBaud = 0;
    if (!ParseComLink(arrArguments, nPort, nBaud))
        return true;
    return FinishComSetting(*this, nPort, nBaud, nBaud,
                            [&] { return ComWriteModbusAddress(nPort, nBaud, strAddress); });
}

bool CToolContext::IpSetModbus(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetModbusMinimum)
        return false;
    // The address text is tested only inside the write step.
    CString strIp = arrArguments.GetAt(2);
    CString strAddress = arrArguments.GetAt(3);
    return FinishIpSetting(*this, strIp, [&] { return IpWriteModbusAddress(strIp, strAddress); });
}

// ---- baud rates ----

bool CToolContext::ComWriteBaudRate0(int nPort, int nBaud, int nNewBaud)
{
    return WriteSerialBaudRate(m_rtu, nPort, nBaud, nBaud, nNewBaud, m_nBaudRate0Register, kSettingBaudRate0);
}

bool CToolContext::ComWriteBaudRate1(int nPort, int nBaud, int nNewBaud)
{
    return WriteSerialBaudRate(m_rtu, nPort, nBaud, nNewBaud, nNewBaud, m_nBaudRate1Register, kSettingBaudRate1);
}

bool CToolContext::IpWriteBaudRate1(const CString& strIp, int nNewBaud)
{
    return WriteVerifiedBaudRate(nNewBaud, m_nBaudRate1Register, kSettingBaudRate1,
                                 MakeTcpVerifiedWriter(m_tcp, strIp));
}

bool CToolContext::ComSetBaud0(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetBaudMinimum)
        return false;
    int nPort = 0;
    int nBaud = 0;
    bool bLinkAccepted = ParseComLink(arrArguments, nPort, nBaud);
    int nNewBaud = ParseBaudRate(arrArguments.GetAt(4));
    if (!bLinkAccepted)
        return true;
    return FinishComSetting(*this, nPort, nBaud, nBaud, [&] { return ComWriteBaudRate0(nPort, nBaud, nNewBaud); });
}

bool CToolContext::ComSetBaud1(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetBaudMinimum)
        return false;
    int nPort = 0;
    int nBaud = 0;
    bool bLinkAccepted = ParseComLink(arrArguments, nPort, nBaud);
    int nNewBaud = ParseBaudRate(arrArguments.GetAt(4));
    if (!bLinkAccepted)
        return true;
    // Port 1 is the link we speak on: the module answers at the new rate now.
    return FinishComSetting(*this, nPort, nBaud, nNewBaud,
                            [&] { return ComWriteBaudRate1(nPort, nBaud, nNewBaud); });
}

bool CToolContext::IpSetBaud0(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetBaudMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    int nNewBaud = ParseBaudRate(arrArguments.GetAt(3));
    bool bIpAccepted = CheckIpArgument(strIp);
    if (nNewBaud == 0 || !bIpAccepted)
        return true;
    return FinishIpSetting(*this, strIp, [&] {
        return WriteVerifiedBaudRate(nNewBaud, m_nBaudRate0Register, kSettingBaudRate0,
                                     MakeTcpVerifiedWriter(m_tcp, strIp));
    });
}

bool CToolContext::IpSetBaud1(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetBaudMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    int nNewBaud = ParseBaudRate(arrArguments.GetAt(3));
    bool bIpAccepted = CheckIpArgument(strIp);
    if (nNewBaud == 0 || !bIpAccepted)
        return true;
    return FinishIpSetting(*this, strIp, [&] { return IpWriteBaudRate1(strIp, nNewBaud); });
}

// ---- RS-485 port 0 option ----

bool CToolContext::ComWrite485PortOption(int nPort, int nBaud, const CString& strOption)
{
    return Write485PortOption(strOption, m_nProtocol0Register, MakeRtuVerifiedWriter(m_rtu, nPort, nBaud));
}

bool CToolContext::IpWrite485PortOption(const CString& strIp, const CString& strOption)
{
    return Write485PortOption(strOption, m_nProtocol0Register, MakeTcpVerifiedWriter(m_tcp, strIp));
}

bool CToolContext::ComSet485Port0(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSet485PortMinimum)
        return false;
    CString strOption = arrArguments.GetAt(4);
    int nPort = 0;
    int nBaud = 0;
    if (!ParseComLink(arrArguments, nPort, nBaud))
        return true;
    return FinishComSetting(*this, nPort, nBaud, nBaud,
                            [&] { return ComWrite485PortOption(nPort, nBaud, strOption); });
}

bool CToolContext::IpSet485Port0(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSet485PortMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    CString strOption = arrArguments.GetAt(3);
    // A refused address sends the user to the usage text.
    if (!CheckIpArgument(strIp))
        return false;
    return FinishIpSetting(*this, strIp, [&] { return IpWrite485PortOption(strIp, strOption); });
}
