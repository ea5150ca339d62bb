// Texts of the input and output printers: kinds, range and switch words,
// size messages and value titles.
#pragma once

inline constexpr const char* kInputTitle = "Input";
inline constexpr const char* kAnalogOutputTitle = "Analog Output";
inline constexpr const char* kDigitalOutputTitle = "Digital Output";

inline constexpr const char* kKindDigital = "Digital";
inline constexpr const char* kKindAnalog = "Analog";

// Range names that match the six input type words NC, NO, 10C, 10F, 5V and 10V of the
// input-setting commands, plus one name for no range.
inline constexpr const char* kRangeNotDefined = "Not Defined";
inline constexpr const char* kRangeDryContactNormallyClosed = "Dry Contact Normally Closed";
inline constexpr const char* kRangeDryContactNormallyOpen = "Dry Contact Normally Open";
inline constexpr const char* kRangeThermistorC = "10K Thermistor C";
inline constexpr const char* kRangeThermistorF = "10K Thermistor F";
inline constexpr const char* kRange0To5Vdc = "0-5VDC";
inline constexpr const char* kRange0To10Vdc = "0-10VDC";
// Padded with a space on each side so it can sit between two other texts without joining them.
inline constexpr const char* kRawRange = " Raw Range ";

// The hardware switch codes are held as text. "0", "1" and "2" pair with Off, Auto and Hand below,
// the same order the Modbus help rows give for the output hardware switch register.
inline constexpr const char* kSwitchCode0 = "0";
inline constexpr const char* kSwitchCode1 = "1";
inline constexpr const char* kSwitchCode2 = "2";
inline constexpr const char* kHardwareSwitchOff = "Hardware Switch Off";
inline constexpr const char* kHardwareSwitchAuto = "Hardware Switch Auto";
inline constexpr const char* kHardwareSwitchHand = "Hardware Switch Hand";
// Each switch list ends with an Undefined name. The software list names two states against the
// hardware list's three.
inline constexpr const char* kHardwareSwitchUndefined = "Hardware Switch Undefined";
inline constexpr const char* kSoftwareSwitchAuto = "Software Switch Auto";
inline constexpr const char* kSoftwareSwitchManual = "Software Switch Manual";
inline constexpr const char* kSoftwareSwitchUndefined = "Software Switch Undefined";

inline constexpr const char* kItemSeparator = " ";
// Three separators of rising weight: a space inside an item, a comma and space between fields, and
// a spaced equals sign before a value.
inline constexpr const char* kFieldSeparator = ", ";
inline constexpr const char* kValueSeparator = " = ";
inline constexpr const char* kItemNumberFormat = "%d";

// Each message names the output kind and which of its three lists (hardware switch, software
// switch or type-range) had a size the printer refused. The analog and digital sets differ only in
// the kind word.
inline constexpr const char* kAnalogHardwareSwitchSizeMessage =
    "Unable to display Analog Output status. Invalid analog hardware switch size";
inline constexpr const char* kAnalogSoftwareSwitchSizeMessage =
    "Unable to display Analog Output status. Invalid analog software switch size";
inline constexpr const char* kAnalogRangeSizeMessage =
    "Unable to display Analog Output status. Invalid analog type - range size";
inline constexpr const char* kDigitalHardwareSwitchSizeMessage =
    "Unable to display Digital Output status. Invalid digital hardware switch size";
inline constexpr const char* kDigitalSoftwareSwitchSizeMessage =
    "Unable to display Digital Output status. Invalid digital software switch size";
inline constexpr const char* kDigitalRangeSizeMessage =
    "Unable to display Digital Output status. Invalid digital type - range size";
