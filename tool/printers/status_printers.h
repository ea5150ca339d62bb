// Printers of a module's identity and communication settings. Each takes the
// register texts as the register operations return them, turns codes into
// words by fixed tables and writes its line(s) to standard output.
#pragma once

#include "platform/strings.h"

// "Model: <name> (<model>-<revision>)".
void PrintModel(int nModel, int nHardware);
// The version line; an unsupported version gets the warning on the same line.
void PrintFirmwareVersion(const CString& strVersion, bool bSupported);
void PrintHardwareVersion(const CString& strRevision, bool bSupported);
// The serial number registers, highest register first, as hex groups.
void PrintSerialNumber(const CStringArray& arrValues);
// IP mode, then address, netmask and gateway lines, by list position.
void PrintIpConfiguration(const CStringArray& arrValues);
// An empty line, then the address line.
void PrintModbusAddress(const CString& strAddress);
void PrintBaudRate0(const CString& strCode);
void PrintBaudRate1(const CString& strCode);
void PrintProtocol0(const CString& strCode);
void PrintProtocol1(const CString& strCode);
// Second, minute, hour, day, day of week, month, year - 2000; nothing unless
// exactly seven values.
void PrintModuleTime(const CStringArray& arrValues);
