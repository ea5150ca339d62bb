// Texts of the COM port listing and baud scan, and of the local address
// listing and module discovery.
#pragma once

// ---- COM port listing ----

// The device enumerator keys walked by the listing, in listing order, and the
// label printed after a port found under each.
inline constexpr const char* kEnumKeyFtdiBus = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";
inline constexpr const char* kEnumKeyAcpi = "SYSTEM\\CurrentControlSet\\Enum\\ACPI";
inline constexpr const char* kEnumKeyUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB";
inline constexpr const char* kPortLabelFtdi = "\tFTDI - ";
inline constexpr const char* kPortLabelFixed = "\tFixed - ";
inline constexpr const char* kPortLabelUsb = "\tUSB - ";

// Value names of a device instance key.
inline constexpr const char* kValueFriendlyName = "FriendlyName";
inline constexpr const char* kKeyDeviceParameters = "Device Parameters";
inline constexpr const char* kValuePortName = "PortName";

// Prefix of a device path: two backslashes, a point, a backslash.
inline constexpr const char* kDevicePathPrefix = "\\\\.\\";

inline constexpr const char* kNoComPortsFound = "No COM ports found";

// ---- baud scan ----

inline constexpr const char* kScanningBaudFormat = "\tScanning %d";
inline constexpr const char* kFoundDevice = "\t\tFound Device\n\n";

// ---- local addresses ----

inline constexpr const char* kNoIpAddressesFound = "No IP addresses found on this computer";
// An adapter without an address reports this one.
inline constexpr const char* kUnsetIpv4Address = "0.0.0.0";

// ---- module discovery ----

inline constexpr const char* kBroadcastAddress = "255.255.255.255";
inline constexpr const char* kScanningError = "Scanning error occurred";
inline constexpr const char* kNoDevicesFound = "\tNo devices found";
inline constexpr const char* kUnknownModule = "\tUnknown Module";
inline constexpr const char* kDeviceLineTab = "\t";
inline constexpr const char* kModbusAddressFormat = "%u";

// Model match texts, compared with the upper-cased printable bytes of a reply.
inline constexpr const char* kMatchDx71eCode = "GQ_22AI";
inline constexpr const char* kMatchDx71eName = "VOREX DX71E";
inline constexpr const char* kMatchDx72eCode = "GQ_8AO6DO";
inline constexpr const char* kMatchDx72eName = "VOREX DX72E";
inline constexpr const char* kMatchDx72r5Name = "VOREX DX72R5";
inline constexpr const char* kMatchDx72rName = "VOREX DX72R";
inline constexpr const char* kMatchRenameCode = "GQ-TB";
inline constexpr const char* kMatchUnnamedCode = "BRIXOPANEL";

// Labels printed after the sender's address for a matched model.
inline constexpr const char* kLabelDx71e = "\tDX71E\t Modbus ";
inline constexpr const char* kLabelDx72e = "\tDX72E\t Modbus ";
inline constexpr const char* kLabelDx72r5 = "\tDX72R5\t Modbus ";
inline constexpr const char* kLabelDx72r = "\tDX72R\t Modbus ";
inline constexpr const char* kLabelRenameModule = "\tDX72R Rename Module\t Modbus ";
inline constexpr const char* kLabelUnnamedModule = "\tDX72 Unnamed R-Module\t Modbus ";

// ---- Texts from the system or the network ----

// Printed in place of each control character of such a text.
inline constexpr char kControlCharacterStandIn = '?';
