// The module's BACnet object table and Modbus register table, read back from
// the catalogue in the order of their key names.
#include "platform/console.h"
#include "tool/catalogue/catalogue.h"
#include "tool/constants/constants.h"
#include "tool/context/tool_context.h"

namespace {

// First column, "\t\t", the default, "\t", the description.
void PrintTableRow(const CString& strFirstColumn, const CString& strRowKey)
{
    ConsoleWriteLine(strFirstColumn + kColumnGap + ReadCatalogueValue(strRowKey, kValueDefault) + kColumnSeparator +
                     ReadCatalogueValue(strRowKey, kValueDescription));
}

}  // namespace

bool CToolContext::ShowBacnetObjects()
{
    ConsoleWriteLine();
    ConsoleWriteLine(kHeaderBacnetObjects);
    ForEachCatalogueRow(m_strBacnetKey, [](const CString& strRowKey, const CString&) {
        // Type and instance make one word, e.g. "AO1".
        PrintTableRow(ReadCatalogueValue(strRowKey, kValueType) + ReadCatalogueValue(strRowKey, kValueInstance),
                      strRowKey);
    });
    ConsoleWriteLine();
    return true;
}

bool CToolContext::ShowModbusRegisters()
{
    ConsoleWriteLine();
    ConsoleWriteLine(kHeaderModbusRegisters);
    // The register number prints as the key holds it.
    ForEachCatalogueRow(m_strModbusRegistersKey, [](const CString& strRowKey, const CString& strRegister) {
        PrintTableRow(strRegister, strRowKey);
    });
    ConsoleWriteLine();

    ForEachCatalogueRow(m_strModbusHelpKey, [](const CString& strLegendKey, const CString&) {
        ConsoleWriteLine(ReadCatalogueValue(strLegendKey, kValueDescription));
        ForEachCatalogueRow(strLegendKey, [](const CString& strValueKey, const CString&) {
            ConsoleWriteLine(ReadCatalogueValue(strValueKey, kValueValue) + kColumnGap +
                             ReadCatalogueValue(strValueKey, kValueDescription));
        });
        ConsoleWriteLine();
    });
    return true;
}
