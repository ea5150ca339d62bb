/*
 * Maps a command keyword to a CToolContext handler through a fixed table, searched top to bottom
 * with a case-insensitive compare. Each row's handler is a captureless lambda that adapts one
 * shared signature (context plus the full argument list) to the method it calls, and fixes that
 * method's extra arguments. For example, the three COM listing words differ only in the mode 0, 1
 * or 2 passed to ComListPorts, and each get-version and get-config pair differs only in the
 * bVersionOnly flag. The caller learns both whether a keyword matched and what the handler
 * returned, so it can tell an unknown word from a failed command.
 */
#include "tool/entry/dispatch.h"

#include "tool/constants/constants.h"
#include "tool/context/tool_context.h"

namespace {

using Handler = bool (*)(CToolContext& context, CStringArray& arrArguments);

// One table row: the keyword text compared against the command word, and the adapter that runs its
// method.
struct KeywordEntry {
    const char* pszKeyword;
    Handler handler;
};

// Compared in this order; the first equal keyword wins.
const KeywordEntry kKeywordTable[] = {
    {kKeywordShowModbusRegisters, [](CToolContext& c, CStringArray&) { return c.ShowModbusRegisters(); }},
    {kKeywordShowBacnetObjects, [](CToolContext& c, CStringArray&) { return c.ShowBacnetObjects(); }},
    {kKeywordComHelp, [](CToolContext& c, CStringArray&) { return c.ShowHelp(kGroupCom); }},
    {kKeywordComPorts, [](CToolContext& c, CStringArray&) { return c.ComListPorts(0); }},
    {kKeywordComScan, [](CToolContext& c, CStringArray&) { return c.ComListPorts(1); }},
    {kKeywordComScanAll, [](CToolContext& c, CStringArray&) { return c.ComListPorts(2); }},
    {kKeywordComGetVersion, [](CToolContext& c, CStringArray& a) { return c.ComGetConfig(a, true); }},
    {kKeywordComGetConfig, [](CToolContext& c, CStringArray& a) { return c.ComGetConfig(a, false); }},
    {kKeywordComSetIp, [](CToolContext& c, CStringArray& a) { return c.ComSetIp(a); }},
    {kKeywordComSetModbus, [](CToolContext& c, CStringArray& a) { return c.ComSetModbus(a); }},
    {kKeywordComSetBaud0, [](CToolContext& c, CStringArray& a) { return c.ComSetBaud0(a); }},
    {kKeywordComSetBaud1, [](CToolContext& c, CStringArray& a) { return c.ComSetBaud1(a); }},
    {kKeywordComSetInput, [](CToolContext& c, CStringArray& a) { return c.ComSetInput(a); }},
    {kKeywordComSet485Port0, [](CToolContext& c, CStringArray& a) { return c.ComSet485Port0(a); }},
    {kKeywordComSetReboot, [](CToolContext& c, CStringArray& a) { return c.ComSetReboot(a); }},
    {kKeywordComSetBuzzer, [](CToolContext& c, CStringArray& a) { return c.ComSetBuzzer(a); }},
    {kKeywordIpHelp, [](CToolContext& c, CStringArray&) { return c.ShowHelp(kGroupIp); }},
    {kKeywordIpIps, [](CToolContext& c, CStringArray&) { return c.IpListAddresses(false); }},
    {kKeywordIpScan, [](CToolContext& c, CStringArray&) { return c.IpListAddresses(true); }},
    {kKeywordIpGetVersion, [](CToolContext& c, CStringArray& a) { return c.IpGetConfig(a, true); }},
    {kKeywordIpGetConfig, [](CToolContext& c, CStringArray& a) { return c.IpGetConfig(a, false); }},
    {kKeywordIpSetIp, [](CToolContext& c, CStringArray& a) { return c.IpSetIp(a); }},
    {kKeywordIpSetModbus, [](CToolContext& c, CStringArray& a) { return c.IpSetModbus(a); }},
    {kKeywordIpSetBaud0, [](CToolContext& c, CStringArray& a) { return c.IpSetBaud0(a); }},
    {kKeywordIpSetBaud1, [](CToolContext& c, CStringArray& a) { return c.IpSetBaud1(a); }},
    {kKeywordIpSetInput, [](CToolContext& c, CStringArray& a) { return c.IpSetInput(a); }},
    {kKeywordIpSet485Port0, [](CToolContext& c, CStringArray& a) { return c.IpSet485Port0(a); }},
    {kKeywordIpSetReboot, [](CToolContext& c, CStringArray& a) { return c.IpSetReboot(a); }},
    {kKeywordIpSetBuzzer, [](CToolContext& c, CStringArray& a) { return c.IpSetBuzzer(a); }},
    {kKeywordIpSetTime, [](CToolContext& c, CStringArray& a) { return c.IpSetTime(a); }},
};

}  // namespace

// A linear scan over the table. bMatched is set before the handler runs, so it stays true even
// when the handler itself returns false.
bool DispatchCommand(CToolContext& context, const CString& strKeyword, CStringArray& arrArguments,
                     bool& bMatched)
{
    for (const KeywordEntry& entry : kKeywordTable) {
        if (strKeyword.CompareNoCase(entry.pszKeyword) == 0) {
            bMatched = true;
            // The handler gets the whole argument list, the program path and keyword included.
            // Adapters whose method needs no arguments leave the parameter unnamed.
            return entry.handler(context, arrArguments);
        }
    }
    // Reached only when no row matched. Returning false keeps an unknown keyword reading as a
    // failure to any caller that checks only the result.
    bMatched = false;
    return false;
}
