// The COM port listing and baud scan over device keys laid out in the key
// store and ports that open, or answer, only where a test says so.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fakes/fake_serial_port.h"
#include "fakes/sleep_recorder.h"
#include "net/com_ports.h"
#include "platform/key_store.h"
#include "tool/catalogue/store_functions.h"
#include "unit/printer_test_support.h"

namespace {

// Ports by device path: whether they open, and the baud rate at which a
// module answers (0: none).
struct CPortBench {
    // Device paths, with the "\\.\" prefix that Plug adds, whose Open succeeds; a path not in this
    // set fails to open, and the listing then leaves that port out.
    std::set<std::string> setOpening;
    // A port answers only while its line settings match this rate; a path with no entry stays
    // silent at every rate.
    std::map<std::string, int> mapModuleBaud;
    // Holds every Open call, including failed ones, so a test can count the transactions and check
    // whether each was read-only.
    std::vector<std::string> arrOpened;  // "path read-only?" in order
};

// The factory makes a new port for each use, and every port shares one bench by reference, so the
// fixture's m_bench must outlive each port.
class CBenchPort : public CSerialPort {
public:
    explicit CBenchPort(CPortBench& bench) : m_bench(bench) {}
    bool Open(const CString& strPortPath, bool bReadOnly) override
    {
        // The path is kept before the open result is known, so Read can find this port's module
        // later, and even a failed open is recorded.
        m_strPath = strPortPath.GetString();
        m_bench.arrOpened.push_back(m_strPath + (bReadOnly ? " r" : " rw"));
        return m_bench.setOpening.count(m_strPath) > 0;
    }
    bool SetQueueSizes(int, int) override { return true; }
    bool SetLineSettings(int nBaudRate, int) override
    {
        // Only the rate is kept; Read compares it with the bench rate to decide whether the module
        // answers.
        m_nBaud = nBaudRate;
        return true;
    }
    bool SetTimeouts(const SerialTimeouts&) override { return true; }
    bool Purge() override { return true; }
    bool Write(const std::uint8_t*, int nLength, int& nWritten) override
    {
        // Every byte is reported as written and then dropped, so these tests never check the
        // request bytes through the port.
        nWritten = nLength;
        return true;
    }
    bool Read(std::uint8_t* pBuffer, int nMaxBytes, int& nRead) override
    {
        // A silent port is a successful read of zero bytes, not a read error.
        nRead = 0;
        auto it = m_bench.mapModuleBaud.find(m_strPath);
        if (it == m_bench.mapModuleBaud.end() || it->second != m_nBaud)
            return true;
        // The reply is a function-3 answer from unit 0xFF with its CRC added; any bytes past
        // nMaxBytes are dropped rather than written past the buffer.
        for (std::uint8_t b : WithModbusCrc({0xFF, 0x03, 0x02, 0x00, 0x4A})) {
            if (nRead < nMaxBytes)
                pBuffer[nRead++] = b;
        }
        return true;
    }
    void Close() override {}

private:
    CPortBench& m_bench;
    std::string m_strPath;
    int m_nBaud = 0;
};

// The output labels each enumerator: FTDIBUS as "FTDI", ACPI as "Fixed" and USB as "USB".
const char* const kFtdi = "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS";
const char* const kAcpi = "SYSTEM\\CurrentControlSet\\Enum\\ACPI";
const char* const kUsb = "SYSTEM\\CurrentControlSet\\Enum\\USB";

class ComPortsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Device keys are switched off and the store is reset, so a listing sees only the keys a
        // test adds; NoPortsAtAll depends on this.
        SetDeviceKeysEnabled(false);
        ResetKeyStore();
        SetSerialPortFactory([this]() { return std::unique_ptr<CSerialPort>(new CBenchPort(m_bench)); });
    }

    void TearDown() override
    {
        // The factory is cleared first, so no port made after this test can reach its bench.
        SetSerialPortFactory(nullptr);
        ResetKeyStore();
        SetDeviceKeysEnabled(true);
    }

    // A device instance key; an empty text leaves that value out.
    static void AddInstance(const char* pszEnumerator, const std::string& strInstance, const char* pszFriendly,
                            const char* pszPort)
    {
        // For example, kUsb and "VID_10C4&PID_EA60\\0001" give
        // "...\\Enum\\USB\\VID_10C4&PID_EA60\\0001".
        const CString strKey = CString(pszEnumerator) + "\\" + strInstance.c_str();
        // The key is made even when both texts are empty, so an instance with no values still
        // exists.
        EnsureMachineKey(strKey);
        if (*pszFriendly)
            WriteMachineString(strKey, "FriendlyName", pszFriendly);
        // PortName goes in the "Device Parameters" subkey, not in the instance key itself.
        if (*pszPort)
            WriteMachineString(strKey + "\\Device Parameters", "PortName", pszPort);
    }

    void Plug(const char* pszPort, int nModuleBaud = 0)
    {
        // "COM1" becomes "\\.\COM1", the same path the code under test opens; with nModuleBaud 0
        // the port opens but never answers.
        const std::string strPath = std::string("\\\\.\\") + pszPort;
        m_bench.setOpening.insert(strPath);
        if (nModuleBaud)
            m_bench.mapModuleBaud[strPath] = nModuleBaud;
    }

    std::string List(int nMode)
    {
        // ListComPorts must return true even when it finds no ports.
        return CaptureOutput([&] { EXPECT_TRUE(ListComPorts(m_rtu, nMode)); });
    }

    CPortBench m_bench;
    CSleepRecorder m_sleeps;
    CRtuMaster m_rtu;
};

// With a module at 9600, the first rate finds it and the scan stops there; with no module, all
// five rates are tried and one blank line follows.
const char* const kScanToFirst = "\tScanning 9600\n\t\tFound Device\n\n\n";
const char* const kScanNothing =
    "\tScanning 9600\n\tScanning 19200\n\tScanning 38400\n\tScanning 56000\n\tScanning 115200\n\n";

TEST_F(ComPortsTest, NoPortsAtAll)
{
    EXPECT_EQ(List(0), "\nNo COM ports found\n");
    EXPECT_EQ(List(2), "\nNo COM ports found\n");
}

TEST_F(ComPortsTest, PassesInOrderWithTheirLabelsAndOnlyPortsThatQualify)
{
    AddInstance(kUsb, "VID_10C4&PID_EA60\\0001", "Bridge (COM34)", "COM34");
    // The blanks and tabs around both values are trimmed in the output.
    AddInstance(kAcpi, "PNP0501\\1", " Communications Port (COM2)\t", "\tCOM2 ");
    AddInstance(kAcpi, "PNP0501\\0", "Communications Port (COM1)", "COM1");
    AddInstance(kFtdi, "VID_0403+PID_6001+AA\\0000", "Converter (COM33)", "COM33");
    // Left out: a port name in lower case, a missing friendly name, a
    // missing port name, a port that does not open.
    AddInstance(kUsb, "VID_1111&PID_0001\\X", "Lower (com35)", "com35");
    AddInstance(kUsb, "VID_1111&PID_0002\\X", "", "COM36");
    AddInstance(kUsb, "VID_1111&PID_0003\\X", "No port name", "");
    AddInstance(kUsb, "VID_1111&PID_0004\\X", "Absent (COM37)", "COM37");
    // The same port under a second key is listed again.
    AddInstance(kUsb, "VID_1111&PID_0005\\X", "Again (COM33)", "COM33");
    // "com35" and "COM35" are plugged, but the lower-case name is not listed and COM35 has no key;
    // COM37 has a key but is not plugged.
    for (const char* pszPort : {"COM1", "COM2", "COM33", "COM34", "com35", "COM35", "COM36"})
        Plug(pszPort);

    // The order follows the enumerators (FTDIBUS, ACPI, USB) and then the instance key names.
    // PNP0501\0 comes before PNP0501\1 even though it was added later.
    EXPECT_EQ(List(0),
              "\n"
              "COM33\tFTDI - Converter (COM33)\n"
              "COM1\tFixed - Communications Port (COM1)\n"
              "COM2\tFixed - Communications Port (COM2)\n"
              "COM34\tUSB - Bridge (COM34)\n"
              "COM33\tUSB - Again (COM33)\n");
    // Every open of the listing is a read-only presence test.
    for (const std::string& strOpen : m_bench.arrOpened)
        EXPECT_EQ(strOpen.substr(strOpen.size() - 2), " r") << strOpen;
}

// COM33 opens but is silent, so all five rates are tried; COM1 answers at its second rate, 19200,
// and the scan stops there. COM34 is then only listed, even though its module would answer at
// 9600.
TEST_F(ComPortsTest, ScanStopsAtTheFirstModuleInModeOne)
{
    AddInstance(kFtdi, "A\\0000", "First (COM33)", "COM33");
    AddInstance(kAcpi, "PNP0501\\0", "Second (COM1)", "COM1");
    AddInstance(kUsb, "B\\0000", "Third (COM34)", "COM34");
    Plug("COM33");
    Plug("COM1", 19200);
    Plug("COM34", 9600);

    EXPECT_EQ(List(1), std::string("\n") + "COM33\tFTDI - First (COM33)\n" + kScanNothing +
                           "COM1\tFixed - Second (COM1)\n\tScanning 9600\n\tScanning 19200\n\t\tFound Device\n\n\n"
                           "COM34\tUSB - Third (COM34)\n");
}

// Each listed port is scanned until its own first answer: COM34 answers only at the last rate,
// 115200, and COM35 answers at none.
TEST_F(ComPortsTest, ModeTwoScansEveryListedPort)
{
    AddInstance(kFtdi, "A\\0000", "First (COM33)", "COM33");
    AddInstance(kUsb, "B\\0000", "Second (COM34)", "COM34");
    AddInstance(kUsb, "C\\0000", "Third (COM35)", "COM35");
    Plug("COM33", 9600);
    Plug("COM34", 115200);
    Plug("COM35");

    EXPECT_EQ(List(2), std::string("\n") + "COM33\tFTDI - First (COM33)\n" + kScanToFirst +
                           "COM34\tUSB - Second (COM34)\n\tScanning 9600\n\tScanning 19200\n\tScanning 38400\n"
                           "\tScanning 56000\n\tScanning 115200\n\t\tFound Device\n\n\n" +
                           "COM35\tUSB - Third (COM35)\n" + kScanNothing);
}

// A "COM" with no number is listed but gets no "Scanning" lines, even in mode 2.
TEST_F(ComPortsTest, PortNamedComWithoutNumberIsListedButNotScanned)
{
    AddInstance(kUsb, "A\\0000", "Odd", "COM");
    Plug("COM");
    EXPECT_EQ(List(2), "\nCOM\tUSB - Odd\n");
}

// No key is needed here; 38400 is the third rate, so the master keeps the settings of that third
// and last transaction.
TEST_F(ComPortsTest, ScanReadsRegisterOneAtUnit255OncePerRate)
{
    Plug("COM5", 38400);
    CString strPort = "COM5";
    bool bFound = false;
    const std::string strOutput = CaptureOutput([&] { bFound = ScanComPort(m_rtu, strPort); });
    EXPECT_TRUE(bFound);
    EXPECT_EQ(strOutput, "\tScanning 9600\n\tScanning 19200\n\tScanning 38400\n\t\tFound Device\n\n\n");
    EXPECT_EQ(m_rtu.m_nBaudRate, 38400);
    EXPECT_EQ(m_rtu.m_nUnit, 255);
    EXPECT_EQ(m_rtu.m_nFunction, 3);
    EXPECT_EQ(m_rtu.m_nStartAddress, 0);
    EXPECT_EQ(m_rtu.m_nCount, 1);
    EXPECT_EQ(m_rtu.m_nReplyDelay, 100);
    EXPECT_EQ(m_rtu.m_strPort, "\\\\.\\COM5");
    // One try per rate: three transactions, read-write opens.
    EXPECT_EQ(m_bench.arrOpened, std::vector<std::string>(3, "\\\\.\\COM5 rw"));
}

// COM0 is treated like a name with no number: it prints nothing and opens no port.
TEST_F(ComPortsTest, ScanOfAPortNameWithoutNumberPrintsNothing)
{
    CString strPort = "COM0";
    EXPECT_EQ(CaptureOutput([&] { EXPECT_FALSE(ScanComPort(m_rtu, strPort)); }), "");
    EXPECT_TRUE(m_bench.arrOpened.empty());
}

}  // namespace
