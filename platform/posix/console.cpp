#include "platform/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <csignal>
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

// Set up before main runs, so that it holds for every line of the run.
// - Standard output or error may be a pipe whose reader has gone (a pager
//   that was quit, "| head"). Lines written then are lost, but the run must
//   go on and end with its own exit status: killed half-way, a setting
//   command could leave a module half configured.
// - A standard stream that was closed when the tool started (">&-") is opened
//   on /dev/null; otherwise the next port or socket the tool opens would take
//   its number and the tool's lines would be written to the module.
struct CStandardStreamsGuard {
    CStandardStreamsGuard()
    {
        std::signal(SIGPIPE, SIG_IGN);
        for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
            if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
                // open() takes the lowest free number, which is this one.
                const int nNull = open("/dev/null", O_RDWR);
                if (nNull >= 0 && nNull != fd)
                    close(nNull);
            }
        }
    }
};

const CStandardStreamsGuard g_standardStreamsGuard;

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
