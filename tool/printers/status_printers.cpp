/*
 * Formats status values read from a module into labelled console lines: the model, versions,
 * serial number, IP settings, Modbus address, baud rates, protocols and module time. Register
 * texts are parsed with AtoiText and then mapped to words or numbers by small switches and tables.
 * A code outside these gives either an undefined word or a fixed message in place of the labelled
 * line. The two baud-rate printers share one helper, differing only in label and in the highest
 * code the port accepts; the two protocol printers share another.
 */
#include "tool/printers/status_printers.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/console.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"

namespace {

// Maps a model register value to a name. For example, 44 gives kModelNameDx72e, and any unlisted
// value gives the undefined word.
const char* ModelName(int nModel)
{
    switch (nModel) {
    case 43: return kModelNameDx71e;
    case 44: return kModelNameDx72e;
    case 74: return kModelNameDx72rSeries;
    default: return kModelNameUndefined;
    }
}

// For an unsupported version, the separator and warning are appended on the same line rather than
// printed as a separate message.
void PrintVersionLine(const char* pszLabel, const CString& strVersion, bool bSupported,
                      const char* pszWarning)
{
    CString strLine = CString(pszLabel) + strVersion;
    if (!bSupported)
        strLine = strLine + kWarningSeparator + pszWarning;
    ConsoleWriteLine(strLine);
}

// Port 0 knows codes 5 to 7, port 1 also 8 and 9; 0 for a code the port
// does not know.
int BaudRateOfCode(int nCode, int nHighestCode)
{
    // The index is the code minus 5; for example, code 7 gives kRates[2], which is 38400. The
    // lower bound keeps the index at 0 or above, and the callers' highest codes of 7 and 9 keep it
    // within the five rates.
    static const int kRates[] = {9600, 19200, 38400, 56000, 115200};
    if (nCode < 5 || nCode > nHighestCode)
        return 0;
    return kRates[nCode - 5];
}

void PrintBaudRate(const char* pszLabel, const CString& strCode, int nHighestCode)
{
    int nRate = BaudRateOfCode(AtoiText(strCode), nHighestCode);
    // 0 serves as the unknown-code mark because no listed rate is 0. The fixed message then
    // replaces the whole line, label included.
    if (nRate == 0) {
        PrintMessage(kMsgInvalidBaudRate);
        return;
    }
    CString strRate;
    strRate.Format(kBaudRateFormat, nRate);
    ConsoleWriteLine(CString(pszLabel) + strRate);
}

void PrintProtocol(const char* pszLabel, const CString& strCode)
{
    const char* pszName = nullptr;
    // Codes 0, 1 and 2 each name a protocol. Any other code prints kProtocolNotConfigured without
    // the label.
    switch (AtoiText(strCode)) {
    case 0: pszName = kProtocolNameNotConfigured; break;
    case 1: pszName = kProtocolNameBacnetMstp; break;
    case 2: pszName = kProtocolNameModbusRtu; break;
    default:
        PrintMessage(kProtocolNotConfigured);
        return;
    }
    ConsoleWriteLine(CString(pszLabel) + pszName);
}

bool InRange(int nValue, int nLowest, int nHighest)
{
    return nValue >= nLowest && nValue <= nHighest;
}

// The clock fields as a formatted local time; false when the fields make no
// date the calendar conversion accepts.
bool FormatModuleTime(const CStringArray& arrValues, CString& strText)
{
    // Positions 0 to 6 hold second, minute, hour, day, day of week, month and year. The caller has
    // already checked that there are exactly seven entries.
    SystemTimeFields fields;
    fields.nSecond = AtoiText(arrValues.GetAt(0));
    fields.nMinute = AtoiText(arrValues.GetAt(1));
    fields.nHour = AtoiText(arrValues.GetAt(2));
    fields.nDay = AtoiText(arrValues.GetAt(3));
    fields.nDayOfWeek = AtoiText(arrValues.GetAt(4));
    fields.nMonth = AtoiText(arrValues.GetAt(5));
    int nYearValue = AtoiText(arrValues.GetAt(6));
    // The day is checked only against 1 to 31, so a day such as 31 in a shorter month is left to
    // MakeLocalTimeValue. The day of week is not range-checked here.
    if (!InRange(fields.nMonth, 1, 12) || !InRange(fields.nDay, 1, 31) || !InRange(fields.nHour, 0, 23) ||
        !InRange(fields.nMinute, 0, 59) || !InRange(fields.nSecond, 0, 59) || !InRange(nYearValue, 0, 1000))
        return false;
    // The register holds years counted from 2000; for example, a stored 15 becomes 2015.
    fields.nYear = nYearValue + 2000;
    std::int64_t nTime = 0;
    // Both steps must succeed. If either fails, the caller prints kModuleTimeInvalid in place of
    // the time.
    return MakeLocalTimeValue(fields, nTime) && FormatLocalTime(nTime, kModuleTimePattern, strText);
}

}  // namespace

void PrintModel(int nModel, int nHardware)
{
    CString strCodes;
    // The raw codes follow the name in brackets, so an unknown model still shows its numbers.
    strCodes.Format(kModelCodesFormat, nModel, nHardware);
    ConsoleWriteLine(CString(kModelLabel) + ModelName(nModel) + kModelCodesOpen + strCodes + kModelCodesClose);
}

void PrintFirmwareVersion(const CString& strVersion, bool bSupported)
{
    PrintVersionLine(kFirmwareVersionLabel, strVersion, bSupported, kUntestedFirmwareWarning);
}

void PrintHardwareVersion(const CString& strRevision, bool bSupported)
{
    PrintVersionLine(kHardwareVersionLabel, strRevision, bSupported, kUntestedHardwareWarning);
}

void PrintSerialNumber(const CStringArray& arrValues)
{
    CString strLine = kSerialNumberLabel;
    // Groups are written from the last entry to the first, so the highest position starts the
    // line.
    for (int i = arrValues.GetSize() - 1; i >= 0; --i) {
        CString strGroup;
        strGroup.Format(kSerialNumberGroupFormat, static_cast<unsigned>(AtoiText(arrValues.GetAt(i))));
        strLine += strGroup;
    }
    ConsoleWriteLine(strLine);
}

void PrintIpConfiguration(const CStringArray& arrValues)
{
    // Position 0 is the mode; then three blocks of four octets, each block
    // one labelled line. Pieces go out one by one, so a short list leaves
    // its last line open.
    static const char* const kBlockLabels[] = {kIpAddressLabel, kNetmaskLabel, kGatewayLabel};
    // Entries past position 12 are ignored.
    for (int i = 0; i < arrValues.GetSize() && i < 13; ++i) {
        const CString strText = arrValues.GetAt(i);
        if (i == 0) {
            ConsoleWriteLine(CString(kIpModeLabel) + (AtoiText(strText) != 0 ? kIpModeDhcp : kIpModeStatic));
            continue;
        }
        // For example, i = 5 is octet 0 of block 1, so the netmask label starts a new line. i = 4
        // is octet 3 and ends the address line.
        int nOctet = (i - 1) % 4;
        CString strPiece = nOctet == 0 ? CString(kBlockLabels[(i - 1) / 4]) + strText : strText;
        if (nOctet == 3)
            ConsoleWriteLine(strPiece);
        else
            ConsoleWrite(strPiece + kOctetSeparator);
    }
}

void PrintModbusAddress(const CString& strAddress)
{
    ConsoleWriteLine();
    ConsoleWriteLine(CString(kModbusAddressLabel) + strAddress);
}

void PrintBaudRate0(const CString& strCode)
{
    PrintBaudRate(kBaudRate0Label, strCode, 7);
}

void PrintBaudRate1(const CString& strCode)
{
    PrintBaudRate(kBaudRate1Label, strCode, 9);
}

void PrintProtocol0(const CString& strCode)
{
    PrintProtocol(kProtocol0Label, strCode);
}

void PrintProtocol1(const CString& strCode)
{
    PrintProtocol(kProtocol1Label, strCode);
}

void PrintModuleTime(const CStringArray& arrValues)
{
    // Any count other than seven prints nothing at all, not even the label.
    if (arrValues.GetSize() != 7)
        return;
    CString strTime;
    if (!FormatModuleTime(arrValues, strTime))
        strTime = kModuleTimeInvalid;
    ConsoleWriteLine(CString(kModuleTimeLabel) + strTime);
}
