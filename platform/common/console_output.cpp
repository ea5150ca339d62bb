// Standard output lines. The C library's text mode gives each system its own
// line end (CRLF on Windows); every line is flushed so that a caller reading
// the output sees each result as soon as it is known.
#include "platform/console.h"

#include <cstdio>

void ConsoleWrite(const CString& strText)
{
    std::fwrite(strText.GetString(), 1, static_cast<size_t>(strText.GetLength()), stdout);
    std::fflush(stdout);
}

void ConsoleWriteLine(const CString& strText)
{
    std::fwrite(strText.GetString(), 1, static_cast<size_t>(strText.GetLength()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
