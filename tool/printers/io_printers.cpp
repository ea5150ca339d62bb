/*
 * Turns register texts read from a module into console lines for its inputs and outputs. Input
 * range codes are looked up in a table that gives both the kind and the range word; an unknown
 * code falls back to its raw text. Output range codes go through a per-group function instead.
 * Switch texts map to word tables by position, and the analog and digital outputs share one
 * printer driven by an SOutputGroup descriptor. All value lists share PrintValueList.
 */
#include "tool/printers/io_printers.h"

#include "platform/console.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"

namespace {

// One known input range code, with the kind and range words printed for it.
struct SInputRange {
    int nCode;
    const char* pszKind;
    const char* pszRange;
};

// The codes the input-setting commands write, plus the two "not defined" ones.
const SInputRange kInputRanges[] = {
    {0, kKindDigital, kRangeNotDefined},
    {1, kKindDigital, kRangeDryContactNormallyClosed},
    {12, kKindDigital, kRangeDryContactNormallyOpen},
    {256, kKindAnalog, kRangeNotDefined},
    {259, kKindAnalog, kRangeThermistorC},
    {260, kKindAnalog, kRangeThermistorF},
    {267, kKindAnalog, kRange0To5Vdc},
    {275, kKindAnalog, kRange0To10Vdc},
};

// A linear search that returns nullptr for a code not in the table, such as 2. The caller then
// prints the raw range text.
const SInputRange* FindInputRange(int nCode)
{
    for (const SInputRange& range : kInputRanges)
        if (range.nCode == nCode)
            return &range;
    return nullptr;
}

// Switch registers are matched as whole texts "0", "1", "2".
const char* SwitchText(const CString& strCode, const char* const (&arrWords)[4])
{
    // When the text matches code i, arrWords[i] is returned. No match, an empty text included,
    // gives arrWords[3].
    static const char* const kCodes[] = {kSwitchCode0, kSwitchCode1, kSwitchCode2};
    for (int i = 0; i < 3; ++i)
        if (strCode.CompareNoCase(kCodes[i]) == 0)
            return arrWords[i];
    return arrWords[3];
}

// Hardware switch codes 0, 1 and 2 give the off, auto and hand words.
const char* const kHardwareSwitchWords[4] = {kHardwareSwitchOff, kHardwareSwitchAuto, kHardwareSwitchHand,
                                             kHardwareSwitchUndefined};
// The software switch has only two defined codes. Code 2 and any unmatched text both give the
// undefined word.
const char* const kSoftwareSwitchWords[4] = {kSoftwareSwitchAuto, kSoftwareSwitchManual,
                                             kSoftwareSwitchUndefined, kSoftwareSwitchUndefined};

// Callers pass i + 1, so items are numbered from 1.
CString NumberText(int n)
{
    CString str;
    str.Format(kItemNumberFormat, n);
    return str;
}

// What one output group prints: its title, kind, range words and the size
// messages for its three lists.
struct SOutputGroup {
    const char* pszTitle;
    const char* pszKind;
    // Maps a parsed range code to its word. This is the only per-kind logic in the group.
    const char* (*pfnRangeText)(int nCode);
    const char* pszHardwareSizeMessage;
    const char* pszSoftwareSizeMessage;
    const char* pszRangeSizeMessage;
};

const char* AnalogOutputRangeText(int nCode)
{
    // Only code 1 is a defined analog output range. For example, 0 and 3 both print the
    // not-defined word.
    return nCode == 1 ? kRange0To10Vdc : kRangeNotDefined;
}

// The digital output codes are the reverse of the input codes.
const char* DigitalOutputRangeText(int nCode)
{
    // For example, code 12 prints the normally-closed word here but the normally-open word when it
    // comes from kInputRanges.
    if (nCode == 12)
        return kRangeDryContactNormallyClosed;
    if (nCode == 1)
        return kRangeDryContactNormallyOpen;
    return kRangeNotDefined;
}

const SOutputGroup kAnalogOutputs = {kAnalogOutputTitle, kKindAnalog, AnalogOutputRangeText,
                                     kAnalogHardwareSwitchSizeMessage, kAnalogSoftwareSwitchSizeMessage,
                                     kAnalogRangeSizeMessage};
const SOutputGroup kDigitalOutputs = {kDigitalOutputTitle, kKindDigital, DigitalOutputRangeText,
                                      kDigitalHardwareSwitchSizeMessage, kDigitalSoftwareSwitchSizeMessage,
                                      kDigitalRangeSizeMessage};

void PrintOutputsConfiguration(const SOutputGroup& group, const CStringArray& arrHardwareSwitches,
                               const CStringArray& arrSoftwareSwitches, const CStringArray& arrRanges, int nCount)
{
    ConsoleWriteLine();
    // Each list is checked against nCount in turn. The first short list prints its message after
    // the empty line and the whole table is skipped, so the table prints all or nothing.
    if (arrHardwareSwitches.GetSize() < nCount) {
        PrintMessage(group.pszHardwareSizeMessage);
        return;
    }
    if (arrSoftwareSwitches.GetSize() < nCount) {
        PrintMessage(group.pszSoftwareSizeMessage);
        return;
    }
    if (arrRanges.GetSize() < nCount) {
        PrintMessage(group.pszRangeSizeMessage);
        return;
    }
    // Entries beyond nCount in a longer list are ignored.
    for (int i = 0; i < nCount; ++i) {
        // The range text is parsed with AtoiText before the lookup, while the switch texts are
        // compared as text.
        ConsoleWriteLine(CString(group.pszTitle) + kItemSeparator + NumberText(i + 1) + kItemSeparator +
                         group.pszKind + kFieldSeparator + group.pfnRangeText(AtoiText(arrRanges.GetAt(i))) +
                         kFieldSeparator + SwitchText(arrHardwareSwitches.GetAt(i), kHardwareSwitchWords) +
                         kFieldSeparator + SwitchText(arrSoftwareSwitches.GetAt(i), kSoftwareSwitchWords));
    }
}

}  // namespace

void PrintInputsConfiguration(const CStringArray& arrRanges, const CStringArray& arrSwitches)
{
    ConsoleWriteLine();
    // The range list alone sets the line count, unlike the output printers, which take nCount. A
    // shorter switch list is covered by the comment below.
    for (int i = 0; i < arrRanges.GetSize(); ++i) {
        const CString strRange = arrRanges.GetAt(i);
        // A position the switch list lacks reads as an empty text: "Undefined".
        const char* pszSwitch = SwitchText(arrSwitches.GetAt(i), kSoftwareSwitchWords);
        CString strLine = CString(kInputTitle) + kItemSeparator + NumberText(i + 1);
        // A known code prints its kind and range word. An unknown code prints kRawRange followed
        // by the range text exactly as read, not the parsed number.
        const SInputRange* pRange = FindInputRange(AtoiText(strRange));
        if (pRange)
            strLine = strLine + kItemSeparator + pRange->pszKind + kFieldSeparator + pRange->pszRange;
        else
            strLine = strLine + kRawRange + strRange;
        ConsoleWriteLine(strLine + kFieldSeparator + pszSwitch);
    }
}

void PrintInputValues(const CStringArray& arrValues)
{
    PrintValueList(arrValues, kInputTitle);
}

void PrintAnalogOutputsConfiguration(const CStringArray& arrHardwareSwitches, const CStringArray& arrSoftwareSwitches,
                                     const CStringArray& arrRanges, int nCount)
{
    PrintOutputsConfiguration(kAnalogOutputs, arrHardwareSwitches, arrSoftwareSwitches, arrRanges, nCount);
}

void PrintAnalogOutputValues(const CStringArray& arrValues)
{
    PrintValueList(arrValues, kAnalogOutputTitle);
}

void PrintDigitalOutputsConfiguration(const CStringArray& arrHardwareSwitches,
                                      const CStringArray& arrSoftwareSwitches, const CStringArray& arrRanges,
                                      int nCount)
{
    PrintOutputsConfiguration(kDigitalOutputs, arrHardwareSwitches, arrSoftwareSwitches, arrRanges, nCount);
}

void PrintDigitalOutputValues(const CStringArray& arrValues)
{
    PrintValueList(arrValues, kDigitalOutputTitle);
}

// Values are printed as received, without parsing, numbered from 1.
void PrintValueList(const CStringArray& arrValues, const CString& strTitle)
{
    ConsoleWriteLine();
    for (int i = 0; i < arrValues.GetSize(); ++i)
        ConsoleWriteLine(strTitle + kItemSeparator + NumberText(i + 1) + kValueSeparator + arrValues.GetAt(i));
}
