// The configuration read steps of COMGETCONFIG and IPGETCONFIG, which the
// setting commands also use to print their new settings back.
#include "platform/console.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/io_printers.h"
#include "tool/printers/message_printers.h"
#include "tool/context/module_link.h"
#include "tool/printers/status_printers.h"
#include "tool/context/tool_context.h"

namespace {

// Reads the whole IP block in one request, m_nIpConfigCount registers from m_nIpConfigRegister,
// and prints only after that read succeeds. A failure therefore prints nothing here and leaves the
// message to the caller.
bool ReadIpConfigOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CStringArray arrValues;
    if (!link.ReadRegisters(context.m_nIpConfigRegister, context.m_nIpConfigCount, arrValues))
        return false;
    PrintIpConfiguration(arrValues);
    return true;
}

// Lines go out as their reads succeed, so a failure leaves what was read.
bool ReadModbusConfigOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CString strAddress;
    if (!link.ReadRegister(context.m_nModbusAddressRegister, strAddress))
        return false;
    PrintModbusAddress(strAddress);
    CString strBaud0;
    CString strProtocol0;
    // Baud and protocol of each port are read as a pair and printed together, so if the protocol
    // read fails, the baud just read is not shown.
    if (!link.ReadRegister(context.m_nBaudRate0Register, strBaud0) ||
        !link.ReadRegister(context.m_nProtocol0Register, strProtocol0))
        return false;
    PrintBaudRate0(strBaud0);
    PrintProtocol0(strProtocol0);
    CString strBaud1;
    CString strProtocol1;
    if (!link.ReadRegister(context.m_nBaudRate1Register, strBaud1) ||
        !link.ReadRegister(context.m_nProtocol1Register, strProtocol1))
        return false;
    PrintBaudRate1(strBaud1);
    PrintProtocol1(strProtocol1);
    return true;
}

// Unlike the Modbus reads, both arrays must be read before anything prints. The count is the
// context's input count text read by atoi rules; inside ReadConfigurationOver it is at least 1,
// since a smaller count skips the whole group.
bool ReadInputConfigOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    int nCount = AtoiText(context.m_strInputCount);
    CStringArray arrRanges;
    CStringArray arrSwitches;
    if (!link.ReadRegisters(context.m_nInputRangeRegister, nCount, arrRanges) ||
        !link.ReadRegisters(context.m_nInputSwitchRegister, nCount, arrSwitches))
        return false;
    PrintInputsConfiguration(arrRanges, arrSwitches);
    return true;
}

// Every value is a register pair, so a group of n reads 2n registers.
bool ReadValuesOver(const CModuleLink& link, int nFirst, const CString& strCount,
                    void (*pfnPrint)(const CStringArray&))
{
    CStringArray arrValues;
    // Example: a count text of "4" asks for 8 registers from nFirst; a text that reads as no
    // number gives a count of 0.
    if (!link.ReadRegisterPairs(nFirst, 2 * AtoiText(strCount), arrValues))
        return false;
    pfnPrint(arrValues);
    return true;
}

using OutputsPrinter = void (*)(const CStringArray&, const CStringArray&, const CStringArray&, int);

// Read hardware switches, ranges, software switches; the printer takes the
// ranges last.
bool ReadOutputConfigOver(const CModuleLink& link, int nHardwareSwitchRegister, int nRangeRegister,
                          int nSoftwareSwitchRegister, const CString& strCount, OutputsPrinter pfnPrint)
{
    // One count serves all three arrays, so a count of 3 reads three registers from each of the
    // three first registers, nine registers in all.
    int nCount = AtoiText(strCount);
    CStringArray arrHardwareSwitches;
    CStringArray arrRanges;
    CStringArray arrSoftwareSwitches;
    if (!link.ReadRegisters(nHardwareSwitchRegister, nCount, arrHardwareSwitches) ||
        !link.ReadRegisters(nRangeRegister, nCount, arrRanges) ||
        !link.ReadRegisters(nSoftwareSwitchRegister, nCount, arrSoftwareSwitches))
        return false;
    pfnPrint(arrHardwareSwitches, arrSoftwareSwitches, arrRanges, nCount);
    return true;
}

// This reader and the four below only choose which context registers, count text and printer go to
// the shared readers above.
bool ReadInputValuesOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    return ReadValuesOver(link, context.m_nInputValueRegister, context.m_strInputCount, PrintInputValues);
}

bool ReadAnalogOutputConfigOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    return ReadOutputConfigOver(link, context.m_nAnalogOutputHardwareSwitchRegister,
                                context.m_nAnalogOutputRangeRegister, context.m_nAnalogOutputSoftwareSwitchRegister,
                                context.m_strAnalogOutputCount, PrintAnalogOutputsConfiguration);
}

bool ReadAnalogOutputValuesOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    return ReadValuesOver(link, context.m_nAnalogOutputValueRegister, context.m_strAnalogOutputCount,
                          PrintAnalogOutputValues);
}

bool ReadDigitalOutputConfigOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    return ReadOutputConfigOver(link, context.m_nDigitalOutputHardwareSwitchRegister,
                                context.m_nDigitalOutputRangeRegister, context.m_nDigitalOutputSoftwareSwitchRegister,
                                context.m_strDigitalOutputCount, PrintDigitalOutputsConfiguration);
}

bool ReadDigitalOutputValuesOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    return ReadValuesOver(link, context.m_nDigitalOutputValueRegister, context.m_strDigitalOutputCount,
                          PrintDigitalOutputValues);
}

// One group of the sequence: skipped whole while its count is below 1.
struct SGroupSteps {
    // Member pointer to the group's count text, read from the link's context when the sequence
    // runs, so the skip follows the context's current values.
    CString CToolContext::*pCount;
    // Serial and IP forms of the same step, always passed together to RunStep; the failure text
    // after each pair is what ReportAndSucceed prints when that step fails.
    ComStep pfnComConfig;
    IpStep pfnIpConfig;
    const char* pszConfigFailure;
    ComStep pfnComValues;
    IpStep pfnIpValues;
    const char* pszValuesFailure;
};

// Table order is print order: inputs, then analog outputs, then digital outputs, with each group's
// configuration before its values.
const SGroupSteps kGroups[] = {
    {&CToolContext::m_strInputCount, &CToolContext::ComReadInputConfig, &CToolContext::IpReadInputConfig,
     kFailedGetInputsConfiguration, &CToolContext::ComReadInputValues, &CToolContext::IpReadInputValues,
     kFailedGetInputsValues},
    {&CToolContext::m_strAnalogOutputCount, &CToolContext::ComReadAnalogOutputConfig,
     &CToolContext::IpReadAnalogOutputConfig, kFailedGetAnalogOutputsConfiguration,
     &CToolContext::ComReadAnalogOutputValues, &CToolContext::IpReadAnalogOutputValues,
     kFailedGetAnalogOutputsValues},
    {&CToolContext::m_strDigitalOutputCount, &CToolContext::ComReadDigitalOutputConfig,
     &CToolContext::IpReadDigitalOutputConfig, kFailedGetDigitalOutputsConfiguration,
     &CToolContext::ComReadDigitalOutputValues, &CToolContext::IpReadDigitalOutputValues,
     kFailedGetDigitalOutputsValues},
};

}  // namespace

// Prints a blank line, then runs the IP configuration, the Modbus configuration and each counted
// group in turn. The first failed step prints its own message through ReportAndSucceed and ends
// the sequence, returning what that call gives; later groups are not read.
bool ReadConfigurationOver(const CModuleLink& link)
{
    ConsoleWriteLine();
    if (!link.RunStep(&CToolContext::ComReadIpConfig, &CToolContext::IpReadIpConfig))
        return ReportAndSucceed(kFailedGetIpConfiguration);
    if (!link.RunStep(&CToolContext::ComReadModbusConfig, &CToolContext::IpReadModbusConfig))
        return ReportAndSucceed(kFailedGetModbusConfiguration);
    for (const SGroupSteps& group : kGroups) {
        // A count text that reads below 1 skips both steps of the group: "0" or a non-numeric text
        // skips it, while "2" runs both steps.
        if (AtoiText(link.Context().*group.pCount) < 1)
            continue;
        if (!link.RunStep(group.pfnComConfig, group.pfnIpConfig))
            return ReportAndSucceed(group.pszConfigFailure);
        if (!link.RunStep(group.pfnComValues, group.pfnIpValues))
            return ReportAndSucceed(group.pszValuesFailure);
    }
    return true;
}

// Each member below builds a temporary CModuleLink over this context, from a port and baud or from
// an IP text, and passes it to the matching reader; the link lasts only for that call.
bool CToolContext::ComReadIpConfig(int nPort, int nBaud)
{
    return ReadIpConfigOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadIpConfig(const CString& strIp)
{
    return ReadIpConfigOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadModbusConfig(int nPort, int nBaud)
{
    return ReadModbusConfigOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadModbusConfig(const CString& strIp)
{
    return ReadModbusConfigOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadInputConfig(int nPort, int nBaud)
{
    return ReadInputConfigOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadInputConfig(const CString& strIp)
{
    return ReadInputConfigOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadInputValues(int nPort, int nBaud)
{
    return ReadInputValuesOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadInputValues(const CString& strIp)
{
    return ReadInputValuesOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadAnalogOutputConfig(int nPort, int nBaud)
{
    return ReadAnalogOutputConfigOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadAnalogOutputConfig(const CString& strIp)
{
    return ReadAnalogOutputConfigOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadAnalogOutputValues(int nPort, int nBaud)
{
    return ReadAnalogOutputValuesOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadAnalogOutputValues(const CString& strIp)
{
    return ReadAnalogOutputValuesOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadDigitalOutputConfig(int nPort, int nBaud)
{
    return ReadDigitalOutputConfigOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadDigitalOutputConfig(const CString& strIp)
{
    return ReadDigitalOutputConfigOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadDigitalOutputValues(int nPort, int nBaud)
{
    return ReadDigitalOutputValuesOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadDigitalOutputValues(const CString& strIp)
{
    return ReadDigitalOutputValuesOver(CModuleLink(*this, strIp));
}
