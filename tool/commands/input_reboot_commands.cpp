// Input type, reboot, buzzer and module clock commands, and the reboot step
// that the IP configuration commands share.
#include "tool/context/tool_context.h"

#include <functional>

#include "modbus/register_operations.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "tool/checks/argument_checks.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"
#include "tool/context/model_check.h"
#include "tool/context/module_link.h"
#include "tool/context/setting_steps.h"
#include "tool/printers/status_printers.h"

namespace {

// Minimum word counts for each command form. A shorter list returns false before anything is
// parsed, while a rejected argument returns true after its message. Each serial form needs one
// word more than its IP form.
constexpr int kComSetInputMinimum = 6;
constexpr int kIpSetInputMinimum = 5;
constexpr int kComSetRebootMinimum = 4;
constexpr int kIpSetRebootMinimum = 3;
constexpr int kComSetBuzzerMinimum = 4;
constexpr int kIpSetBuzzerMinimum = 3;
constexpr int kIpSetTimeMinimum = 3;
// Seconds, minutes, hours, day, day of week, month and year offset, written to consecutive
// registers from m_nModuleTimeRegister.
constexpr int kModuleTimeFieldCount = 7;

// Writes the type code of one input; on success prints the gap and the
// inputs' configuration as read back, on failure the message. Always true.
bool WriteInputType(int nInput, int nType, int nRangeRegister, const RegisterWriter& write,
                    const std::function<void()>& readBack)
{
    CString strProgress;
    strProgress.Format("%s%d%s", kSettingInputPrefix, nInput, kSettingInputSuffix);
    PrintProgressLine(strProgress);
    // Input n lives at nRangeRegister + n - 1, so with a range register of 100, input 3 writes
    // register 102.
    if (!write(nRangeRegister + nInput - 1, nType))
        return ReportAndSucceed(kFailedToSetInputType);
    PrintReadBackGap();
    // The read-back runs only after a successful write, and its own result is ignored.
    readBack();
    return true;
}

// One dot every 1.5 s while the module restarts, flushed as it goes.
void WaitForReboot(bool bLongWait)
{
    // The wait is the dot count times kRebootDotIntervalMs; the IP configuration commands ask for
    // the long count.
    int nDots = bLongWait ? kRebootDotsLong : kRebootDotsShort;
    for (int i = 0; i < nDots; ++i) {
        ConsoleWrite(kRebootDot);
        Sleep(kRebootDotIntervalMs);
    }
}

// Ends the "\tRebooting Module" line, then the message after an empty line.
void PrintManualReboot()
{
    ConsoleWriteLine();
    ConsoleWriteLine();
    ConsoleWriteLine(kManuallyRebootModule);
}

}  // namespace

// ---- input type ----

bool CToolContext::ComSetInput(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetInputMinimum)
        return false;
    int nPort = 0;
    int nBaud = 0;
    // All three arguments are parsed before any test, so each bad argument prints its own message
    // in a single run.
    bool bLinkAccepted = ParseComLink(arrArguments, nPort, nBaud);
    // The upper bound is the context's input count: "4" allows inputs 1 to 4, and a non-numeric
    // count rejects every input.
    int nInput = ParseInputNumber(arrArguments.GetAt(4), AtoiText(m_strInputCount));
    int nType = ParseInputType(arrArguments.GetAt(5));
    if (!bLinkAccepted || nInput == 0 || nType == 0)
        return true;
    // The model check comes before any write; when it fails, the command still returns true.
    if (!CheckModelBeforeSetting(CModuleLink(*this, nPort, nBaud)))
        return true;
    return WriteInputType(nInput, nType, m_nInputRangeRegister, MakeRtuVerifiedWriter(m_rtu, nPort, nBaud),
                          [this, nPort, nBaud]() { ComReadInputConfig(nPort, nBaud); });
}

bool CToolContext::IpSetInput(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetInputMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    int nInput = ParseInputNumber(arrArguments.GetAt(3), AtoiText(m_strInputCount));
    int nType = ParseInputType(arrArguments.GetAt(4));
    bool bIpAccepted = CheckIpArgument(strIp);
    if (nInput == 0 || nType == 0 || !bIpAccepted)
        return true;
    if (!CheckModelBeforeSetting(CModuleLink(*this, strIp)))
        return true;
    // strIp is captured by reference; the lambda is called inside WriteInputType while strIp still
    // exists.
    return WriteInputType(nInput, nType, m_nInputRangeRegister, MakeTcpVerifiedWriter(m_tcp, strIp),
                          [this, &strIp]() { IpReadInputConfig(strIp); });
}

// ---- reboot ----

bool CToolContext::ComRebootModule(int nPort, int nBaud, bool bLongWait)
{
    ConsoleWrite(kRebootingModule);
    // With a reboot register below 1, no write is tried; the serial form prints the manual message
    // itself and returns true.
    if (m_nRebootRegister < 1) {
        PrintManualReboot();
        return true;
    }
    // The module must acknowledge the reboot request before it goes quiet.
    if (!RtuWriteRegister(m_rtu, nPort, nBaud, m_nRebootRegister, m_nRebootValue, false)) {
        ConsoleWriteLine();
        return FailWithMessage(kFailedToRebootModule);
    }
    WaitForReboot(bLongWait);
    return true;
}

bool CToolContext::IpRebootModule(const CString& strIp, bool bLongWait)
{
    ConsoleWrite(kRebootingModule);
    // Here a missing reboot register gives false, and printing the manual message is left to the
    // caller.
    if (m_nRebootRegister < 1)
        return false;
    // Request only: a restarting module may never answer it.
    TcpWriteRegister(m_tcp, strIp, m_nRebootRegister, m_nRebootValue, false);
    WaitForReboot(bLongWait);
    return true;
}

bool CToolContext::ComSetReboot(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetRebootMinimum)
        return false;
    int nPort = 0;
    int nBaud = 0;
    if (!ParseComLink(arrArguments, nPort, nBaud))
        return true;
    if (CheckModelBeforeSetting(CModuleLink(*this, nPort, nBaud)))
        ComRebootModule(nPort, nBaud, false);
    return true;
}

bool CToolContext::IpSetReboot(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetRebootMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    if (!CheckIpArgument(strIp))
        return true;
    if (!IpRebootModule(strIp, false))
        PrintManualReboot();
    return true;
}

// ---- buzzer ----

bool CToolContext::ComSetBuzzer(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kComSetBuzzerMinimum)
        return false;
    int nPort = 0;
    int nBaud = 0;
    if (!ParseComLink(arrArguments, nPort, nBaud))
        return true;
    ConsoleWrite(kSilencingBuzzer);
    // The write result is not tested, so the command returns true and prints nothing more whether
    // or not the module took the write.
    RtuWriteRegister(m_rtu, nPort, nBaud, kBuzzerRegister, kBuzzerSilenceValue, false);
    return true;
}

bool CToolContext::IpSetBuzzer(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetBuzzerMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    if (!CheckIpArgument(strIp))
        return true;
    ConsoleWrite(kSilencingBuzzer);
    TcpWriteRegister(m_tcp, strIp, kBuzzerRegister, kBuzzerSilenceValue, false);
    return true;
}

// ---- module clock ----

bool CToolContext::IpWriteModuleTime(const CString& strIp)
{
    ConsoleWrite(kSettingModuleTime);
    // One reading of the clock for all seven registers.
    SystemTimeFields now;
    GetLocalTimeFields(now);
    const int values[kModuleTimeFieldCount] = {
        now.nSecond, now.nMinute, now.nHour, now.nDay, now.nDayOfWeek, now.nMonth, now.nYear - kModuleYearBase,
    };
    for (int i = 0; i < kModuleTimeFieldCount; ++i) {
        // The first failed write stops the loop; fields already written stay in the module.
        if (!TcpWriteRegisterTwice(m_tcp, strIp, m_nModuleTimeRegister + i, values[i], true))
            return false;
    }
    return true;
}

bool CToolContext::IpSetTime(CStringArray& arrArguments)
{
    if (arrArguments.GetSize() < kIpSetTimeMinimum)
        return false;
    CString strIp = arrArguments.GetAt(2);
    if (!CheckIpArgument(strIp))
        return true;
    if (!IpWriteModuleTime(strIp)) {
        ConsoleWriteLine();
        ConsoleWriteLine();
        ConsoleWriteLine(kFailedToSetModuleTime);
    }
    // Ends the progress line in both cases, after the failure message when there was one.
    ConsoleWriteLine();
    // Read back whether or not the writes succeeded.
    CStringArray arrValues;
    // The read asks for m_nModuleTimeCount registers, but the time prints only when exactly seven
    // values come back.
    if (TcpReadRegisters(m_tcp, strIp, m_nModuleTimeRegister, m_nModuleTimeCount, arrValues) &&
        arrValues.GetSize() == kModuleTimeFieldCount)
        PrintModuleTime(arrValues);
    return true;
}
