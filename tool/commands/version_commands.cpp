// COMGETVERSION / COMGETCONFIG and IPGETVERSION / IPGETCONFIG up to the
// module's identity, and the model check the setting commands run first.
#include "platform/console.h"
#include "tool/checks/argument_checks.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"
#include "tool/context/model_check.h"
#include "tool/context/module_link.h"
#include "tool/printers/status_printers.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

// Joins parent and name into one key path and asks whether that key exists in the machine key
// store. Only an exact key name counts, so callers pass the texts exactly as the module returned
// them.
bool CatalogueHasKey(const CString& strParent, const CString& strName)
{
    CString strPath;
    return MachineKeyExists(JoinKeyPath(strPath, strParent, strName));
}

// Reads m_nSerialNumberCount registers from m_nSerialNumberRegister in one call and prints them
// only after the whole read has succeeded, so a failed read prints nothing here.
bool ReadSerialNumberOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CStringArray arrValues;
    if (!link.ReadRegisters(context.m_nSerialNumberRegister, context.m_nSerialNumberCount, arrValues))
        return false;
    PrintSerialNumber(arrValues);
    return true;
}

// An untested firmware only earns a warning; the command goes on.
bool ReadFirmwareVersionOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CString strVersion;
    // With one register, its text is the version as read. With more, the second and first values
    // are joined by a point, so the values "1" and "53" give "53.1".
    if (context.m_nFirmwareVersionCount == 1) {
        if (!link.ReadRegister(context.m_nFirmwareVersionRegister, strVersion))
            return false;
    } else {
        CStringArray arrValues;
        if (!link.ReadRegisters(context.m_nFirmwareVersionRegister, context.m_nFirmwareVersionCount, arrValues))
            return false;
        strVersion = arrValues.GetAt(1) + kFirmwareVersionJoin + arrValues.GetAt(0);
    }
    // The catalogue lookup only changes how the line is printed. The result stays true once the
    // registers were read.
    PrintFirmwareVersion(strVersion, CatalogueHasKey(context.m_strFirmwaresKey, strVersion));
    return true;
}

// An untested hardware revision ends the command after its line.
bool ReadHardwareVersionOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CString strRevision;
    if (!link.ReadRegister(context.m_nHardwareVersionRegister, strRevision))
        return false;
    bool bSupported = CatalogueHasKey(context.m_strHardwaresKey, strRevision);
    PrintHardwareVersion(strRevision, bSupported);
    // GetConfigOver's hardware step reports a false from here as kFailedGetHardwareVersion, even
    // though the register itself answered.
    return bSupported;
}

bool ReadModuleTimeOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CStringArray arrValues;
    // A read that brings back any count other than seven values counts as a failure, so
    // PrintModuleTime is only ever handed seven.
    if (!link.ReadRegisters(context.m_nModuleTimeRegister, context.m_nModuleTimeCount, arrValues) ||
        arrValues.GetSize() != 7)
        return false;
    PrintModuleTime(arrValues);
    return true;
}

// The handler body after the argument checks; every path returns true.
bool GetConfigOver(const CModuleLink& link, bool bVersionOnly)
{
    ConsoleWriteLine();
    // ComCheckModel and IpCheckModel turn both an unanswered model read and an unlisted model into
    // false, so both end in kInvalidModuleModelNumber.
    if (!link.RunStep(&CToolContext::ComCheckModel, &CToolContext::IpCheckModel))
        return ReportAndSucceed(kInvalidModuleModelNumber);
    // The Ethernet handler reads the serial number itself: it has no step.
    bool bSerialNumber = link.IsEthernet() ? ReadSerialNumberOver(link)
                                           : link.Context().ComReadSerialNumber(link.Port(), link.Baud());
    if (!bSerialNumber)
        return ReportAndSucceed(kFailedGetSerialNumber);
    if (!link.RunStep(&CToolContext::ComReadFirmwareVersion, &CToolContext::IpReadFirmwareVersion))
        return ReportAndSucceed(kFailedGetFirmwareVersion);
    if (!link.RunStep(&CToolContext::ComReadHardwareVersion, &CToolContext::IpReadHardwareVersion))
        return ReportAndSucceed(kFailedGetHardwareVersion);
    // Only the Ethernet link reads the module time; a serial link goes straight on from the
    // hardware step.
    if (link.IsEthernet() && !link.Context().IpReadModuleTime(link.Ip()))
        return ReportAndSucceed(kFailedGetModuleTime);
    // The version-only form stops after the identity reads and never reaches
    // ReadConfigurationOver.
    if (bVersionOnly)
        return true;
    return ReadConfigurationOver(link);
}

}  // namespace

// The catalogue holds one key per accepted "<model>-<revision>" pair; the
// texts are used as read, so "074" matches no key.
ModelCheckResult CheckModelOver(const CModuleLink& link)
{
    CToolContext& context = link.Context();
    CString strModel;
    CString strHardware;
    // Both registers must answer before anything prints. A failure of either gives NoAnswer with
    // no model line.
    if (!link.ReadRegister(context.m_nModelRegister, strModel) ||
        !link.ReadRegister(context.m_nHardwareVersionRegister, strHardware))
        return ModelCheckResult::NoAnswer;
    // The printed numbers go through AtoiText, but the lookup below joins the raw texts: model
    // "74" and revision "10" look for the key "74-10".
    PrintModel(AtoiText(strModel), AtoiText(strHardware));
    if (!CatalogueHasKey(context.m_strModelsKey, strModel + kModelKeyJoin + strHardware))
        return ModelCheckResult::OtherModel;
    return ModelCheckResult::Accepted;
}

bool CheckModelBeforeSetting(const CModuleLink& link)
{
    // Only Accepted lets a setting write go on. NoAnswer adds the model-not-read message.
    // OtherModel falls out of the switch to false, leaving only the line PrintModel already
    // printed.
    switch (CheckModelOver(link)) {
    case ModelCheckResult::Accepted:
        return true;
    case ModelCheckResult::NoAnswer:
        return ReportModelNotRead();
    case ModelCheckResult::OtherModel:
        break;
    }
    return false;
}

bool ReportModelNotRead()
{
    return FailWithMessage(kFailedToGetModuleModel);
}

bool CToolContext::ComGetConfig(CStringArray& arrArguments, bool bVersionOnly)
{
    // Too few arguments return false, which sends the user to the usage text. Refused values below
    // return true instead.
    if (arrArguments.GetSize() < 4)
        return false;
    // Both parsers run so that both messages can show.
    int nPort = ParseComPort(arrArguments.GetAt(2));
    int nBaud = ParseBaudRate(arrArguments.GetAt(3));
    // A zero from either parser marks a refused value, and that parser has already shown its
    // message.
    if (nPort == 0 || nBaud == 0)
        return true;
    return GetConfigOver(CModuleLink(*this, nPort, nBaud), bVersionOnly);
}

bool CToolContext::IpGetConfig(CStringArray& arrArguments, bool bVersionOnly)
{
    if (arrArguments.GetSize() < 3)
        return false;
    CString strIp = arrArguments.GetAt(2);
    // Unlike IpSet485Port0, a refused address here ends the command with true rather than the
    // usage text.
    if (!CheckIpArgument(strIp))
        return true;
    return GetConfigOver(CModuleLink(*this, strIp), bVersionOnly);
}

// Collapses the three outcomes into one flag for RunStep: only Accepted gives true.
bool CToolContext::ComCheckModel(int nPort, int nBaud)
{
    return CheckModelOver(CModuleLink(*this, nPort, nBaud)) == ModelCheckResult::Accepted;
}

bool CToolContext::IpCheckModel(const CString& strIp)
{
    return CheckModelOver(CModuleLink(*this, strIp)) == ModelCheckResult::Accepted;
}

// Serial only. Over Ethernet, GetConfigOver calls ReadSerialNumberOver directly.
bool CToolContext::ComReadSerialNumber(int nPort, int nBaud)
{
    return ReadSerialNumberOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::ComReadFirmwareVersion(int nPort, int nBaud)
{
    return ReadFirmwareVersionOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadFirmwareVersion(const CString& strIp)
{
    return ReadFirmwareVersionOver(CModuleLink(*this, strIp));
}

bool CToolContext::ComReadHardwareVersion(int nPort, int nBaud)
{
    return ReadHardwareVersionOver(CModuleLink(*this, nPort, nBaud));
}

bool CToolContext::IpReadHardwareVersion(const CString& strIp)
{
    return ReadHardwareVersionOver(CModuleLink(*this, strIp));
}

// GetConfigOver calls this only for an Ethernet link.
bool CToolContext::IpReadModuleTime(const CString& strIp)
{
    return ReadModuleTimeOver(CModuleLink(*this, strIp));
}
