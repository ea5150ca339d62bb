/*
 * Pins the exact text each status printer writes by capturing its output and comparing it byte for
 * byte, newlines included. Most codes arrive as decimal strings and pick a line from a fixed set,
 * with a fallback line for anything else. The serial number, IP configuration and module time
 * printers read a list of such strings by position. The module time tests run in a fixture that
 * holds a CUtcTimeZone, so converting the fields as local time gives the same text on any machine.
 */
#include <cstdlib>
#include <ctime>

#include "fakes/time_zone.h"
#include "printer_test_support.h"
#include "tool/printers/status_printers.h"

namespace {

// A model number and a hardware number with the full line expected; the line repeats both numbers
// in parentheses whether the model is named or Undefined.
struct SModelCase {
    int nModel;
    int nHardware;
    const char* pszExpected;
};

TEST(StatusPrintersTest, ModelNamesAndFallback)
{
    // Only the model number picks the name in these rows: 74 is named with hardware 10 and 11
    // alike, while 0 and 75 fall to Undefined.
    const SModelCase cases[] = {
        {74, 10, "Model: DX72R Series (74-10)\n"},
        {43, 9, "Model: DX71E (43-9)\n"},
        {44, 9, "Model: DX72E (44-9)\n"},
        {0, 0, "Model: Undefined (0-0)\n"},
        {75, 11, "Model: Undefined (75-11)\n"},
        {74, 11, "Model: DX72R Series (74-11)\n"},
    };
    for (const SModelCase& c : cases)
        EXPECT_EQ(c.pszExpected, CaptureOutput([&] { PrintModel(c.nModel, c.nHardware); })) << c.nModel;
}

TEST(StatusPrintersTest, VersionsWarnOnTheSameLineWhenUntested)
{
    // A tested version prints alone; an untested one gets the warning after two spaces on the same
    // line.
    EXPECT_EQ("Firmware Version: 60.3\n", CaptureOutput([] { PrintFirmwareVersion("60.3", true); }));
    EXPECT_EQ("Firmware Version: 61.0  WARNING:  Untested Firmware Version.  Obtain latest tool\n",
              CaptureOutput([] { PrintFirmwareVersion("61.0", false); }));
    EXPECT_EQ("Hardware Version: 10\n", CaptureOutput([] { PrintHardwareVersion("10", true); }));
    EXPECT_EQ("Hardware Version: 11  WARNING:  Untested Hardware Version.  Obtain latest tool\n",
              CaptureOutput([] { PrintHardwareVersion("11", false); }));
}

TEST(StatusPrintersTest, SerialNumberHighestRegisterFirst)
{
    // Registers print last first, each in hexadecimal with at least two digits. The list 18, 52,
    // 86, 120 gives 78 56 34 12 run together, and 4660 then 7 gives 1234 and 07, so wide values
    // are not cut to two digits.
    EXPECT_EQ("Serial #: 78563412\n", CaptureOutput([] { PrintSerialNumber(MakeList({"18", "52", "86", "120"})); }));
    EXPECT_EQ("Serial #: \n", CaptureOutput([] { PrintSerialNumber(CStringArray()); }));
    EXPECT_EQ("Serial #: 123407\n", CaptureOutput([] { PrintSerialNumber(MakeList({"7", "4660"})); }));
    EXPECT_EQ("Serial #: FFFF00\n", CaptureOutput([] { PrintSerialNumber(MakeList({"0", "65535"})); }));
}

TEST(StatusPrintersTest, IpConfigurationByPosition)
{
    // Position 0 is the mode, 1 to 4 the address, 5 to 8 the netmask and 9 to 12 the gateway.
    const CStringArray arrDefaults =
        MakeList({"0", "169", "254", "254", "1", "255", "255", "0", "0", "169", "254", "254", "254"});
    EXPECT_EQ("IP Mode: STATIC\nIP Address: 169.254.254.1\nNetmask: 255.255.0.0\nGateway: 169.254.254.254\n",
              CaptureOutput([&] { PrintIpConfiguration(arrDefaults); }));

    // Any mode other than 0 is DHCP; positions after the gateway print nothing.
    CStringArray arrLonger = MakeList({"2", "10", "0", "0", "5", "255", "0", "0", "0", "10", "0", "0", "1", "99"});
    EXPECT_EQ("IP Mode: DHCP\nIP Address: 10.0.0.5\nNetmask: 255.0.0.0\nGateway: 10.0.0.1\n",
              CaptureOutput([&] { PrintIpConfiguration(arrLonger); }));

    // A list that ends inside an address leaves that line open.
    EXPECT_EQ("IP Mode: DHCP\nIP Address: 1.2.", CaptureOutput([] { PrintIpConfiguration(MakeList({"1", "1", "2"})); }));
    // An empty list prints not even the mode line.
    EXPECT_EQ("", CaptureOutput([] { PrintIpConfiguration(CStringArray()); }));
}

TEST(StatusPrintersTest, ModbusAddressAfterAnEmptyLine)
{
    EXPECT_EQ("\nModbus/BACnet MSTP Address: 2\n", CaptureOutput([] { PrintModbusAddress("2"); }));
}

struct SCodeCase {
    const char* pszCode;
    const char* pszPort0;
    const char* pszPort1;
};

TEST(StatusPrintersTest, BaudRateCodesPerPort)
{
    // Port 1 takes codes 5 to 9 and port 0 only 5 to 7, so 8 and 9 are valid on port 1 alone.
    // Empty text, 0, 10 and 65535 give the invalid line on both ports.
    const SCodeCase cases[] = {
        {"5", "Baud Rate0: 9600\n", "Baud Rate1: 9600\n"},
        {"6", "Baud Rate0: 19200\n", "Baud Rate1: 19200\n"},
        {"7", "Baud Rate0: 38400\n", "Baud Rate1: 38400\n"},
        {"8", "Invalid BAUD rate\n", "Baud Rate1: 56000\n"},
        {"9", "Invalid BAUD rate\n", "Baud Rate1: 115200\n"},
        {"4", "Invalid BAUD rate\n", "Invalid BAUD rate\n"},
        {"10", "Invalid BAUD rate\n", "Invalid BAUD rate\n"},
        {"0", "Invalid BAUD rate\n", "Invalid BAUD rate\n"},
        {"", "Invalid BAUD rate\n", "Invalid BAUD rate\n"},
        {"65535", "Invalid BAUD rate\n", "Invalid BAUD rate\n"},
    };
    for (const SCodeCase& c : cases) {
        EXPECT_EQ(c.pszPort0, CaptureOutput([&] { PrintBaudRate0(c.pszCode); })) << c.pszCode;
        EXPECT_EQ(c.pszPort1, CaptureOutput([&] { PrintBaudRate1(c.pszCode); })) << c.pszCode;
    }
}

TEST(StatusPrintersTest, ProtocolCodes)
{
    // Codes 0 to 2 print with their port number, code 0 as Not Configured; codes 3 and 65535 give
    // a line that carries no port number.
    const SCodeCase cases[] = {
        {"0", "Protocol0: Not Configured\n", "Protocol1: Not Configured\n"},
        {"1", "Protocol0: BACnet MSTP\n", "Protocol1: BACnet MSTP\n"},
        {"2", "Protocol0: Modbus/RTU\n", "Protocol1: Modbus/RTU\n"},
        {"3", "Protocol Not Configured\n", "Protocol Not Configured\n"},
        {"65535", "Protocol Not Configured\n", "Protocol Not Configured\n"},
    };
    for (const SCodeCase& c : cases) {
        EXPECT_EQ(c.pszPort0, CaptureOutput([&] { PrintProtocol0(c.pszCode); })) << c.pszCode;
        EXPECT_EQ(c.pszPort1, CaptureOutput([&] { PrintProtocol1(c.pszCode); })) << c.pszCode;
    }
}

// The module clock is read as local time; a fixed zone keeps the expected
// texts stable.
class ModuleTimeTest : public testing::Test {
private:
    // The zone lives as long as the fixture, so each ModuleTimeTest test runs wholly inside it.
    CUtcTimeZone m_zone;
};

// The fields come in the order second, minute, hour, day, weekday, month, year, as the rows show,
// followed by the expected line, which is empty when nothing should print.
struct STimeCase {
    std::initializer_list<const char*> values;
    const char* pszExpected;
};

TEST_F(ModuleTimeTest, FieldsFormattedAsLocalTime)
{
    // The year field counts from 2000, so 22 prints 2022 and 1000 prints 3000; the date prints as
    // month-day-year.
    const STimeCase cases[] = {
        {{"5", "4", "13", "9", "3", "3", "22"}, "Current Module Time: Wednesday 03-09-2022 13:04:05\n"},
        // The weekday comes from the date, not from the module's field.
        {{"5", "4", "13", "9", "6", "3", "22"}, "Current Module Time: Wednesday 03-09-2022 13:04:05\n"},
        // Day 30 of February rolls over into March.
        {{"0", "0", "0", "30", "0", "2", "22"}, "Current Module Time: Wednesday 03-02-2022 00:00:00\n"},
        {{"59", "59", "23", "31", "0", "12", "1000"}, "Current Module Time: Wednesday 12-31-3000 23:59:59\n"},
        {{"0", "0", "0", "1", "0", "1", "0"}, "Current Module Time: Saturday 01-01-2000 00:00:00\n"},
        // Six or eight values print nothing.
        {{"5", "4", "13", "9", "3", "3"}, ""},
        {{"5", "4", "13", "9", "3", "3", "22", "0"}, ""},
        {{}, ""},
    };
    for (const STimeCase& c : cases) {
        CStringArray arr;
        for (const char* psz : c.values)
            arr.Add(psz);
        EXPECT_EQ(c.pszExpected, CaptureOutput([&] { PrintModuleTime(arr); })) << arr.GetSize();
    }
}

// With the rows above, these bound each field: seconds and minutes 0 to 59, hour 0 to 23, day up
// to 31, month up to 12, year up to 1000. The all-zero row fails on its day and month of 0, and
// the day is not checked against the month's length, as 30 February shows.
TEST_F(ModuleTimeTest, FieldsOutsideTheirRangesPrintInvalid)
{
    // An unset clock reads all zeros; each other row breaks one field.
    const std::initializer_list<const char*> cases[] = {
        {"0", "0", "0", "0", "0", "0", "0"},
        {"60", "0", "0", "1", "0", "1", "22"},
        {"0", "60", "0", "1", "0", "1", "22"},
        {"0", "0", "24", "1", "0", "1", "22"},
        {"0", "0", "0", "32", "0", "1", "22"},
        {"0", "0", "0", "1", "0", "13", "22"},
        {"0", "0", "0", "1", "0", "1", "1001"},
        {"0", "0", "0", "1", "0", "1", "65535"},
        {"-1", "0", "0", "1", "0", "1", "22"},
    };
    for (const auto& values : cases) {
        CStringArray arr;
        for (const char* psz : values)
            arr.Add(psz);
        EXPECT_EQ("Current Module Time: Invalid\n", CaptureOutput([&] { PrintModuleTime(arr); }));
    }
}

}  // namespace
