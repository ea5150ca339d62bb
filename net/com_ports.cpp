/*
 * Lists COM ports found under the system's device keys and can probe each one for a Modbus RTU
 * module. ListComPorts walks each enumerator key, its device subkeys and their instance subkeys,
 * and passes every instance to ListInstance. ListInstance reads the port name, checks that the
 * port opens, prints it and, depending on the mode, calls ScanComPort. ScanComPort reconfigures
 * the shared CRtuMaster once per baud rate and stops at the first rate that gets a reply. A single
 * ListingState carries the count and the found flag across all passes.
 */
#include "net/com_ports.h"

#include "platform/console.h"
#include "platform/serial_port.h"
#include "tool/checks/argument_checks.h"
#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/printers/printable_text.h"

namespace {

// One enumerator key to walk, plus the label printed between a port's name and its friendly name.
struct EnumeratorPass {
    const char* pszKey;
    const char* pszLabel;
};

const EnumeratorPass kPasses[] = {
    {kEnumKeyFtdiBus, kPortLabelFtdi},
    {kEnumKeyAcpi, kPortLabelFixed},
    {kEnumKeyUsb, kPortLabelUsb},
};

const int kScanBaudRates[] = {9600, 19200, 38400, 56000, 115200};

// Read of register 1 at unit 255, function 3, no parity, 100 ms reply delay.
const int kScanParity = 0;
const int kScanUnit = 255;
const int kScanFunction = 3;
const int kScanRegister = 1;
const int kScanCount = 1;
const int kScanReplyDelay = 100;
const int kScanTries = 1;

// The port opens for reading with nobody else holding it; it is closed again
// at once.
bool CanOpenPort(const CString& strPortName)
{
    std::unique_ptr<CSerialPort> port = CreateSerialPort();
    if (!port->Open(CString(kDevicePathPrefix) + strPortName, true))
        return false;
    port->Close();
    return true;
}

// Shared by every pass. nCount decides whether the "no ports" line is printed, and bFound, once
// set, stops scanning for the rest of the listing, later passes included.
struct ListingState {
    int nCount = 0;
    bool bFound = false;
};

void ListInstance(CRtuMaster& rtu, int nMode, const EnumeratorPass& pass, const CString& strKey,
                  ListingState& state)
{
    CString strFriendlyName;
    if (!ReadMachineStringTrimmed(strKey, kValueFriendlyName, strFriendlyName))
        return;
    CString strParameters;
    JoinKeyPath(strParameters, strKey, kKeyDeviceParameters);
    CString strPortName;
    if (!ReadMachineStringTrimmed(strParameters, kValuePortName, strPortName))
        return;
    // Unlike a port argument, a port name must spell COM in capitals.
    if (strPortName.Left(3).Compare(kComPortPrefix) != 0)
        return;
    if (!CanOpenPort(strPortName))
        return;
    // Both names come from the system's device records, not from this program.
    ConsoleWriteLine(PrintableText(strPortName) + pass.pszLabel + PrintableText(strFriendlyName));
    ++state.nCount;
    // In mode 2 bFound is never set, so every listed port is scanned. In mode 1 the first port
    // that answers ends scanning for all later ports.
    if (nMode > 0 && !state.bFound) {
        if (ScanComPort(rtu, strPortName) && nMode == 1)
            state.bFound = true;
    }
}

}  // namespace

bool ListComPorts(CRtuMaster& rtu, int nMode)
{
    ConsoleWriteLine();
    ListingState state;
    for (const EnumeratorPass& pass : kPasses) {
        CStringArray arrDevices;
        ListMachineSubkeys(pass.pszKey, arrDevices);
        for (int nDevice = 0; nDevice < arrDevices.GetSize(); ++nDevice) {
            CString strDevice;
            JoinKeyPath(strDevice, pass.pszKey, arrDevices.GetAt(nDevice));
            CStringArray arrInstances;
            ListMachineSubkeys(strDevice, arrInstances);
            for (int nInstance = 0; nInstance < arrInstances.GetSize(); ++nInstance) {
                CString strInstance;
                JoinKeyPath(strInstance, strDevice, arrInstances.GetAt(nInstance));
                ListInstance(rtu, nMode, pass, strInstance, state);
            }
        }
    }
    if (state.nCount == 0)
        ConsoleWriteLine(kNoComPortsFound);
    return true;
}

bool ScanComPort(CRtuMaster& rtu, CString& strPortName)
{
    // A name that ParseComPort turns into 0 is not tried at any baud rate.
    const int nPort = ParseComPort(strPortName);
    if (nPort == 0)
        return false;
    for (int nBaudRate : kScanBaudRates) {
        CString strLine;
        strLine.Format(kScanningBaudFormat, nBaudRate);
        ConsoleWriteLine(strLine);
        // Configure runs again for each rate, so every attempt uses the scan settings with only
        // the baud rate changed.
        rtu.Configure(nPort, nBaudRate, kScanParity, kScanUnit, kScanFunction, kScanRegister, kScanCount,
                      kScanReplyDelay);
        if (rtu.ReadWithRetries(kScanTries) && rtu.GetValue(kScanRegister)) {
            ConsoleWriteLine(kFoundDevice);
            return true;
        }
    }
    // A blank line ends the run of baud lines when no rate got an answer.
    ConsoleWriteLine();
    return false;
}
