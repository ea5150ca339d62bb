// The built-in table rows, each a comma-separated text, in feed order.
#pragma once

#include <vector>

#include "platform/strings.h"

extern const std::vector<CString> HelpRows;            // 37 rows
extern const std::vector<CString> OptionRows;          // 7 rows
extern const std::vector<CString> BacnetObjectRows;    // 22 rows
extern const std::vector<CString> ModbusRegisterRows;  // 57 rows
extern const std::vector<CString> ModbusHelpRows;      // 4 rows
