// Texts that come from outside the program (device names the system reports,
// replies from the network) pass through here on their way to the console,
// so that no byte in them can steer the operator's terminal.
#pragma once

#include "platform/strings.h"

// strText with every control character (bytes below 0x20, and 0x7F) shown
// as '?'. Other bytes, those of UTF-8 characters included, stay as they are.
CString PrintableText(const CString& strText);
