// Texts of the version and configuration read commands: their failure
// reports and the pieces the firmware version is built from.
#pragma once

inline constexpr const char* kInvalidModuleModelNumber = "Invalid module model number";
inline constexpr const char* kFailedGetSerialNumber = "Failed to get module serial number";
inline constexpr const char* kFailedGetFirmwareVersion = "Failed to get module firmware version";
inline constexpr const char* kFailedGetHardwareVersion = "Failed to get module hardware version";
inline constexpr const char* kFailedGetModuleTime = "Failed to get module time";

inline constexpr const char* kFailedGetIpConfiguration = "Failed to get module IP configuration";
inline constexpr const char* kFailedGetModbusConfiguration = "Failed to get module Modbus configuration";
inline constexpr const char* kFailedGetInputsConfiguration = "Failed to get module inputs configuration";
inline constexpr const char* kFailedGetInputsValues = "Failed to get module inputs values";
inline constexpr const char* kFailedGetAnalogOutputsConfiguration =
    "Failed to get module analog outputs configuration";
inline constexpr const char* kFailedGetAnalogOutputsValues = "Failed to get module analog outputs values";
inline constexpr const char* kFailedGetDigitalOutputsConfiguration =
    "Failed to get module digital outputs configuration";
inline constexpr const char* kFailedGetDigitalOutputsValues = "Failed to get module digital outputs values";

// The model key name is "<model>-<revision>"; the firmware version is
// "<second register>.<first register>".
inline constexpr const char* kModelKeyJoin = "-";
inline constexpr const char* kFirmwareVersionJoin = ".";
