// 8-bit text and text lists used by every part of the tool.
//
// CString mirrors the small subset of the classic string class that the tool
// relies on: value semantics, printf-style Format, Mid/Left/Right/Find,
// Tokenize, Trim and case-insensitive comparison. CStringArray is a growable
// list of CString whose GetAt never reads past its end.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/compiler.h"

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(const char* p, int nLength) : m_str(p ? std::string(p, nLength > 0 ? nLength : 0) : std::string()) {}
    CString(const std::string& s) : m_str(s) {}
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Character at an index; 0 for an index outside the text.
    char GetAt(int nIndex) const;

    // printf-style formatting; replaces the text.
    void Format(const char* pszFormat, ...) KV_PRINTF_FORMAT(2, 3);
    void FormatV(const char* pszFormat, va_list args);

    // Sub-texts; out-of-range positions and counts are clamped.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Index of the first occurrence at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;

    // Next token after nStart: leading delimiters are skipped, the token runs
    // to the next delimiter and nStart moves past it. At the end of the text
    // the result is empty and nStart becomes -1.
    CString Tokenize(const char* pszTokens, int& nStart) const;

    // Remove white space (space, tab, line feed, vertical tab, form feed,
    // carriage return) from the ends.
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();

    CString& MakeUpper();
    CString& MakeLower();

    // <0, 0, >0 like strcmp; the NoCase form compares ASCII letters without case.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    CString& operator=(const char* psz) { m_str = psz ? psz : ""; return *this; }
    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char* psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_str + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_str); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_str + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

private:
    std::string m_str;
};

// Case-insensitive comparison of two texts (ASCII letters), like strcmp.
int CompareTextNoCase(const char* a, const char* b);

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }

    // Element at an index; an empty text for an index outside the list.
    CString GetAt(int nIndex) const;
    // Sets an element, growing the list with empty texts as needed; negative
    // indexes are ignored.
    void SetAtGrow(int nIndex, const CString& s);
    // Appends and returns the new element's index.
    int Add(const CString& s);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
