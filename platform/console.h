// Console: the disclaimer box and standard output lines.
#pragma once

#include "platform/strings.h"

// Shows the disclaimer and returns when the user has dismissed it. With a
// terminal it appears there and waits for Enter; without one (scripts) the
// caption and text go to standard error and the run goes on. Never touches
// standard output.
void ShowDisclaimerBox(const char* pszCaption, const char* pszText);

// Writes the text to standard output and flushes.
void ConsoleWrite(const CString& strText);
// Writes the text and an end of line to standard output and flushes.
void ConsoleWriteLine(const CString& strText = CString());
