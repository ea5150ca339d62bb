// The module's BACnet object table and Modbus register table, read back from
// the catalogue in the order of their key names.
#include "platform/console.h"
#include "tool/catalogue.h"
#include "tool/constants.h"
#include "tool/store_functions.h"
#include "tool/tool_context.h"

namespace {

// first column, "\t\t", the default, "\t", the description.
void PrintTableRow(const CString& strFirstColumn, const CString& strRowKey)
{
    ConsoleWriteLine(strFirstColumn + kColumnGap + ReadCatalogueValue(strRowKey, kValueDefault) + kColumnSeparator +
                     ReadCatalogueValue(strRowKey, kValueDescription));
}

}  // namespace

// Prints the header, then one row per subkey of the BACnet key in the order ListMachineSubkeys
// returns them, then an empty line. It always returns true, even when there are no objects.
bool CToolContext::ShowBacnetObjects()
{
    ConsoleWriteLine();
    ConsoleWriteLine(kHeaderBacnetObjects);
    CStringArray arrObjects;
    ListMachineSubkeys(m_strBacnetKey, arrObjects);
    CString strRowKey;
    for (int i = 0; i < arrObjects.GetSize(); ++i) {
        // strRowKey is filled with this object's full key path. Both the first-column word and the
        // row's default and description are read from that path.
        JoinKeyPath(strRowKey, m_strBacnetKey, arrObjects.GetAt(i));
        // Type and instance make one word, e.g. "AO1".
        PrintTableRow(ReadCatalogueValue(strRowKey, kValueType) + ReadCatalogueValue(strRowKey, kValueInstance),
                      strRowKey);
    }
    ConsoleWriteLine();
    return true;
}

// Prints two parts. First comes the register table, where each subkey name is itself the printed
// first column. Then comes each help legend: its description, one "value gap description" line per
// value subkey, and an empty line. It always returns true.
bool CToolContext::ShowModbusRegisters()
{
    ConsoleWriteLine();
    ConsoleWriteLine(kHeaderModbusRegisters);
    CStringArray arrRegisters;
    ListMachineSubkeys(m_strModbusRegistersKey, arrRegisters);
    CString strRowKey;
    for (int i = 0; i < arrRegisters.GetSize(); ++i)
        PrintTableRow(arrRegisters.GetAt(i), JoinKeyPath(strRowKey, m_strModbusRegistersKey, arrRegisters.GetAt(i)));
    ConsoleWriteLine();

    CStringArray arrLegends;
    ListMachineSubkeys(m_strModbusHelpKey, arrLegends);
    CString strLegendKey;
    for (int i = 0; i < arrLegends.GetSize(); ++i) {
        JoinKeyPath(strLegendKey, m_strModbusHelpKey, arrLegends.GetAt(i));
        ConsoleWriteLine(ReadCatalogueValue(strLegendKey, kValueDescription));
        CStringArray arrValues;
        // A legend's values are its own subkeys, a second level below m_strModbusHelpKey.
        ListMachineSubkeys(strLegendKey, arrValues);
        CString strValueKey;
        for (int j = 0; j < arrValues.GetSize(); ++j) {
            JoinKeyPath(strValueKey, strLegendKey, arrValues.GetAt(j));
            ConsoleWriteLine(ReadCatalogueValue(strValueKey, kValueValue) + kColumnGap +
                             ReadCatalogueValue(strValueKey, kValueDescription));
        }
        ConsoleWriteLine();
    }
    return true;
}
