/*
 * Console message helpers that pair writing a line with a return value, so a caller can print and
 * return in one statement. Two of them also write an empty line first.
 */
#include "tool/printers/message_printers.h"

#include "platform/console.h"

bool FailWithMessage(CString strMessage)
{
    ConsoleWriteLine();
    ConsoleWriteLine(strMessage);
    return false;
}

bool ReportAndSucceed(CString strMessage)
{
    ConsoleWriteLine();
    ConsoleWriteLine(strMessage);
    return true;
}

void PrintMessage(CString strMessage)
{
    ConsoleWriteLine(strMessage);
}

bool PrintMessageReturn(CString strMessage, bool bResult)
{
    ConsoleWriteLine(strMessage);
    return bResult;
}

int PrintMessageReturnInt(CString strMessage, int nResult)
{
    ConsoleWriteLine(strMessage);
    return nResult;
}
