// Cutting lists and table rows into fields, and reading catalogue rows back.
#pragma once

#include <functional>

#include "platform/strings.h"

// Appends the fields of strText, cut at any character of strDelimiters and
// trimmed of white space, to arrList (which is not cleared). A run of
// delimiters counts as one; delimiters at either end give no field. Stops at
// the first field that is empty after trimming. Returns the list's size.
int SplitList(const CString& strText, const CString& strDelimiters, CStringArray& arrList);

// The text of a catalogue value, or an empty text when the key or the value
// cannot be read (the printers show a missing value as empty).
CString ReadCatalogueValue(const CString& strKey, const char* pszValueName);

// Calls visit for each subkey of strKey in listing order (by name, without
// regard to case) with the subkey's path and name; nothing for a key that
// does not exist.
void ForEachCatalogueRow(const CString& strKey,
                         const std::function<void(const CString& strRowKey, const CString& strName)>& visit);
