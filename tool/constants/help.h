// Fixed texts of the usage text, the command help and the two listings.
#pragma once

// Usage text.
inline constexpr const char* kUsageVersionPrefix = " v";
inline constexpr const char* kUsageSupportLine =
    "For support, contact the supplier of your module.";
inline constexpr const char* kUsageSyntaxPrefix = "Syntax:  ";
// The syntax line opens with kUsageSyntaxPrefix and closes with this suffix, which holds the
// placeholders for commands and options.
inline constexpr const char* kUsageSyntaxSuffix = " <commands> <<options>>";

// Command help.
inline constexpr const char* kHeadingSerialCommands = "Serial Commands:";
inline constexpr const char* kHeadingIpCommands = "IP Commands:";
inline constexpr const char* kHeadingOptions = "Options:";
inline constexpr const char* kHeadingExamples = "Examples:";
// A row sits one tab in and its description two tabs in, so every description starts one tab stop
// to the right of its row.
inline constexpr const char* kRowIndent = "\t";
inline constexpr const char* kDescriptionIndent = "\t\t";
// An option name goes between these two texts, so com_port prints as a tab, then <com_port> and a
// trailing space.
inline constexpr const char* kOptionOpen = "\t<";
inline constexpr const char* kOptionClose = "> ";
inline constexpr const char* kWordSeparator = " ";

// Listings.
inline constexpr const char* kHeaderBacnetObjects = "Instance\tDefault\tDescription";
inline constexpr const char* kHeaderModbusRegisters = "Register\tDefault\tDescription";
inline constexpr const char* kColumnGap = "\t\t";
inline constexpr const char* kColumnSeparator = "\t";
