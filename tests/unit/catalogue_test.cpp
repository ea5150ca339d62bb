// Splitting rows, building the catalogue and loading the table rows.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue_fixture.h"
#include "platform/key_store.h"
#include "tool/catalogue/catalogue.h"
#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

// Copies the array into a std::vector in the same order, so EXPECT_EQ can compare a whole list at
// once and print both sides when they differ.
std::vector<CString> ToVector(const CStringArray& arr)
{
    std::vector<CString> items;
    for (int i = 0; i < arr.GetSize(); ++i)
        items.push_back(arr.GetAt(i));
    return items;
}

// Reads the child key names of a machine key into a fresh array. The tests expect them in text
// order, not number order: under the Models key "74-10" comes before "74-9", and under Hardwares
// "10" comes before "9".
std::vector<CString> Subkeys(const CString& strKey)
{
    CStringArray arr;
    ListMachineSubkeys(strKey, arr);
    return ToVector(arr);
}

// ---- SplitList ----

struct SplitCase {
    // The name becomes the test's suffix. Each character of pszDelimiters is a separator on its
    // own, as the "a;b,c" case with ",;" shows.
    const char* pszName;
    const char* pszText;
    const char* pszDelimiters;
    std::vector<CString> expected;
};

// Holds no state of its own; each case's data reaches the test through GetParam.
class SplitListTest : public ::testing::TestWithParam<SplitCase> {};

// SplitList returns the size of the whole array after appending. Here the array starts empty, so
// that size equals the number of expected fields.
TEST_P(SplitListTest, AppendsTrimmedFieldsUpToTheFirstEmptyOne)
{
    const SplitCase& c = GetParam();
    CStringArray arr;
    EXPECT_EQ(SplitList(c.pszText, c.pszDelimiters, arr), static_cast<int>(c.expected.size()));
    EXPECT_EQ(ToVector(arr), c.expected);
}

// Empty stretches between separators are skipped: ",," and leading or trailing commas add nothing.
// A field that is only white space after trimming stops the split, so "a, ,b" gives just "a".
// Commas inside a description split it into more fields, which is why the legend-style row yields
// five fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitListTest,
    ::testing::Values(
        SplitCase{"BlanksAndDoubledComma", " a ,, b,c ", ",", {"a", "b", "c"}},
        SplitCase{"BlankFieldEndsTheSplit", "a, ,b", ",", {"a"}},
        SplitCase{"EmptyText", "", ",", {}},
        SplitCase{"CommasAlone", ",,,", ",", {}},
        SplitCase{"LeadingAndTrailingCommas", ",x,y,", ",", {"x", "y"}},
        SplitCase{"SixKindsOfWhiteSpace", "\t\n\v\f\r a b \r\f\v\n\t,c", ",", {"a b", "c"}},
        SplitCase{"AnyDelimiterCharacter", "a;b,c", ",;", {"a", "b", "c"}},
        SplitCase{"LegendRowWithCommasInDescription",
                  "40060,0,Protocol0 NOUSE = 0, BACNET_SLAVE = 1, BACNET_MASTER = 9", ",",
                  {"40060", "0", "Protocol0 NOUSE = 0", "BACNET_SLAVE = 1", "BACNET_MASTER = 9"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.pszName); });

// The return counts the entries already in the list: two held plus one appended gives 3.
TEST(SplitList, AppendsToAListThatHoldsEntries)
{
    CStringArray arr;
    arr.Add("one");
    arr.Add("two");
    EXPECT_EQ(SplitList("x", ",", arr), 3);
    EXPECT_EQ(ToVector(arr), (std::vector<CString>{"one", "two", "x"}));
}

// ---- the catalogue ----

class CatalogueTest : public CatalogueFixture {
protected:
    // Starts from the "<missing>" marker so that a value ReadMachineString does not fill stays
    // recognisable. Tests compare against the marker to show that a value was never written.
    CString Value(const CString& strKey, const char* pszName)
    {
        CString strValue = "<missing>";
        ReadMachineString(strKey, pszName, strValue);
        return strValue;
    }
};

TEST_F(CatalogueTest, IdentityKeysAndPresenceKeysAreBuilt)
{
    // The base key ends with the tool name, and each group key below is the base key plus a fixed
    // path.
    EXPECT_EQ(m_context.m_strBaseKey, "SOFTWARE\\KVL\\Services\\KVR_DX72R_NLW88_Tools");
    EXPECT_EQ(m_context.m_strHelpsOptsKey, m_context.m_strBaseKey + "\\Helps\\OPTS");
    EXPECT_EQ(m_context.m_strModbusRegistersKey, m_context.m_strBaseKey + "\\Modbus\\Registers");
    EXPECT_EQ(Value(m_context.m_strBaseKey, "Version"), "4");
    EXPECT_EQ(Value(m_context.m_strBaseKey, "Model"), "74");

    // The model's children pair the model number 74 with each hardware number from "9,10". Text
    // order lists "74-10" first.
    EXPECT_EQ(Subkeys(m_context.m_strModelsKey), (std::vector<CString>{"74-10", "74-9"}));
    EXPECT_EQ(Subkeys(m_context.m_strFirmwaresKey), (std::vector<CString>{"53.1", "60.3"}));
    EXPECT_EQ(Subkeys(m_context.m_strHardwaresKey), (std::vector<CString>{"10", "9"}));
    // The in-memory lists keep the order of their source list, so hardwares stay "9", "10", unlike
    // the sorted subkey listing above.
    EXPECT_EQ(ToVector(m_context.m_arrFirmwares), (std::vector<CString>{"53.1", "60.3"}));
    EXPECT_EQ(ToVector(m_context.m_arrHardwares), (std::vector<CString>{"9", "10"}));
    // Model keys are created empty: no Version value is written under them.
    EXPECT_EQ(Value(m_context.m_strModelsKey + "\\74-9", "Version"), "<missing>");

    // The base key has exactly these seven children after a build, and Helps has four group keys.
    EXPECT_EQ(Subkeys(m_context.m_strBaseKey),
              (std::vector<CString>{"BACnet", "Defaults", "Firmwares", "Hardwares", "Helps", "Modbus", "Models"}));
    EXPECT_EQ(Subkeys(m_context.m_strHelpsKey), (std::vector<CString>{"COM", "IP", "OPTS", "SYNT"}));
}

// The help row is left behind in the shared store. A second context that builds the tree again
// must drop key "99" but recreate the COM group key.
TEST_F(CatalogueTest, RebuildRemovesWhatAnEarlierRunLeft)
{
    m_context.AddHelpRow("COM,99,OLDCOMMAND,Gone after a restart");
    CToolContext next;
    next.InitRegistryTree(kToolTitle, kToolName, kToolVersion, kModelNumber, kFirmwareList, kHardwareList);
    EXPECT_FALSE(MachineKeyExists(next.m_strHelpsComKey + "\\99"));
    EXPECT_TRUE(MachineKeyExists(next.m_strHelpsComKey));
}

// Deletion stops at the tool's own base key; its parent "SOFTWARE\\KVL\\Services" is left in
// place.
TEST_F(CatalogueTest, DeleteRemovesOnlyTheToolsOwnKey)
{
    m_context.DeleteRegistryTree();
    EXPECT_FALSE(MachineKeyExists(m_context.m_strBaseKey));
    EXPECT_TRUE(MachineKeyExists("SOFTWARE\\KVL\\Services"));
}

TEST_F(CatalogueTest, DefaultsHoldTextsAndNumbers)
{
    // WriteDefaults stores whatever the members hold, so the test sets them by hand instead of
    // running the start-up load.
    m_context.m_strDefaultPort0 = kDefaultPort0;
    m_context.m_nInputTypeRegister = -1;
    m_context.m_nInputValueRegister = 7485;
    m_context.WriteDefaults();
    EXPECT_EQ(Value(m_context.m_strDefaultsKey, "Port0"), "BACnet/MSTP,19200,8,N,1");

    StoreKey hKey = nullptr;
    // StoreOpenKey returns 0 on success; the key handle must be closed with StoreCloseKey at the
    // end.
    ASSERT_EQ(StoreOpenKey(kStoreLocalMachine, m_context.m_strDefaultsKey, &hKey), 0);
    struct NumberCase {
        const char* pszName;
        std::uint32_t nExpected;
    };
    // An int of -1 is stored as the 32-bit number 0xFFFFFFFF.
    for (const NumberCase& c : {NumberCase{"Inputs Type Register", 0xFFFFFFFFu},
                                NumberCase{"Inputs Value Register", 7485u}}) {
        // The number is read back as four bytes in little-endian order. For example, 7485 is
        // 0x1D3D, so the bytes are 3D 1D 00 00.
        unsigned char data[4] = {};
        std::uint32_t nSize = sizeof data;
        std::uint32_t nKind = 0;
        ASSERT_EQ(StoreQueryValue(hKey, c.pszName, &nKind, data, &nSize), 0) << c.pszName;
        // The value must be stored as a number, not as text.
        EXPECT_EQ(nKind, kStoreValueNumber);
        // The top byte is widened to uint32 before shifting. Shifting 0xFF left by 24 as an int
        // would overflow into the sign bit, which happens for the 0xFFFFFFFF case.
        EXPECT_EQ(static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                      static_cast<std::uint32_t>(data[3]) << 24,
                  c.nExpected);
    }
    StoreCloseKey(hKey);
}

// ---- the row loaders ----

TEST_F(CatalogueTest, HelpRowsGoUnderTheirGroupWithAsManyValuesAsFields)
{
    // Fields are group, key, Command, Description, Syntax and Example. The group name matches in
    // any case, since "com" lands under COM. A seventh field is ignored.
    m_context.AddHelpRow("com,07A,COMSETBAUD0,Change module baud rate,<com_port> <baud_rate>,COM1 19200,extra");
    m_context.AddHelpRow("SYNT,01,SHOWMODBUSREGISTERS,Show module Modbus registers");
    // A row with only group and key still creates the key, but no values under it. The row with
    // the unknown group XYZ and the empty row store nothing.
    m_context.AddHelpRow("IP,05");
    m_context.AddHelpRow("XYZ,01,NOTHING,Not stored");
    m_context.AddHelpRow("");

    CString strKey = m_context.m_strHelpsComKey + "\\07A";
    EXPECT_EQ(Value(strKey, "Command"), "COMSETBAUD0");
    EXPECT_EQ(Value(strKey, "Description"), "Change module baud rate");
    EXPECT_EQ(Value(strKey, "Syntax"), "<com_port> <baud_rate>");
    EXPECT_EQ(Value(strKey, "Example"), "COM1 19200");

    CString strSynt = m_context.m_strHelpsSyntKey + "\\01";
    EXPECT_EQ(Value(strSynt, "Description"), "Show module Modbus registers");
    // A four-field row stops at Description, so Syntax is never written.
    EXPECT_EQ(Value(strSynt, "Syntax"), "<missing>");

    EXPECT_TRUE(MachineKeyExists(m_context.m_strHelpsIpKey + "\\05"));
    EXPECT_EQ(Value(m_context.m_strHelpsIpKey + "\\05", "Command"), "<missing>");
    // Still four groups, which proves that the unknown group XYZ did not create a key.
    EXPECT_EQ(CountMachineSubkeys(m_context.m_strHelpsKey), 4u);
    EXPECT_EQ(CountMachineSubkeys(m_context.m_strHelpsSyntKey), 1u);
}

TEST_F(CatalogueTest, SecondHelpRowWithTheSameKeyReplacesOnlyWhatItCarries)
{
    // Rewriting the same key overwrites only the values the new row carries. Syntax and Example
    // from the first row survive.
    m_context.AddHelpRow("COM,03,FIRST,First description,<a>,ex");
    m_context.AddHelpRow("COM,03,SECOND,Second description");
    CString strKey = m_context.m_strHelpsComKey + "\\03";
    EXPECT_EQ(Value(strKey, "Command"), "SECOND");
    EXPECT_EQ(Value(strKey, "Description"), "Second description");
    EXPECT_EQ(Value(strKey, "Syntax"), "<a>");
    EXPECT_EQ(Value(strKey, "Example"), "ex");
}

TEST_F(CatalogueTest, OptionDescriptionsGetNumberedSubkeys)
{
    // Fields are key, option name, then descriptions. Each description goes under a subkey named
    // by its field position as two digits: the first at "02", the second at "03".
    m_context.AddOptionRow("04A,input_type,NO=Dry Contact Normally Open,NC=Dry Contact Normally Closed");
    m_context.AddOptionRow("05,two_fields");
    m_context.AddOptionRow("06,many,d1,d2,d3,d4,d5,d6,d7,d8,d9");

    CString strKey = m_context.m_strHelpsOptsKey + "\\04A";
    EXPECT_EQ(Value(strKey, "Option"), "input_type");
    EXPECT_EQ(Subkeys(strKey), (std::vector<CString>{"02", "03"}));
    EXPECT_EQ(Value(strKey + "\\02", "Description"), "NO=Dry Contact Normally Open");
    EXPECT_EQ(Value(strKey + "\\03", "Description"), "NC=Dry Contact Normally Closed");

    // A row with no description creates no key at all. Nine descriptions run from "02" to "10", so
    // d9 sits under "10".
    EXPECT_FALSE(MachineKeyExists(m_context.m_strHelpsOptsKey + "\\05"));
    EXPECT_EQ(Value(m_context.m_strHelpsOptsKey + "\\06\\10", "Description"), "d9");
}

struct LoaderCase {
    const char* pszName;
    // A pointer to a CToolContext member function, so one test can drive all three loaders.
    void (CToolContext::*loader)(const CString&);
    const char* pszRow;
    bool bStored;
};

// Inherits CatalogueTest for the fresh store built by the fixture.
class RowLoaderTest : public CatalogueTest, public ::testing::WithParamInterface<LoaderCase> {};

// Each loader stores a row only when its field count fits; its key is the
// first field of the row.
TEST_P(RowLoaderTest, StoresOnlyRowsWithFittingFieldCounts)
{
    const LoaderCase& c = GetParam();
    (m_context.*c.loader)(c.pszRow);
    // Splits the row the same way the loaders do, to find the key name each loader would use.
    CStringArray arrFields;
    SplitList(c.pszRow, ",", arrFields);
    // Looks under all three possible parents, so a case needs no parent of its own. The row counts
    // as stored if its first field exists as a child of any of them.
    const CString* parents[] = {&m_context.m_strBacnetKey, &m_context.m_strModbusRegistersKey,
                                &m_context.m_strModbusHelpKey};
    bool bFound = false;
    for (const CString* pParent : parents)
        bFound = bFound || MachineKeyExists(*pParent + "\\" + arrFields.GetAt(0));
    EXPECT_EQ(bFound, c.bStored);
}

// BACnet rows are stored only with exactly five fields and register rows only with exactly three.
// Legend rows are stored with two fields (a title) or four (a value). The register row with commas
// in its description splits into five fields and is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowLoaderTest,
    ::testing::Values(
        LoaderCase{"BacnetFiveFields", &CToolContext::AddBacnetObjectRow, "AO01,AO,1,0,Analog Output 1 Value", true},
        LoaderCase{"BacnetFourFields", &CToolContext::AddBacnetObjectRow, "AO02,AO,2,0", false},
        LoaderCase{"BacnetSixFields", &CToolContext::AddBacnetObjectRow, "AO03,AO,3,0,a,b", false},
        LoaderCase{"RegisterThreeFields", &CToolContext::AddModbusRegisterRow, "40007,2,Modbus address", true},
        LoaderCase{"RegisterWithCommas", &CToolContext::AddModbusRegisterRow,
                   "40060,0,Protocol0 NOUSE = 0, BACNET_SLAVE = 1, BACNET_MASTER = 9", false},
        LoaderCase{"RegisterTwoFields", &CToolContext::AddModbusRegisterRow, "40013,1", false},
        LoaderCase{"LegendTitle", &CToolContext::AddModbusHelpRow, "05,Output Hardware Switch Register Values", true},
        LoaderCase{"LegendValue", &CToolContext::AddModbusHelpRow, "06,00,0,Off", true},
        LoaderCase{"LegendThreeFields", &CToolContext::AddModbusHelpRow, "07,00,0", false},
        LoaderCase{"LegendFiveFields", &CToolContext::AddModbusHelpRow, "08,00,0,Off,x", false}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.pszName); });

TEST_F(CatalogueTest, ObjectAndRegisterValuesAreStored)
{
    // BACnet fields after the key map to Type, Instance, Default and Description; register fields
    // map to Default and Description.
    m_context.AddBacnetObjectRow("BO08,BO,8,0,Binary Output 8 Value");
    m_context.AddModbusRegisterRow("40121,502,Modbus/TCP Port");
    CString strObject = m_context.m_strBacnetKey + "\\BO08";
    EXPECT_EQ(Value(strObject, "Type"), "BO");
    EXPECT_EQ(Value(strObject, "Instance"), "8");
    EXPECT_EQ(Value(strObject, "Default"), "0");
    EXPECT_EQ(Value(strObject, "Description"), "Binary Output 8 Value");
    CString strRegister = m_context.m_strModbusRegistersKey + "\\40121";
    EXPECT_EQ(Value(strRegister, "Default"), "502");
    EXPECT_EQ(Value(strRegister, "Description"), "Modbus/TCP Port");
}

// A value row creates its group key and a value subkey. The group's own Description comes only
// from a two-field title row, so here it stays missing.
TEST_F(CatalogueTest, LegendValueWithoutTitleRowLeavesTheTitleMissing)
{
    m_context.AddModbusHelpRow("06,01,1,Auto");
    CString strLegend = m_context.m_strModbusHelpKey + "\\06";
    EXPECT_EQ(Value(strLegend, "Description"), "<missing>");
    EXPECT_EQ(Value(strLegend + "\\01", "Value"), "1");
    EXPECT_EQ(Value(strLegend + "\\01", "Description"), "Auto");
}

// ---- the built-in tables ----

TEST(BuiltInTables, HaveTheirRowCountsAndFamilyRows)
{
    // HelpRows (37) matches the sum of the three help group counts after the load: 2 + 17 + 18.
    EXPECT_EQ(HelpRows.size(), 37u);
    EXPECT_EQ(OptionRows.size(), 7u);
    ASSERT_EQ(BacnetObjectRows.size(), 22u);
    ASSERT_EQ(ModbusRegisterRows.size(), 57u);
    EXPECT_EQ(ModbusHelpRows.size(), 4u);

    EXPECT_EQ(BacnetObjectRows[0], "AO01,AO,1,0,Analog Output 1 Value");
    EXPECT_EQ(BacnetObjectRows[6], "DI01,DI,1,0,Binary Input 1 Value");
    EXPECT_EQ(BacnetObjectRows[21], "BO08,BO,8,0,Binary Output 8 Value");
    EXPECT_EQ(ModbusRegisterRows[21], "47101,0,Digital Output Value 1 - (2 Registers HI/LO)");
    EXPECT_EQ(ModbusRegisterRows[29], "47117,0,Analog Output Value 1 - (2 Registers HI/LO)");
    EXPECT_EQ(ModbusRegisterRows[35], "47229,1,Digital Output 1 Hardware Switch - Auto");
    EXPECT_EQ(ModbusRegisterRows[43], "47237,1,Analog Output 1 Hardware Switch - Auto");
    EXPECT_EQ(ModbusRegisterRows[49], "47485,0,Input 1 Value (2 Registers HI/LO)");
    EXPECT_EQ(ModbusRegisterRows[56], "47499,0,Input 8 Value (2 Registers HI/LO)");

    // These are the register numbers in table order. All have five digits, so Left(6) takes the
    // number and its comma. For example, row 49 must begin with "47485,".
    const int registers[] = {40007, 40013, 40020, 40047, 40048, 40060, 40062, 40107, 40108, 40109, 40110, 40111,
                             40112, 40113, 40114, 40115, 40116, 40117, 40118, 40119, 40121, 47101, 47103, 47105,
                             47107, 47109, 47111, 47113, 47115, 47117, 47119, 47121, 47123, 47125, 47127, 47229,
                             47230, 47231, 47232, 47233, 47234, 47235, 47236, 47237, 47238, 47239, 47240, 47241,
                             47242, 47485, 47487, 47489, 47491, 47493, 47495, 47497, 47499};
    for (size_t i = 0; i < ModbusRegisterRows.size(); ++i) {
        CString strExpected;
        strExpected.Format("%d,", registers[i]);
        EXPECT_EQ(ModbusRegisterRows[i].Left(6), strExpected) << i;
    }
}

// ---- the start-up load ----

struct SIntMember {
    const char* pszName;
    int CToolContext::*pMember;
    // Where a register appears in the table, the loaded number is its table number less 40000. For
    // example, Inputs Value 47485 loads as 7485, and Modbus address 40007 loads as 7.
    int nLoaded;
};

// Every integer member with its value after the load; the four analog-output
// starts follow the digital-output blocks of eight outputs.
const SIntMember kIntMembers[] = {
    {"ModelRegister", &CToolContext::m_nModelRegister, 8},
    {"SerialNumberRegister", &CToolContext::m_nSerialNumberRegister, 1},
    {"SerialNumberCount", &CToolContext::m_nSerialNumberCount, 4},
    {"FirmwareVersionRegister", &CToolContext::m_nFirmwareVersionRegister, 5},
    {"FirmwareVersionCount", &CToolContext::m_nFirmwareVersionCount, 2},
    {"HardwareVersionRegister", &CToolContext::m_nHardwareVersionRegister, 9},
    {"IpConfigRegister", &CToolContext::m_nIpConfigRegister, 107},
    {"IpConfigCount", &CToolContext::m_nIpConfigCount, 13},
    {"ModbusAddressRegister", &CToolContext::m_nModbusAddressRegister, 7},
    {"BaudRate0Register", &CToolContext::m_nBaudRate0Register, 13},
    {"BaudRate1Register", &CToolContext::m_nBaudRate1Register, 20},
    {"ModuleTimeRegister", &CToolContext::m_nModuleTimeRegister, 201},
    {"ModuleTimeCount", &CToolContext::m_nModuleTimeCount, 7},
    {"RebootRegister", &CToolContext::m_nRebootRegister, 34},
    {"RebootValue", &CToolContext::m_nRebootValue, 111},
    {"Protocol0Register", &CToolContext::m_nProtocol0Register, 60},
    {"Protocol1Register", &CToolContext::m_nProtocol1Register, 62},
    {"InputRangeRegister", &CToolContext::m_nInputRangeRegister, 7805},
    {"InputTypeRegister", &CToolContext::m_nInputTypeRegister, -1},
    {"InputSwitchRegister", &CToolContext::m_nInputSwitchRegister, 7869},
    {"InputValueRegister", &CToolContext::m_nInputValueRegister, 7485},
    {"AnalogOutputRangeRegister", &CToolContext::m_nAnalogOutputRangeRegister, 7301},
    {"AnalogOutputHardwareSwitchRegister", &CToolContext::m_nAnalogOutputHardwareSwitchRegister, 7237},
    {"AnalogOutputSoftwareSwitchRegister", &CToolContext::m_nAnalogOutputSoftwareSwitchRegister, 7365},
    {"AnalogOutputValueRegister", &CToolContext::m_nAnalogOutputValueRegister, 7117},
    {"DigitalOutputRangeRegister", &CToolContext::m_nDigitalOutputRangeRegister, 7293},
    {"DigitalOutputHardwareSwitchRegister", &CToolContext::m_nDigitalOutputHardwareSwitchRegister, 7229},
    {"DigitalOutputSoftwareSwitchRegister", &CToolContext::m_nDigitalOutputSoftwareSwitchRegister, 7357},
    {"DigitalOutputValueRegister", &CToolContext::m_nDigitalOutputValueRegister, 7101},
};

// The Defaults values in the order written, each with the member it comes from.
struct STextDefault {
    const char* pszName;
    // A pointer to the CString member, so the same table checks the member and the stored Defaults
    // value.
    CString CToolContext::*pMember;
    const char* pszLoaded;
};

const STextDefault kTextDefaults[] = {
    {"BACnet Port", &CToolContext::m_strBacnetPort, "47808"},
    {"IP Address", &CToolContext::m_strDefaultIpAddress, "169.254.254.1"},
    {"Netmask", &CToolContext::m_strDefaultNetmask, "255.255.0.0"},
    {"Gateway", &CToolContext::m_strDefaultGateway, "169.254.254.254"},
    {"Modbus", &CToolContext::m_strDefaultModbusAddress, "2"},
    {"Port0", &CToolContext::m_strDefaultPort0, "BACnet/MSTP,19200,8,N,1"},
    {"Port1", &CToolContext::m_strDefaultPort1, "Modbus/RTU,19200,8,N,1"},
    {"Baud0", &CToolContext::m_strDefaultBaud0, "19200"},
    {"Baud1", &CToolContext::m_strDefaultBaud1, "19200"},
    {"Proto0", &CToolContext::m_strDefaultProtocol0, "MSTP"},
    {"Proto1", &CToolContext::m_strDefaultProtocol1, "MB"},
    {"Inputs", &CToolContext::m_strInputCount, "8"},
    {"Inputs Description", &CToolContext::m_strInputDescription, "Dry Contact Normally Open"},
    {"OutputsA", &CToolContext::m_strAnalogOutputCount, "6"},
    {"OutputsA Description", &CToolContext::m_strAnalogOutputDescription, "0-10VDC"},
    {"OutputsD", &CToolContext::m_strDigitalOutputCount, "8"},
    {"OutputsD Description", &CToolContext::m_strDigitalOutputDescription, "Dry Contact Normally Open"},
};

struct SNumberDefault {
    const char* pszName;
    // These are expected back as four-byte numbers. Inputs Type Register loads as -1 and so reads
    // as 0xFFFFFFFF.
    std::uint32_t nLoaded;
};

const SNumberDefault kNumberDefaults[] = {
    {"Model Register", 8u},          {"Serial Number Register", 1u},  {"Firmware Version Register", 5u},
    {"Hardware Version Register", 9u}, {"Inputs Value Register", 7485u}, {"Inputs Range Register", 7805u},
    {"Inputs Switch Register", 7869u}, {"Inputs Type Register", 0xFFFFFFFFu},
};

// A context that has not been loaded holds zeros, empty strings and empty lists; the load is what
// fills them.
TEST(StartUpLoadTest, AContextStartsEmpty)
{
    CToolContext context;
    for (const SIntMember& m : kIntMembers)
        EXPECT_EQ(context.*m.pMember, 0) << m.pszName;
    for (const STextDefault& d : kTextDefaults)
        EXPECT_TRUE((context.*d.pMember).IsEmpty()) << d.pszName;
    EXPECT_TRUE(context.m_strBaseKey.IsEmpty());
    EXPECT_TRUE(context.m_strToolTitle.IsEmpty());
    EXPECT_EQ(context.m_arrFirmwares.GetSize(), 0);
}

TEST(StartUpLoadTest, FillsEveryMemberTheDefaultsAndTheTables)
{
    // Clears the store first so that keys left by earlier tests cannot inflate the counts, then
    // loads into the global g_toolContext.
    ResetKeyStore();
    LoadToolConfiguration();
    const CToolContext& context = g_toolContext;

    for (const SIntMember& m : kIntMembers)
        EXPECT_EQ(context.*m.pMember, m.nLoaded) << m.pszName;
    EXPECT_EQ(context.m_strToolTitle, "KVL DX72R NLW88 Tools");
    EXPECT_EQ(context.m_strToolName, "KVR_DX72R_NLW88_Tools");
    EXPECT_EQ(context.m_strVersion, "4");
    EXPECT_EQ(context.m_strModelNumber, "74");
    EXPECT_EQ(context.m_strFirmwareList, "53.1,60.3");
    EXPECT_EQ(context.m_strHardwareList, "9,10");

    StoreKey hKey = nullptr;
    ASSERT_EQ(StoreOpenKey(kStoreLocalMachine, context.m_strDefaultsKey, &hKey), 0);
    for (const STextDefault& d : kTextDefaults) {
        EXPECT_EQ(context.*d.pMember, d.pszLoaded) << d.pszName;
        // The zeroed 64-byte buffer keeps a terminator after the longest default, "Dry Contact
        // Normally Open", so EXPECT_STREQ can compare it.
        char text[64] = {};
        std::uint32_t nSize = sizeof text;
        std::uint32_t nKind = 0;
        ASSERT_EQ(StoreQueryValue(hKey, d.pszName, &nKind, reinterpret_cast<unsigned char*>(text), &nSize), 0)
            << d.pszName;
        EXPECT_EQ(nKind, kStoreValueText) << d.pszName;
        EXPECT_STREQ(text, d.pszLoaded) << d.pszName;
    }
    for (const SNumberDefault& d : kNumberDefaults) {
        unsigned char data[4] = {};
        std::uint32_t nSize = sizeof data;
        std::uint32_t nKind = 0;
        ASSERT_EQ(StoreQueryValue(hKey, d.pszName, &nKind, data, &nSize), 0) << d.pszName;
        EXPECT_EQ(nKind, kStoreValueNumber) << d.pszName;
        // Each number must be exactly four bytes, matching the 32-bit read below.
        EXPECT_EQ(nSize, 4u) << d.pszName;
        EXPECT_EQ(static_cast<std::uint32_t>(data[0] | data[1] << 8 | data[2] << 16) |
                      static_cast<std::uint32_t>(data[3]) << 24,
                  d.nLoaded)
            << d.pszName;
    }
    StoreCloseKey(hKey);

    // Every built-in row that its loader accepts is in the catalogue: the two
    // register rows with commas in their descriptions are not.
    const struct {
        // References bind to the context's own key strings, so the table reads them without
        // copying.
        const CString& strKey;
        std::uint32_t nRows;
    } tables[] = {
        {context.m_strHelpsSyntKey, 2u}, {context.m_strHelpsComKey, 17u},        {context.m_strHelpsIpKey, 18u},
        {context.m_strHelpsOptsKey, 7u}, {context.m_strBacnetKey, 22u},          {context.m_strModbusRegistersKey, 55u},
        {context.m_strModbusHelpKey, 1u},
    };
    for (const auto& t : tables)
        EXPECT_EQ(CountMachineSubkeys(t.strKey), t.nRows) << t.strKey.GetString();

    // Removes the tree and resets the store, so later tests in this file do not see this load.
    g_toolContext.DeleteRegistryTree();
    ResetKeyStore();
}

// The listing is sorted by name, not by insertion order. The six AO objects come first, then the
// eight BO objects at positions 6 to 13, then DI01 at 14, although DI rows come before BO rows in
// the table.
TEST_F(CatalogueTest, BuiltInRowsListByKeyName)
{
    for (const CString& strRow : BacnetObjectRows)
        m_context.AddBacnetObjectRow(strRow);
    for (const CString& strRow : ModbusRegisterRows)
        m_context.AddModbusRegisterRow(strRow);
    std::vector<CString> objects = Subkeys(m_context.m_strBacnetKey);
    ASSERT_EQ(objects.size(), 22u);
    EXPECT_EQ(objects[5], "AO06");
    EXPECT_EQ(objects[6], "BO01");
    EXPECT_EQ(objects[14], "DI01");
    EXPECT_EQ(CountMachineSubkeys(m_context.m_strModbusRegistersKey), 55u);
    // Both comma-bearing register rows are absent, which accounts for 57 − 2 = 55.
    EXPECT_FALSE(MachineKeyExists(m_context.m_strModbusRegistersKey + "\\40060"));
    EXPECT_FALSE(MachineKeyExists(m_context.m_strModbusRegistersKey + "\\40062"));
}

}  // namespace
