/*
 * Works on a byte-by-byte copy of the text, so the argument is left unchanged. Bytes of 0x80 and
 * above pass through untouched.
 */
#include "tool/printers/printable_text.h"

#include "tool/constants/constants.h"

namespace {

bool IsControlCharacter(unsigned char ch)
{
    return ch < 0x20 || ch == 0x7F;
}

}  // namespace

CString PrintableText(const CString& strText)
{
    std::string strOut = strText.str();
    for (char& ch : strOut) {
        if (IsControlCharacter(static_cast<unsigned char>(ch)))
            ch = kControlCharacterStandIn;
    }
    return CString(strOut);
}
