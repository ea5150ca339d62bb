// English texts of the network status numbers (Windows Sockets errors, ICMP
// echo statuses and 20001) for the console.
#pragma once

#include "platform/strings.h"

// The number's text; "Unknown network error." for a number without one.
CString GetNetErrorText(int nStatus);
