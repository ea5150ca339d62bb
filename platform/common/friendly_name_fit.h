// A device's friendly name made to fit the text values of the key store.
#pragma once

#include <string>

// The store functions read a text value into a 260-byte buffer: 259 bytes
// and the terminating zero. A longer value would not read at all, and its
// port would drop out of the listing.
constexpr size_t kMaxTextValueBytes = 259;

// strText cut to at most nMaxBytes; the cut steps back to the first byte of
// a UTF-8 character rather than split it.
std::string CutToBytes(const std::string& strText, size_t nMaxBytes);

// strName ("<product> (COMn)" as the system shows a port) cut to fit a text
// value: the product part is cut and trimmed, strSuffix (" (COMn)") kept.
std::string FitFriendlyName(const std::string& strName, const std::string& strSuffix);
