// Identity of the tool, the supported module, its defaults and counts.
#pragma once

inline constexpr const char* kToolTitle = "KVL DX72R NLW88 Tools";
inline constexpr const char* kToolName = "KVR_DX72R_NLW88_Tools";
inline constexpr const char* kToolVersion = "4";
inline constexpr const char* kModelNumber = "74";
// Comma-separated like the other lists. Each entry has the "<second>.<first>" shape that
// ReadFirmwareVersionOver builds, such as 53.1.
inline constexpr const char* kFirmwareList = "53.1,60.3";
// Joined with kModelNumber, these revisions take the "<model>-<revision>" form CheckModelOver
// looks up, such as 74-9 and 74-10.
inline constexpr const char* kHardwareList = "9,10";

inline constexpr const char* kDefaultIpAddress = "169.254.254.1";
inline constexpr const char* kDefaultNetmask = "255.255.0.0";
inline constexpr const char* kDefaultGateway = "169.254.254.254";
inline constexpr const char* kDefaultModbusAddress = "2";
// Comma-separated fields. The speed in it repeats kDefaultBaud0 as separate text, and nothing here
// ties the two.
inline constexpr const char* kDefaultPort0 = "BACnet/MSTP,19200,8,N,1";
inline constexpr const char* kDefaultPort1 = "Modbus/RTU,19200,8,N,1";
inline constexpr const char* kDefaultBaud0 = "19200";
inline constexpr const char* kDefaultBaud1 = "19200";
inline constexpr const char* kDefaultProtocol0 = "MSTP";
inline constexpr const char* kDefaultProtocol1 = "MB";
inline constexpr const char* kBacnetPort = "47808";
// Counts are held as text, like every other value in this header.
inline constexpr const char* kInputCount = "8";
inline constexpr const char* kInputDescription = "Dry Contact Normally Open";
inline constexpr const char* kAnalogOutputCount = "6";
inline constexpr const char* kAnalogOutputDescription = "0-10VDC";
inline constexpr const char* kDigitalOutputCount = "8";
inline constexpr const char* kDigitalOutputDescription = "Dry Contact Normally Open";
