#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The disclaimer is kept in the tool's 8-bit code page; terminals here speak
// UTF-8, so the two typographic quotation marks are converted for display.
std::string ToUtf8(const char* pszText)
{
    std::string out;
    for (const char* p = pszText; *p; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == 0x93)
            out += "\xE2\x80\x9C";
        else if (ch == 0x94)
            out += "\xE2\x80\x9D";
        else if (ch < 0x80)
            out += static_cast<char>(ch);
        else {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

}  // namespace

void ShowDisclaimerBox(const char* pszCaption, const char* pszText)
{
    std::string strBox = ToUtf8(pszCaption) + "\n\n" + ToUtf8(pszText) + "\n";
    bool bInteractive = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
    if (!bInteractive) {
        std::fputs(strBox.c_str(), stderr);
        std::fflush(stderr);
        return;
    }
    std::fputs(strBox.c_str(), stderr);
    std::fputs("\n[ OK ] Press Enter to continue.", stderr);
    std::fflush(stderr);
    int ch;
    while ((ch = std::fgetc(stdin)) != EOF && ch != '\n') {
    }
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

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
