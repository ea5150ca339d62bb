// The catalogue: the tool's keyed copy of its identity, the supported
// versions and models, the module defaults and the documentation tables.
// Rebuilt from nothing at every start; no store result is looked at, since a
// catalogue that could not be written simply reads back empty.
#include "tool/catalogue/catalogue.h"

#include <cstdint>
#include <initializer_list>

#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

// Tokenize skips leading delimiters and treats a run as one, so "a,,b" gives a and b. But "a, ,b"
// gives only a, since the blank field trims to empty and ends the loop.
int SplitList(const CString& strText, const CString& strDelimiters, CStringArray& arrList)
{
    int nPosition = 0;
    for (;;) {
        CString strField = strText.Tokenize(strDelimiters, nPosition);
        // A negative position is Tokenize's signal that no text is left.
        if (nPosition < 0)
            break;
        strField.Trim();
        if (strField.IsEmpty())
            break;
        arrList.Add(strField);
    }
    return arrList.GetSize();
}

CString ReadCatalogueValue(const CString& strKey, const char* pszValueName)
{
    CString strValue;
    // The read's result is not looked at: on failure strValue stays the empty text it was made as.
    ReadMachineString(strKey, pszValueName, strValue);
    return strValue;
}

void ForEachCatalogueRow(const CString& strKey,
                         const std::function<void(const CString& strRowKey, const CString& strName)>& visit)
{
    CStringArray arrNames;
    ListMachineSubkeys(strKey, arrNames);
    // One path buffer serves every row: JoinKeyPath rewrites it and returns a copy, which is what
    // visit receives.
    CString strRowKey;
    for (int i = 0; i < arrNames.GetSize(); ++i)
        visit(JoinKeyPath(strRowKey, strKey, arrNames.GetAt(i)), arrNames.GetAt(i));
}

namespace {

// Makes the row's key under strParent, named by field nKeyField, and stores
// the fields that follow it under the given value names, as far as the row
// has fields.
void StoreRow(const CString& strParent, const CStringArray& arrFields, int nKeyField,
              std::initializer_list<const char*> valueNames)
{
    // For example, a help row of four fields with the key field at 1 makes a key named by field 1
    // and writes only Command and Description. Syntax and Example are left unset because field 4
    // does not exist.
    CString strKey;
    JoinKeyPath(strKey, strParent, arrFields.GetAt(nKeyField));
    EnsureMachineKey(strKey);
    int nField = nKeyField + 1;
    for (const char* pszValueName : valueNames) {
        if (nField >= arrFields.GetSize())
            break;
        WriteMachineString(strKey, pszValueName, arrFields.GetAt(nField++));
    }
}

}  // namespace

void CToolContext::InitRegistryTree(const CString& strTitle, const CString& strName, const CString& strVersion,
                                    const CString& strModelNumber, const CString& strFirmwareList,
                                    const CString& strHardwareList)
{
    m_strToolTitle = strTitle;
    m_strToolName = strName;
    // The base path must be set before the delete, which removes any tree a previous start left
    // under this tool name.
    JoinKeyPath(m_strBaseKey, kCatalogueRootPath, m_strToolName);
    DeleteMachineKeyTree(m_strBaseKey);

    // Each path below is built from the base key or from the help or Modbus key, so a parent's
    // path must be set before its child's.
    JoinKeyPath(m_strFirmwaresKey, m_strBaseKey, kKeyFirmwares);
    JoinKeyPath(m_strHardwaresKey, m_strBaseKey, kKeyHardwares);
    JoinKeyPath(m_strModelsKey, m_strBaseKey, kKeyModels);
    JoinKeyPath(m_strDefaultsKey, m_strBaseKey, kKeyDefaults);
    JoinKeyPath(m_strHelpsKey, m_strBaseKey, kKeyHelps);
    JoinKeyPath(m_strHelpsComKey, m_strHelpsKey, kKeyHelpsCom);
    JoinKeyPath(m_strHelpsIpKey, m_strHelpsKey, kKeyHelpsIp);
    JoinKeyPath(m_strHelpsOptsKey, m_strHelpsKey, kKeyHelpsOpts);
    JoinKeyPath(m_strHelpsSyntKey, m_strHelpsKey, kKeyHelpsSynt);
    JoinKeyPath(m_strBacnetKey, m_strBaseKey, kKeyBacnet);
    JoinKeyPath(m_strModbusKey, m_strBaseKey, kKeyModbus);
    JoinKeyPath(m_strModbusRegistersKey, m_strModbusKey, kKeyModbusRegisters);
    JoinKeyPath(m_strModbusHelpKey, m_strModbusKey, kKeyModbusHelp);

    m_strVersion = strVersion;
    m_strModelNumber = strModelNumber;
    m_strFirmwareList = strFirmwareList;
    m_strHardwareList = strHardwareList;

    const CString* keys[] = {
        &m_strBaseKey,     &m_strFirmwaresKey, &m_strHardwaresKey, &m_strModelsKey,  &m_strDefaultsKey,
        &m_strHelpsKey,    &m_strHelpsComKey,  &m_strHelpsIpKey,   &m_strHelpsOptsKey, &m_strHelpsSyntKey,
        &m_strBacnetKey,   &m_strModbusKey,    &m_strModbusRegistersKey, &m_strModbusHelpKey,
    };
    // Parents are listed before their children, though CreateKey would also make a missing parent.
    for (const CString* pKey : keys)
        EnsureMachineKey(*pKey);

    WriteMachineString(m_strBaseKey, kValueVersion, m_strVersion);
    WriteMachineString(m_strBaseKey, kValueModel, m_strModelNumber);

    CString strKey;
    // SplitList appends, and m_arrFirmwares is not cleared here; the strKey path buffer is reused
    // for each entry.
    SplitList(m_strFirmwareList, kListDelimiters, m_arrFirmwares);
    for (int i = 0; i < m_arrFirmwares.GetSize(); ++i)
        EnsureMachineKey(JoinKeyPath(strKey, m_strFirmwaresKey, m_arrFirmwares.GetAt(i)));
    SplitList(m_strHardwareList, kListDelimiters, m_arrHardwares);
    for (int i = 0; i < m_arrHardwares.GetSize(); ++i)
        EnsureMachineKey(JoinKeyPath(strKey, m_strHardwaresKey, m_arrHardwares.GetAt(i)));

    // Model keys are named from m_arrHardwares, so this call must follow the hardware split. Model
    // "M" with hardware list "A,B" gives keys for M, the separator and A, and for M, the separator
    // and B, under the models key.
    CreateModelKeys();
}

void CToolContext::CreateModelKeys()
{
    CString strKey;
    for (int i = 0; i < m_arrHardwares.GetSize(); ++i)
        EnsureMachineKey(JoinKeyPath(strKey, m_strModelsKey, m_strModelNumber + kModelKeySeparator + m_arrHardwares.GetAt(i)));
}

void CToolContext::WriteDefaults()
{
    // The entries hold references to the members, so the values written are those the members hold
    // when this runs.
    struct TextDefault {
        const char* pszName;
        const CString& strValue;
    };
    const TextDefault texts[] = {
        {kValueBacnetPort, m_strBacnetPort},
        {kValueIpAddress, m_strDefaultIpAddress},
        {kValueNetmask, m_strDefaultNetmask},
        {kValueGateway, m_strDefaultGateway},
        {kValueModbus, m_strDefaultModbusAddress},
        {kValuePort0, m_strDefaultPort0},
        {kValuePort1, m_strDefaultPort1},
        {kValueBaud0, m_strDefaultBaud0},
        {kValueBaud1, m_strDefaultBaud1},
        {kValueProto0, m_strDefaultProtocol0},
        {kValueProto1, m_strDefaultProtocol1},
        {kValueInputs, m_strInputCount},
        {kValueInputsDescription, m_strInputDescription},
        {kValueOutputsA, m_strAnalogOutputCount},
        {kValueOutputsADescription, m_strAnalogOutputDescription},
        {kValueOutputsD, m_strDigitalOutputCount},
        {kValueOutputsDDescription, m_strDigitalOutputDescription},
    };
    // A text of 272 characters or more is refused by the store, and that value is left unwritten
    // with nothing reported.
    for (const TextDefault& entry : texts)
        WriteMachineString(m_strDefaultsKey, entry.pszName, entry.strValue);

    struct NumberDefault {
        const char* pszName;
        int nValue;
    };
    const NumberDefault numbers[] = {
        {kValueModelRegister, m_nModelRegister},
        {kValueSerialNumberRegister, m_nSerialNumberRegister},
        {kValueFirmwareVersionRegister, m_nFirmwareVersionRegister},
        {kValueHardwareVersionRegister, m_nHardwareVersionRegister},
        {kValueInputsValueRegister, m_nInputValueRegister},
        {kValueInputsRangeRegister, m_nInputRangeRegister},
        {kValueInputsSwitchRegister, m_nInputSwitchRegister},
        {kValueInputsTypeRegister, m_nInputTypeRegister},  // -1: all 32 bits set
    };
    // Negative numbers keep their bit pattern through the cast.
    for (const NumberDefault& entry : numbers)
        WriteMachineDword(m_strDefaultsKey, entry.pszName, static_cast<std::uint32_t>(entry.nValue));
}

void CToolContext::DeleteRegistryTree()
{
    DeleteMachineKeyTree(m_strBaseKey);
}

void CToolContext::AddHelpRow(const CString& strRow)
{
    CStringArray arrFields;
    int nFields = SplitList(strRow, kListDelimiters, arrFields);
    if (nFields == 0)
        return;

    CString strGroup = arrFields.GetAt(0);
    CString strParent;
    // Group names match without regard to case; a row of any other group is dropped whole.
    if (strGroup.CompareNoCase(kGroupCom) == 0)
        strParent = m_strHelpsComKey;
    else if (strGroup.CompareNoCase(kGroupIp) == 0)
        strParent = m_strHelpsIpKey;
    else if (strGroup.CompareNoCase(kHelpGroupSynt) == 0)
        strParent = m_strHelpsSyntKey;
    else
        return;
    // A group with no second field has no key name to store under.
    if (nFields < 2)
        return;

    // Fields beyond the example are ignored.
    StoreRow(strParent, arrFields, 1, {kValueCommand, kValueDescription, kValueSyntax, kValueExample});
}

void CToolContext::AddOptionRow(const CString& strRow)
{
    CStringArray arrFields;
    int nFields = SplitList(strRow, kListDelimiters, arrFields);
    // At least three fields are needed: the key name, the option and one description.
    if (nFields <= 2)
        return;

    CString strKey;
    JoinKeyPath(strKey, m_strHelpsOptsKey, arrFields.GetAt(0));
    EnsureMachineKey(strKey);
    WriteMachineString(strKey, kValueOption, arrFields.GetAt(1));
    // Description fields go to keys below the option's key, numbered by field index.
    // "o,-v,Verbose,Logs too" writes "Verbose" under number 2 and "Logs too" under number 3.
    for (int nField = 3; nField <= nFields; ++nField) {
        CString strDescriptionKey;
        strDescriptionKey.Format(kOptionDescriptionKeyFormat, strKey.GetString(), nField - 1);
        EnsureMachineKey(strDescriptionKey);
        WriteMachineString(strDescriptionKey, kValueDescription, arrFields.GetAt(nField - 1));
    }
}

void CToolContext::AddBacnetObjectRow(const CString& strRow)
{
    CStringArray arrFields;
    // Only rows of exactly five fields are stored, as name, Type, Instance, Default and
    // Description; any other count is dropped.
    if (SplitList(strRow, kListDelimiters, arrFields) == 5)
        StoreRow(m_strBacnetKey, arrFields, 0, {kValueType, kValueInstance, kValueDefault, kValueDescription});
}

void CToolContext::AddModbusRegisterRow(const CString& strRow)
{
    // A description with commas of its own gives more fields; such a row is
    // not stored.
    CStringArray arrFields;
    if (SplitList(strRow, kListDelimiters, arrFields) == 3)
        StoreRow(m_strModbusRegistersKey, arrFields, 0, {kValueDefault, kValueDescription});
}

void CToolContext::AddModbusHelpRow(const CString& strRow)
{
    CStringArray arrFields;
    int nFields = SplitList(strRow, kListDelimiters, arrFields);
    // Two fields give a key with a Description, and four give a legend key with a value key below
    // it; other counts are ignored. For example, "Mode,1,1,Auto" stores Value "1" and Description
    // "Auto" under Mode\1.
    if (nFields == 2) {
        StoreRow(m_strModbusHelpKey, arrFields, 0, {kValueDescription});
    } else if (nFields == 4) {
        // The legend's own key first, then its value key below it.
        CString strKey;
        JoinKeyPath(strKey, m_strModbusHelpKey, arrFields.GetAt(0));
        EnsureMachineKey(strKey);
        StoreRow(strKey, arrFields, 1, {kValueValue, kValueDescription});
    }
}
