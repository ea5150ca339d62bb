// Pieces shared by the setting commands: a verified register write bound to
// one link (so that the serial and the Ethernet twin of a step share one
// body) and the two spacing rules of their output.
#pragma once

#include <functional>

#include "modbus/register_operations.h"
#include "platform/console.h"
#include "platform/strings.h"
#include "tool/checks/argument_checks.h"

// A verified write, retried once; true when the register then reads back the value.
using RegisterWriter = std::function<bool(int nRegister, int nValue)>;

inline RegisterWriter MakeRtuVerifiedWriter(CRtuMaster& rtu, int nPort, int nBaud)
{
    return [&rtu, nPort, nBaud](int nRegister, int nValue) {
        return RtuWriteRegisterTwice(rtu, nPort, nBaud, nRegister, nValue, true);
    };
}

inline RegisterWriter MakeTcpVerifiedWriter(CTcpMaster& tcp, const CString& strIp)
{
    return [&tcp, strIp](int nRegister, int nValue) {
        return TcpWriteRegisterTwice(tcp, strIp, nRegister, nValue, true);
    };
}

// Parses the port (index 2) and the baud rate (index 3) of a serial command,
// both always, so that both messages can appear; true when both are accepted.
inline bool ParseComLink(const CStringArray& arrArguments, int& nPort, int& nBaud)
{
    nPort = ParseComPort(arrArguments.GetAt(2));
    nBaud = ParseBaudRate(arrArguments.GetAt(3));
    return nPort != 0 && nBaud != 0;
}

// A progress line after an empty line.
inline void PrintProgressLine(const CString& strText)
{
    ConsoleWriteLine();
    ConsoleWriteLine(strText);
}

// Two empty lines between a successful write step and its read-back.
inline void PrintReadBackGap()
{
    ConsoleWriteLine();
    ConsoleWriteLine();
}
