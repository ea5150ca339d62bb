/*
 * Copies every argv entry, the program path included, into arrArguments except the no-warn word,
 * matched without regard to case; the disclaimer appears only when that word never occurs.
 */
#include "tool/entry/arguments.h"

#include "platform/console.h"
#include "tool/constants/constants.h"

CStringArray g_arrArguments;

void CaptureArguments(CStringArray& arrArguments, int argc, char* argv[])
{
    bool bWarn = true;
    for (int i = 0; i < argc; ++i) {
        CString strArgument(argv[i]);
        if (strArgument.CompareNoCase(kNoWarnWord) == 0)
            bWarn = false;
        else
            arrArguments.Add(strArgument);
    }
    if (bWarn)
        ShowDisclaimerBox(kDisclaimerCaption, kDisclaimerText);
}
