/*
 * Fits device names into the 259-byte text limit of the key store, cutting only the product part
 * and keeping the port suffix whole.
 */
#include "platform/common/friendly_name_fit.h"

namespace {

// A UTF-8 character has at most three bytes after its first.
const int kMaxUtf8ContinuationBytes = 3;

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string CutToBytes(const std::string& strText, size_t nMaxBytes)
{
    if (strText.size() <= nMaxBytes)
        return strText;
    size_t nCut = nMaxBytes;
    // strText[nCut] is the first byte to be dropped; while it continues a character, the cut moves
    // back, at most three steps: with a limit of 10 and a two-byte character at bytes 9 and 10,
    // the cut lands at 9.
    for (int nStep = 0; nStep < kMaxUtf8ContinuationBytes && nCut > 0 && IsUtf8Continuation(strText[nCut]); ++nStep)
        --nCut;
    return strText.substr(0, nCut);
}

std::string FitFriendlyName(const std::string& strName, const std::string& strSuffix)
{
    if (strName.size() + strSuffix.size() <= kMaxTextValueBytes)
        return strName + strSuffix;
    std::string strCut = CutToBytes(strName, kMaxTextValueBytes - strSuffix.size());
    strCut.erase(strCut.find_last_not_of(" \t\n\v\f\r") + 1);
    return strCut + strSuffix;
}
