// Texts from outside on their way to the console.
#include <gtest/gtest.h>

#include "tool/printers/printable_text.h"

namespace {

struct PrintableCase {
    const char* pszIn;
    const char* pszOut;
};

TEST(PrintableTextTest, ControlCharactersBecomeQuestionMarks)
{
    const PrintableCase cases[] = {
        {"USB Serial Converter", "USB Serial Converter"},
        {"", ""},
        {"\x1b]0;title\x07\x1b[31mred", "?]0;title??[31mred"},
        {"tab\there\r\n", "tab?here??"},
        {"\x01\x1f\x7f", "???"},
        {" ~", " ~"},
        // Bytes of 0x80 and above are left alone: UTF-8 text stays readable.
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\x80\xFF", "\x80\xFF"},
    };
    for (const PrintableCase& c : cases)
        EXPECT_EQ(PrintableText(c.pszIn), c.pszOut) << c.pszIn;
}

}  // namespace
