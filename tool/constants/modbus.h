// Texts of the Modbus masters and the register operations.
#pragma once

// The serial master's port path: the Windows device prefix, COM and the
// port number.
inline constexpr const char* kComPortPathFormat = "\\\\.\\COM%d";

// Register values reach the callers as decimal text.
inline constexpr const char* kRegisterValueFormat = "%d";
