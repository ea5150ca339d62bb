// Texts of the module status printers: labels, code words and warnings.
#pragma once

inline constexpr const char* kModelLabel = "Model: ";
inline constexpr const char* kModelCodesOpen = " (";
inline constexpr const char* kModelCodesJoin = "-";
inline constexpr const char* kModelCodesClose = ")";
// The two numbers go between kModelCodesOpen and kModelCodesClose, joined by a dash, so 7 and 2
// give " (7-2)".
inline constexpr const char* kModelCodesFormat = "%d-%d";
inline constexpr const char* kModelNameDx71e = "DX71E";
inline constexpr const char* kModelNameDx72e = "DX72E";
inline constexpr const char* kModelNameDx72rSeries = "DX72R Series";
// Fallback name beside the three named models.
inline constexpr const char* kModelNameUndefined = "Undefined";

inline constexpr const char* kFirmwareVersionLabel = "Firmware Version: ";
inline constexpr const char* kHardwareVersionLabel = "Hardware Version: ";
inline constexpr const char* kWarningSeparator = "  ";
inline constexpr const char* kUntestedFirmwareWarning =
    "WARNING:  Untested Firmware Version.  Obtain latest tool";
inline constexpr const char* kUntestedHardwareWarning =
    "WARNING:  Untested Hardware Version.  Obtain latest tool";

inline constexpr const char* kSerialNumberLabel = "Serial #: ";
// Upper-case hex, zero-padded to two digits, so 10 becomes "0A" and 255 becomes "FF".
inline constexpr const char* kSerialNumberGroupFormat = "%02X";

inline constexpr const char* kIpModeLabel = "IP Mode: ";
// These name the two values of the DHCP register, which the register listing gives as 1=Yes and
// 0=No.
inline constexpr const char* kIpModeDhcp = "DHCP";
inline constexpr const char* kIpModeStatic = "STATIC";
inline constexpr const char* kIpAddressLabel = "IP Address: ";
inline constexpr const char* kNetmaskLabel = "Netmask: ";
inline constexpr const char* kGatewayLabel = "Gateway: ";
// Joining four octets with this separator gives a dotted address: 169, 254, 254 and 1 give
// 169.254.254.1.
inline constexpr const char* kOctetSeparator = ".";

inline constexpr const char* kModbusAddressLabel = "Modbus/BACnet MSTP Address: ";
inline constexpr const char* kBaudRate0Label = "Baud Rate0: ";
inline constexpr const char* kBaudRate1Label = "Baud Rate1: ";
// Baud rates print as plain decimal, such as 19200.
inline constexpr const char* kBaudRateFormat = "%d";

inline constexpr const char* kProtocol0Label = "Protocol0: ";
inline constexpr const char* kProtocol1Label = "Protocol1: ";
inline constexpr const char* kProtocolNameNotConfigured = "Not Configured";
inline constexpr const char* kProtocolNameBacnetMstp = "BACnet MSTP";
inline constexpr const char* kProtocolNameModbusRtu = "Modbus/RTU";
inline constexpr const char* kProtocolNotConfigured = "Protocol Not Configured";

inline constexpr const char* kModuleTimeLabel = "Current Module Time: ";
// In strftime notation: the full weekday name, then month-day-year and 24-hour time.
inline constexpr const char* kModuleTimePattern = "%A %m-%d-%Y %H:%M:%S";
// Shown after the label when the module's clock fields make no date (an unset
// clock reads all zeros).
inline constexpr const char* kModuleTimeInvalid = "Invalid";
