// The one-line message printers of the whole tool. Each writes the message
// followed by an end of line to standard output, flushed.
#pragma once

#include "platform/strings.h"

// An empty line, then the message line; false.
bool FailWithMessage(CString strMessage);
// An empty line, then the message line; true.
bool ReportAndSucceed(CString strMessage);
// The message line.
void PrintMessage(CString strMessage);
// The message line; returns bResult.
bool PrintMessageReturn(CString strMessage, bool bResult);
// The message line; returns nResult.
int PrintMessageReturnInt(CString strMessage, int nResult);
