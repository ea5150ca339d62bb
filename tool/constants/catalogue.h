// The catalogue: where it lives in the key store, its key names and the
// names of its values.
#pragma once

// Parent of the tool's own key.
inline constexpr const char* kCatalogueRootPath = "SOFTWARE\\KVL\\Services";

inline constexpr const char* kKeyFirmwares = "Firmwares";
inline constexpr const char* kKeyHardwares = "Hardwares";
inline constexpr const char* kKeyModels = "Models";
inline constexpr const char* kKeyDefaults = "Defaults";
inline constexpr const char* kKeyHelps = "Helps";
inline constexpr const char* kKeyHelpsCom = "COM";
inline constexpr const char* kKeyHelpsIp = "IP";
inline constexpr const char* kKeyHelpsOpts = "OPTS";
inline constexpr const char* kKeyHelpsSynt = "SYNT";
inline constexpr const char* kKeyBacnet = "BACnet";
inline constexpr const char* kKeyModbus = "Modbus";
inline constexpr const char* kKeyModbusRegisters = "Registers";
inline constexpr const char* kKeyModbusHelp = "Help";

// Group word of the general commands' help rows (the other two groups are
// the command groups "COM" and "IP").
inline constexpr const char* kHelpGroupSynt = "SYNT";

// Between the model number and the hardware revision in a model key name.
inline constexpr const char* kModelKeySeparator = "-";
// Field delimiter of the lists and table rows.
inline constexpr const char* kListDelimiters = ",";
// Name of an option description's key: the option's key, a backslash and
// the description's number in two digits at least.
inline constexpr const char* kOptionDescriptionKeyFormat = "%s\\%.2d";

// Values of the tool's own key.
inline constexpr const char* kValueVersion = "Version";
inline constexpr const char* kValueModel = "Model";

// Values of the help, option, object, register and legend keys.
inline constexpr const char* kValueCommand = "Command";
inline constexpr const char* kValueDescription = "Description";
inline constexpr const char* kValueSyntax = "Syntax";
inline constexpr const char* kValueExample = "Example";
inline constexpr const char* kValueOption = "Option";
inline constexpr const char* kValueType = "Type";
inline constexpr const char* kValueInstance = "Instance";
inline constexpr const char* kValueDefault = "Default";
inline constexpr const char* kValueValue = "Value";

// Values of the Defaults key, in the order they are written.
inline constexpr const char* kValueBacnetPort = "BACnet Port";
inline constexpr const char* kValueIpAddress = "IP Address";
inline constexpr const char* kValueNetmask = "Netmask";
inline constexpr const char* kValueGateway = "Gateway";
inline constexpr const char* kValueModbus = "Modbus";
inline constexpr const char* kValuePort0 = "Port0";
inline constexpr const char* kValuePort1 = "Port1";
inline constexpr const char* kValueBaud0 = "Baud0";
inline constexpr const char* kValueBaud1 = "Baud1";
inline constexpr const char* kValueProto0 = "Proto0";
inline constexpr const char* kValueProto1 = "Proto1";
inline constexpr const char* kValueInputs = "Inputs";
inline constexpr const char* kValueInputsDescription = "Inputs Description";
inline constexpr const char* kValueOutputsA = "OutputsA";
inline constexpr const char* kValueOutputsADescription = "OutputsA Description";
inline constexpr const char* kValueOutputsD = "OutputsD";
inline constexpr const char* kValueOutputsDDescription = "OutputsD Description";
inline constexpr const char* kValueModelRegister = "Model Register";
inline constexpr const char* kValueSerialNumberRegister = "Serial Number Register";
inline constexpr const char* kValueFirmwareVersionRegister = "Firmware Version Register";
inline constexpr const char* kValueHardwareVersionRegister = "Hardware Version Register";
inline constexpr const char* kValueInputsValueRegister = "Inputs Value Register";
inline constexpr const char* kValueInputsRangeRegister = "Inputs Range Register";
inline constexpr const char* kValueInputsSwitchRegister = "Inputs Switch Register";
inline constexpr const char* kValueInputsTypeRegister = "Inputs Type Register";
