// The usage text and the help of the two command groups. Apart from a few
// headings every word comes from the catalogue, so rows print in the order
// of their key names.
#include "platform/console.h"
#include "tool/catalogue/catalogue.h"
#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

// "\t", the command, and " " with the syntax when there is one.
void PrintCommandLine(const CString& strRowKey)
{
    CString strLine = kRowIndent + ReadCatalogueValue(strRowKey, kValueCommand);
    CString strSyntax = ReadCatalogueValue(strRowKey, kValueSyntax);
    if (!strSyntax.IsEmpty())
        strLine += kWordSeparator + strSyntax;
    ConsoleWriteLine(strLine);
}

// Picks the help key of a command group; false for a word that names none.
bool SelectGroupKey(const CToolContext& context, const CString& strGroup, CString& strKey)
{
    if (strGroup.CompareNoCase(kGroupCom) == 0)
        strKey = context.m_strHelpsComKey;
    else if (strGroup.CompareNoCase(kGroupIp) == 0)
        strKey = context.m_strHelpsIpKey;
    else
        return false;
    return true;
}

}  // namespace

bool CToolContext::PrintUsage()
{
    ConsoleWriteLine();
    ConsoleWriteLine(m_strToolTitle + kUsageVersionPrefix + m_strVersion);
    ConsoleWriteLine(kUsageSupportLine);
    ConsoleWriteLine();
    ConsoleWriteLine(kUsageSyntaxPrefix + m_strToolName + kUsageSyntaxSuffix);
    ConsoleWriteLine();
    ForEachCatalogueRow(m_strHelpsSyntKey, [](const CString& strRowKey, const CString&) {
        PrintCommandLine(strRowKey);
    });
    ConsoleWriteLine();

    PrintCommandList(kGroupCom, false);
    PrintCommandList(kGroupIp, false);
    PrintOptions();
    return true;
}

bool CToolContext::ShowHelp(const CString& strGroup)
{
    CString strKey;
    if (!SelectGroupKey(*this, strGroup, strKey))
        return false;
    PrintCommandList(strGroup, true);
    PrintOptions();
    PrintExamples(strGroup);
    return true;
}

bool CToolContext::PrintCommandList(const CString& strGroup, bool bWithDescriptions)
{
    CString strKey;
    if (!SelectGroupKey(*this, strGroup, strKey))
        return false;
    // A group without rows shows neither its heading nor its closing line.
    if (CountMachineSubkeys(strKey) == 0)
        return true;

    ConsoleWriteLine(strGroup.CompareNoCase(kGroupCom) == 0 ? kHeadingSerialCommands : kHeadingIpCommands);
    ForEachCatalogueRow(strKey, [bWithDescriptions](const CString& strRowKey, const CString&) {
        PrintCommandLine(strRowKey);
        if (bWithDescriptions)
            ConsoleWriteLine(kDescriptionIndent + ReadCatalogueValue(strRowKey, kValueDescription));
    });
    ConsoleWriteLine();
    return true;
}

bool CToolContext::PrintOptions()
{
    ConsoleWriteLine(kHeadingOptions);
    ForEachCatalogueRow(m_strHelpsOptsKey, [](const CString& strOptionKey, const CString&) {
        ConsoleWriteLine(kOptionOpen + ReadCatalogueValue(strOptionKey, kValueOption) + kOptionClose);
        ForEachCatalogueRow(strOptionKey, [](const CString& strDescriptionKey, const CString&) {
            ConsoleWriteLine(kDescriptionIndent + ReadCatalogueValue(strDescriptionKey, kValueDescription));
        });
    });
    ConsoleWriteLine();
    return true;
}

bool CToolContext::PrintExamples(const CString& strGroup)
{
    CString strKey;
    if (!SelectGroupKey(*this, strGroup, strKey))
        return false;
    ConsoleWriteLine(kHeadingExamples);
    ForEachCatalogueRow(strKey, [](const CString& strRowKey, const CString&) {
        CString strExample = ReadCatalogueValue(strRowKey, kValueExample);
        if (!strExample.IsEmpty())
            ConsoleWriteLine(kRowIndent + ReadCatalogueValue(strRowKey, kValueCommand) + kWordSeparator + strExample);
    });
    ConsoleWriteLine();
    return true;
}
