#include "tool/constants_tables.h"

// Filled in with the documentation tables.
const std::vector<CString> HelpRows;
const std::vector<CString> OptionRows;
const std::vector<CString> BacnetObjectRows;
const std::vector<CString> ModbusRegisterRows;
const std::vector<CString> ModbusHelpRows;
