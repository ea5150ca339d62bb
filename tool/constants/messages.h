// Messages of the argument parsers and the words they accept.
#pragma once

inline constexpr const char* kMsgInvalidComPort = "Invalid COM port";
inline constexpr const char* kMsgInvalidBaudRate = "Invalid BAUD rate";
inline constexpr const char* kMsgInvalidInput = "Invalid input";
inline constexpr const char* kMsgInvalidInputType = "Invalid input type - range";
inline constexpr const char* kMsgInvalidIpAddress = "Invalid IP Address";
inline constexpr const char* kMsgInvalidSubnetMask = "Invalid subnet mask";
inline constexpr const char* kMsgInvalidGateway = "Invalid Gateway for IP-Netmask combination";

// Every COM port name begins with this word.
inline constexpr const char* kComPortPrefix = "COM";

// Input type words of the input-setting commands.
inline constexpr const char* kInputTypeWordNo = "NO";
inline constexpr const char* kInputTypeWordNc = "NC";
inline constexpr const char* kInputTypeWord10C = "10C";
inline constexpr const char* kInputTypeWord10F = "10F";
inline constexpr const char* kInputTypeWord5V = "5V";
inline constexpr const char* kInputTypeWord10V = "10V";

// A gateway of all zeros means "no gateway" and needs no subnet test.
inline constexpr const char* kNoGateway = "0.0.0.0";
// Its four octet texts.
inline constexpr const char* kNoGatewayOctet = "0";
