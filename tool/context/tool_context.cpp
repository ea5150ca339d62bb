/*
 * Fills the one global context at start-up, in this order: registry tree and tool identity, then
 * the default setting texts, the module's register map, WriteDefaults, and last the five built-in
 * tables. Register numbers here are the register listing's numbers less 40000, so 107 is the DHCP
 * row 40107 and 7485 is the first input value row 47485.
 */
#include "tool/context/tool_context.h"

#include <cstdlib>

#include "tool/constants/constants.h"
#include "tool/constants/context.h"
#include "tool/constants/tables.h"

namespace {

// The analog-output blocks start right after the digital-output block of the
// same kind, so their first registers follow from the digital-output count.
const int kDigitalOutputs = std::atoi(kDigitalOutputCount);
// With eight digital outputs, as the register listing has, this gives 7101 + 16 = 7117, 7229 + 8 =
// 7237, 7293 + 8 = 7301 and 7357 + 8 = 7365. atoi returns 0 for text that is not a number, which
// would start each analog block on its digital one.
const int kAnalogOutputValueStart = 7101 + 2 * kDigitalOutputs;
const int kAnalogOutputHardwareSwitchStart = 7229 + kDigitalOutputs;
const int kAnalogOutputRangeStart = 7293 + kDigitalOutputs;
const int kAnalogOutputSoftwareSwitchStart = 7357 + kDigitalOutputs;

}  // namespace

CToolContext g_toolContext;

void LoadToolConfiguration()
{
    CToolContext& context = g_toolContext;
    context.InitRegistryTree(kToolTitle, kToolName, kToolVersion, kModelNumber, kFirmwareList, kHardwareList);

    context.m_strDefaultIpAddress = kDefaultIpAddress;
    context.m_strDefaultNetmask = kDefaultNetmask;
    context.m_strDefaultGateway = kDefaultGateway;
    context.m_strDefaultModbusAddress = kDefaultModbusAddress;
    context.m_strDefaultPort0 = kDefaultPort0;
    context.m_strDefaultPort1 = kDefaultPort1;
    context.m_strDefaultBaud0 = kDefaultBaud0;
    context.m_strDefaultBaud1 = kDefaultBaud1;
    context.m_strDefaultProtocol0 = kDefaultProtocol0;
    context.m_strDefaultProtocol1 = kDefaultProtocol1;
    context.m_strBacnetPort = kBacnetPort;
    context.m_strInputCount = kInputCount;
    context.m_strInputDescription = kInputDescription;
    context.m_strAnalogOutputCount = kAnalogOutputCount;
    context.m_strAnalogOutputDescription = kAnalogOutputDescription;
    context.m_strDigitalOutputCount = kDigitalOutputCount;
    context.m_strDigitalOutputDescription = kDigitalOutputDescription;

    context.m_nModelRegister = 8;
    context.m_nSerialNumberRegister = 1;
    context.m_nSerialNumberCount = 4;
    context.m_nFirmwareVersionRegister = 5;
    context.m_nFirmwareVersionCount = 2;
    context.m_nHardwareVersionRegister = 9;
    // The DHCP flag plus twelve address octets: registers 107 to 119.
    context.m_nIpConfigRegister = 107;
    context.m_nIpConfigCount = 13;
    context.m_nModbusAddressRegister = 7;
    context.m_nBaudRate0Register = 13;
    context.m_nBaudRate1Register = 20;
    context.m_nModuleTimeRegister = 201;
    context.m_nModuleTimeCount = 7;
    context.m_nRebootRegister = 34;
    context.m_nRebootValue = 111;
    context.m_nProtocol0Register = 60;
    context.m_nProtocol1Register = 62;
    context.m_nInputRangeRegister = 7805;
    context.m_nInputTypeRegister = -1;  // no such register on this module
    context.m_nInputSwitchRegister = 7869;
    context.m_nInputValueRegister = 7485;
    context.m_nAnalogOutputRangeRegister = kAnalogOutputRangeStart;
    context.m_nAnalogOutputHardwareSwitchRegister = kAnalogOutputHardwareSwitchStart;
    context.m_nAnalogOutputSoftwareSwitchRegister = kAnalogOutputSoftwareSwitchStart;
    context.m_nAnalogOutputValueRegister = kAnalogOutputValueStart;
    context.m_nDigitalOutputRangeRegister = 7293;
    context.m_nDigitalOutputHardwareSwitchRegister = 7229;
    context.m_nDigitalOutputSoftwareSwitchRegister = 7357;
    context.m_nDigitalOutputValueRegister = 7101;

    // Runs after every default text and register number is set, and before any table row is added.
    context.WriteDefaults();

    // Each table feeds its own adder row by row in table order: 37, 7, 22, 57 and 4 rows.
    for (const CString& strRow : HelpRows)
        context.AddHelpRow(strRow);
    for (const CString& strRow : OptionRows)
        context.AddOptionRow(strRow);
    for (const CString& strRow : BacnetObjectRows)
        context.AddBacnetObjectRow(strRow);
    for (const CString& strRow : ModbusRegisterRows)
        context.AddModbusRegisterRow(strRow);
    for (const CString& strRow : ModbusHelpRows)
        context.AddModbusHelpRow(strRow);
}
