// IP configuration commands: write the static address, netmask and gateway,
// restart the module, ping it at its new address and read the result back.
#include "tool/context/tool_context.h"

#include "modbus/register_operations.h"
#include "net/ipv4_checks.h"
#include "net/ping.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "tool/checks/argument_checks.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"
#include "tool/context/model_check.h"
#include "tool/context/module_link.h"
#include "tool/context/setting_steps.h"
#include "tool/printers/status_printers.h"

namespace {

constexpr int kComSetIpMinimum = 7;
constexpr int kIpSetIpMinimum = 6;
constexpr int kOctetsPerAddress = 4;

// One group of four octet registers after the mode register.
struct OctetGroup {
    const char* pszProgress;
    const char* pszFailure;
};
const OctetGroup kOctetGroups[] = {
    {kSettingIpAddress, kFailedToSetIpAddress},
    {kSettingNetmask, kFailedToSetNetmask},
    {kSettingGateway, kFailedToSetGateway},
};

// The 13 verified writes: static mode, then the twelve octets in the order
// address, netmask, gateway. The first failure ends the sequence; what was
// written before it stays in the module.
bool WriteIpRegisters(int nModeRegister, const CStringArray& arrOctets, const RegisterWriter& write)
{
    PrintProgressLine(kSettingIpConfiguration);
    ConsoleWriteLine(kSetStaticIpAddress);
    if (!write(nModeRegister, kStaticIpMode))
        return FailWithMessage(kFailedToSetStaticIp);
    int nOctet = 0;
    for (const OctetGroup& group : kOctetGroups) {
        ConsoleWriteLine(group.pszProgress);
        for (int i = 0; i < kOctetsPerAddress; ++i, ++nOctet) {
            if (!write(nModeRegister + 1 + nOctet, AtoiText(arrOctets.GetAt(nOctet))))
                return FailWithMessage(group.pszFailure);
        }
    }
    return true;
}

// The address text of the four octets from nFirst: what the writes put into
// the module, so also what is pinged and shown.
CString OctetsAsAddress(const CStringArray& arrOctets, int nFirst)
{
    return JoinDottedQuad(arrOctets.GetAt(nFirst), arrOctets.GetAt(nFirst + 1), arrOctets.GetAt(nFirst + 2),
                          arrOctets.GetAt(nFirst + 3));
}

// Pings the new address; when it does not answer, tells the user to check
// the computer's own subnet. True when the module answered.
bool PingNewAddress(const CString& strIp, const CString& strMask)
{
    if (PingModule(strIp) == 0)
        return true;
    ConsoleWriteLine();
    ConsoleWriteLine(kVerifySameSubnet + strIp + kAddressNetmaskJoin + strMask);
    return false;
}

}  // namespace

bool CToolContext::IpCheckModelNumber(const CString& strIp)
{
    CString strModel;
    if (!TcpReadRegister(m_tcp, strIp, m_nModelRegister, strModel))
        return ReportModelNotRead();
    if (AtoiText(strModel) != AtoiText(m_strModelNumber))
        return FailWithMessage(kInvalidModuleModelNumber);
    return true;
}

bool CToolContext::ComWriteIpConfig(int nPort, int nBaud, const CString& strIp, const CString& strMask,
                                    const CString& strGateway)
{
    CStringArray arrOctets;
    if (!ParseIpConfiguration(strIp, strMask, strGateway, arrOctets))
        return FailWithMessage(kInvalidIpConfiguration);
    if (!WriteIpRegisters(m_nIpConfigRegister, arrOctets, MakeRtuVerifiedWriter(m_rtu, nPort, nBaud)))
        return false;
    if (!ComRebootModule(nPort, nBaud, true))
        return false;
    // The serial link still reaches the module, so the read-back follows
    // whether or not the new address answers.
    PingNewAddress(OctetsAsAddress(arrOctets, 0), OctetsAsAddress(arrOctets, kOctetsPerAddress));
    return true;
}

bool CToolContext::IpWriteIpConfig(const CString& strExistingIp, const CString& strNewIp,
                                   const CString& strNewMask, const CString& strNewGateway, CString& strWrittenIp)
{
    CStringArray arrOctets;
    if (!CheckIpArgument(strExistingIp) || !CheckIpArgument(strNewIp) ||
        !ParseIpConfiguration(strNewIp, strNewMask, strNewGateway, arrOctets))
        return false;
    if (!WriteIpRegisters(m_nIpConfigRegister, arrOctets, MakeTcpVerifiedWriter(m_tcp, strExistingIp)))
        return false;
    strWrittenIp = OctetsAsAddress(arrOctets, 0);
    Sleep(kPauseBeforeIpRebootMs);
    if (!IpRebootModule(strExistingIp, true))
        return false;
    return PingNewAddress(strWrittenIp, OctetsAsAddress(arrOctets, kOctetsPerAddress));
}

bool CToolContext::ComSetIp(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetIpMinimum)
        return false;
    CString strIp = arrArguments.GetAt(4);
    CString strMask = arrArguments.GetAt(5);
    CString strGateway = arrArguments.GetAt(6);
    int nPort = 0;
    int nBaud = 0;
    if (!ParseComLink(arrArguments, nPort, nBaud))
        return true;
    if (!CheckModelBeforeSetting(CModuleLink(*this, nPort, nBaud)) ||
        !ComWriteIpConfig(nPort, nBaud, strIp, strMask, strGateway))
        return true;
    PrintReadBackGap();
    ComReadIpConfig(nPort, nBaud);
    return true;
}

bool CToolContext::IpSetIp(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetIpMinimum)
        return false;
    CString strExistingIp = arrArguments.GetAt(2);
    CString strNewIp;
    // The address texts are tested only after the model test.
    if (!IpCheckModelNumber(strExistingIp) ||
        !IpWriteIpConfig(strExistingIp, arrArguments.GetAt(3), arrArguments.GetAt(4), arrArguments.GetAt(5), strNewIp))
        return true;
    PrintReadBackGap();
    CStringArray arrValues;
    if (TcpReadRegisters(m_tcp, strNewIp, m_nIpConfigRegister, m_nIpConfigCount, arrValues))
        PrintIpConfiguration(arrValues);
    return true;
}
