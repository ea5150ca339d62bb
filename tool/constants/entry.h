// Texts of the entry point: the disclaimer, the command keywords and the two
// help groups.
#pragma once

// The disclaimer, in the 8-bit code page of the tool (0x93 and 0x94 are the
// typographic opening and closing quotation marks).
inline constexpr const char* kDisclaimerCaption = "Acceptance of Use";
// The literal is split right after the \x93 escape because a hex escape runs on through every
// following hex digit. Written together, the "a" that follows would join the escape.
inline constexpr const char* kDisclaimerText =
    "This sofware is provided on as \x93" "as is/ as available\x94"
    " basis. No representations or warranties expressed, written, hinted, or implied. Use at your own risk.";

// Removed from the arguments wherever it stands; suppresses the disclaimer.
inline constexpr const char* kNoWarnWord = "NOWARN";

// SelectGroupKey compares these words without regard to case, so "com" picks the same help key.
// PrintCommandList uses the same test to choose its heading.
inline constexpr const char* kGroupCom = "COM";
inline constexpr const char* kGroupIp = "IP";

inline constexpr const char* kKeywordShowModbusRegisters = "SHOWMODBUSREGISTERS";
inline constexpr const char* kKeywordShowBacnetObjects = "SHOWBACNETOBJECTS";
inline constexpr const char* kKeywordComHelp = "COMHELP";
inline constexpr const char* kKeywordComPorts = "COMPORTS";
inline constexpr const char* kKeywordComScan = "COMSCAN";
inline constexpr const char* kKeywordComScanAll = "COMSCANALL";
// The serial read handler needs four arguments: the port at index 2 and the baud rate at index 3.
// The version form stops after the module's identity.
inline constexpr const char* kKeywordComGetVersion = "COMGETVERSION";
inline constexpr const char* kKeywordComGetConfig = "COMGETCONFIG";
inline constexpr const char* kKeywordComSetIp = "COMSETIP";
// Setting handlers take their value from index 4 on a serial link and from index 3 over IP, after
// the port and baud or the address.
inline constexpr const char* kKeywordComSetModbus = "COMSETMODBUS";
inline constexpr const char* kKeywordComSetBaud0 = "COMSETBAUD0";
// After this change the read-back runs at the new rate, not at the rate the command was given.
inline constexpr const char* kKeywordComSetBaud1 = "COMSETBAUD1";
inline constexpr const char* kKeywordComSetInput = "COMSETINPUT";
inline constexpr const char* kKeywordComSet485Port0 = "COMSET485PORT0";
inline constexpr const char* kKeywordComSetReboot = "COMSETREBOOT";
inline constexpr const char* kKeywordComSetBuzzer = "COMSETBUZZER";
inline constexpr const char* kKeywordIpHelp = "IPHELP";
inline constexpr const char* kKeywordIpIps = "IPIPS";
inline constexpr const char* kKeywordIpScan = "IPSCAN";
// The IP read handler needs three arguments, with the module address at index 2.
inline constexpr const char* kKeywordIpGetVersion = "IPGETVERSION";
inline constexpr const char* kKeywordIpGetConfig = "IPGETCONFIG";
inline constexpr const char* kKeywordIpSetIp = "IPSETIP";
inline constexpr const char* kKeywordIpSetModbus = "IPSETMODBUS";
inline constexpr const char* kKeywordIpSetBaud0 = "IPSETBAUD0";
inline constexpr const char* kKeywordIpSetBaud1 = "IPSETBAUD1";
inline constexpr const char* kKeywordIpSetInput = "IPSETINPUT";
inline constexpr const char* kKeywordIpSet485Port0 = "IPSET485PORT0";
inline constexpr const char* kKeywordIpSetReboot = "IPSETREBOOT";
inline constexpr const char* kKeywordIpSetBuzzer = "IPSETBUZZER";
inline constexpr const char* kKeywordIpSetTime = "IPSETTIME";
