// Texts and fixed values of the setting commands (IP configuration, input
// type, reboot, buzzer, clock, Modbus address, baud rates, 485 port option)
// and of the ping after an address change.
#pragma once

// ---- IP configuration ----
inline constexpr const char* kFailedToGetModuleModel = "Failed to get module model";
inline constexpr const char* kInvalidIpConfiguration = "Invalid IP configuration";
inline constexpr const char* kSettingIpConfiguration = "Setting IP address configuration...";
inline constexpr const char* kSetStaticIpAddress = "\tSet Static IP Address";
inline constexpr const char* kSettingIpAddress = "\tSetting IP Address";
inline constexpr const char* kSettingNetmask = "\tSetting Netmask";
inline constexpr const char* kSettingGateway = "\tSetting Gateway";
inline constexpr const char* kFailedToSetStaticIp = "Failed to set module IP Address to static";
inline constexpr const char* kFailedToSetIpAddress = "Failed to set module IP Address";
inline constexpr const char* kFailedToSetNetmask = "Failed to set module Netmask";
inline constexpr const char* kFailedToSetGateway = "Failed to set module Gateway";
inline constexpr const char* kVerifySameSubnet = "Verify computer is configured with same subnet as ";
inline constexpr const char* kAddressNetmaskJoin = ",";
// Matches the 0=No value of the DHCP row 40107 in the register listing.
inline constexpr int kStaticIpMode = 0;
// Three dotted addresses of four octets each (IP address, netmask and gateway) are the register
// rows 40108 to 40119. With the DHCP flag before them they make the 13 registers the context reads
// from 107.
inline constexpr int kIpOctetCount = 12;
inline constexpr int kPauseBeforeIpRebootMs = 2000;

// ---- input type ----
inline constexpr const char* kSettingInputPrefix = "Setting Input ";
inline constexpr const char* kSettingInputSuffix = " configuration...";
inline constexpr const char* kFailedToSetInputType = "Failed to set input type - range";

// ---- reboot ----
inline constexpr const char* kRebootingModule = "\tRebooting Module";
inline constexpr const char* kManuallyRebootModule = "Manually reboot module...";
inline constexpr const char* kFailedToRebootModule = "Failed to reboot module";
inline constexpr const char* kRebootDot = ".";
inline constexpr int kRebootDotsLong = 30;
inline constexpr int kRebootDotsShort = 15;
inline constexpr int kRebootDotIntervalMs = 1500;

// ---- buzzer ----
inline constexpr const char* kSilencingBuzzer = "\nSilencing Buzzer...\n";
inline constexpr int kBuzzerRegister = 8096;
inline constexpr int kBuzzerSilenceValue = 1000;

// ---- module clock ----
inline constexpr const char* kSettingModuleTime = "Setting Module Time...";
inline constexpr const char* kFailedToSetModuleTime = "Failed to set module time";
inline constexpr int kModuleYearBase = 2000;

// ---- Modbus address ----
inline constexpr const char* kInvalidModbusAddress = "Invalid Modbus Address";
inline constexpr const char* kSettingModbusAddress = "Setting Modbus/BACnet MSTP address...";
inline constexpr const char* kFailedToSetModbusAddress = "Failed to set module Modbus Address";
// Both bounds are inclusive, so 0 and 255 are refused. The register listing gives the BACnet MSTP
// range as only 1 to 126.
inline constexpr int kModbusAddressLowest = 1;
inline constexpr int kModbusAddressHighest = 254;

// ---- baud rates ----
inline constexpr const char* kSettingBaudRate0 = "Setting Baud Rate0...";
inline constexpr const char* kSettingBaudRate1 = "Setting Baud Rate1...";
inline constexpr const char* kFailedToVerifyBaudRate = "Failed to verify module Baud Rate";

// A settable line speed and the module's code for it.
struct BaudRateCode {
    int nBaudRate;
    int nCode;
};
// Codes 5, 6 and 7 are those of the Baud Rate0 and Baud Rate1 register rows. The codes 8 and 9
// (57600 and 115200) that Baud Rate1 lists have no entry here, so this table holds no code for
// those speeds.
inline constexpr BaudRateCode kSettableBaudRates[] = {{9600, 5}, {19200, 6}, {38400, 7}};

// ---- 485 port 0 option ----
inline constexpr const char* kInvalid485PortOption = "Invalid 485 port option";
inline constexpr const char* kSetting485PortOption = "Setting 485 port option...";
inline constexpr const char* kFailedToSet485PortOption = "Failed to set module 485 port option";
// Written as text: 1 enables and 0 disables, as the enable-disable option row states.
inline constexpr const char* k485PortOptionOn = "1";
inline constexpr const char* k485PortOptionOff = "0";

// ---- ping after an address change ----
inline constexpr const char* kPingingModule = "Pinging module...";
// In strftime notation this is month-day-year with a four-digit year, then 24-hour time, each
// field zero-padded.
inline constexpr const char* kPingTimeFormat = "%m-%d-%Y %H:%M:%S";
inline constexpr const char* kPingFieldSeparator = "\t";
// Three echoes, each with a one-byte payload, up to 2000 ms of waiting and a 1000 ms pause.
inline constexpr int kPingEchoCount = 3;
inline constexpr int kPingPauseMs = 1000;
inline constexpr int kEchoTimeoutMs = 2000;
inline constexpr int kEchoDataSize = 1;

// Echo result numbers.
inline constexpr int kEchoAnswered = 0;
inline constexpr int kEchoBadAddress = -1;
inline constexpr int kEchoNoHandle = -2;
inline constexpr int kEchoHostUnreachable = -4;
inline constexpr int kEchoNetUnreachable = -5;
inline constexpr int kEchoTimedOut = -6;
