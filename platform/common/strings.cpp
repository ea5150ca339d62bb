/*
 * String and string-array helpers built on std::string that clamp indexes instead of failing: an
 * index out of range gives an empty result, the zero character, -1 or no change.
 */
#include "platform/strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool IsTrimSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

int ClampIndex(int n, int nMax)
{
    return n < 0 ? 0 : (n > nMax ? nMax : n);
}

}  // namespace

char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetLength())
        return 0;
    return m_str[static_cast<size_t>(nIndex)];
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args)
{
    va_list copy;
    // vsnprintf consumes the list it is given, so the sizing pass uses a copy and the writing pass
    // the original; a format error leaves the string empty.
    va_copy(copy, args);
    int nNeeded = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (nNeeded < 0) {
        m_str.clear();
        return;
    }
    // One extra byte holds the zero that vsnprintf writes; only nNeeded bytes are kept.
    std::vector<char> buffer(static_cast<size_t>(nNeeded) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pszFormat, args);
    m_str.assign(buffer.data(), static_cast<size_t>(nNeeded));
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const
{
    // Example: "ABCDE".Mid(3, 10) starts at 3 and takes at most the 2 bytes left, giving "DE"; a
    // negative start counts as 0.
    int nStart = ClampIndex(nFirst, GetLength());
    int nTake = ClampIndex(nCount, GetLength() - nStart);
    return CString(m_str.substr(static_cast<size_t>(nStart), static_cast<size_t>(nTake)));
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nTake = ClampIndex(nCount, GetLength());
    // Right(2) on "ABCDE" becomes Mid(3, 2), giving "DE"; a count above the length gives the whole
    // string.
    return Mid(GetLength() - nTake, nTake);
}

int CString::Find(char ch, int nStart) const
{
    // Unlike the text search below, a start equal to the length gives -1 here.
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* pszSub, int nStart) const
{
    // A start equal to the length is allowed, so an empty pszSub is found there.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Example with "a,,b" and ",": start 0 gives "a" and start 2, the next call skips the second comma
// and gives "b" with start 4, and the call after that gives an empty string and start -1, which
// ends a token loop.
CString CString::Tokenize(const char* pszTokens, int& nStart) const
{
    if (nStart < 0 || !pszTokens) {
        nStart = -1;
        return CString();
    }
    size_t begin = m_str.find_first_not_of(pszTokens, static_cast<size_t>(nStart));
    if (begin == std::string::npos || begin >= m_str.size()) {
        nStart = -1;
        return CString();
    }
    size_t end = m_str.find_first_of(pszTokens, begin);
    if (end == std::string::npos) {
        nStart = GetLength();
        return CString(m_str.substr(begin));
    }
    nStart = static_cast<int>(end) + 1;
    return CString(m_str.substr(begin, end - begin));
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsTrimSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_str.size();
    while (n > 0 && IsTrimSpace(m_str[n - 1]))
        --n;
    m_str.erase(n);
    return *this;
}

CString& CString::MakeUpper()
{
    // toupper and tolower follow the current C locale, unlike the ASCII-only folding of the key
    // store.
    for (char& ch : m_str)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : m_str)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return *this;
}

int CString::Compare(const char* psz) const
{
    return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    return CompareTextNoCase(m_str.c_str(), psz ? psz : "");
}

int CompareTextNoCase(const char* a, const char* b)
{
    const unsigned char* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    // Null pointers count as empty texts. The loop stops at the first lowered difference or when
    // both texts end, and a shorter text sorts first because its zero is below any character.
    for (;; ++pa, ++pb) {
        int ca = std::tolower(*pa);
        int cb = std::tolower(*pb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

CString CStringArray::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return CString();
    return m_items[static_cast<size_t>(nIndex)];
}

void CStringArray::SetAtGrow(int nIndex, const CString& s)
{
    if (nIndex < 0)
        return;
    // Growing fills the gap with empty strings: SetAtGrow(3, s) on an empty array gives three
    // empty items and then s; a negative index changes nothing.
    if (nIndex >= GetSize())
        m_items.resize(static_cast<size_t>(nIndex) + 1);
    m_items[static_cast<size_t>(nIndex)] = s;
}

int CStringArray::Add(const CString& s)
{
    m_items.push_back(s);
    // The index of the new item, which equals the size before it was added.
    return GetSize() - 1;
}
