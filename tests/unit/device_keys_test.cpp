// The serial device keys built from a /sys tree laid out like the kernel's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/device_keys.h"

namespace {

namespace fs = std::filesystem;

// The prefix of every key ValuesOf looks up; the enumerator keys are this prefix plus FTDIBUS,
// ACPI or USB.
const std::string kEnum = "SYSTEM\\CurrentControlSet\\Enum\\";

// Records what the device view writes: key paths, and value texts by
// "key|value name".
class CRecordingWriter : public CDeviceKeyWriter {
public:
    // Keys are recorded in call order with duplicates kept, so a test can compare the full
    // sequence.
    bool AddKey(const std::string& strPath) override
    {
        m_arrKeys.push_back(strPath);
        return true;
    }
    bool SetText(const std::string& strPath, const std::string& strValueName, const std::string& strText) override
    {
        // A second write of the same value replaces the first, so the map's size counts distinct
        // values.
        m_mapValues[strPath + "|" + strValueName] = strText;
        return true;
    }

    std::vector<std::string> m_arrKeys;
    std::map<std::string, std::string> m_mapValues;
};

// A fake /sys below a temporary folder, with relative links as the kernel
// makes them.
class DeviceKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, so szTemplate holds the real folder name
        // afterwards; the ASSERT ends SetUp if it fails.
        char szTemplate[] = "/tmp/kv-sysfs-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_root = szTemplate;
        // class/tty exists even with no ports, so Populate always has a folder to read.
        fs::create_directories(m_root / "class/tty");
    }

    void TearDown() override { fs::remove_all(m_root); }

    void Write(const std::string& strRelative, const std::string& strText)
    {
        fs::create_directories((m_root / strRelative).parent_path());
        // Every attribute ends in a newline, so the reader must strip it.
        std::ofstream(m_root / strRelative) << strText << "\n";
    }

    void Link(const std::string& strRelative, const std::string& strTarget)
    {
        const fs::path link = m_root / strRelative;
        fs::create_directories(link.parent_path());
        fs::create_directories(m_root / strTarget);
        // The link holds a path relative to its own folder; for example, class/tty/ttyS0 points to
        // "../../devices/pnp0/...". The target is created first so it exists before the link is
        // made.
        fs::create_directory_symlink(fs::relative(m_root / strTarget, link.parent_path()), link);
    }

    // The class/tty entry links to the tty folder, and that folder's "device" link is made only
    // when strDevice is not empty.
    void AddTty(const std::string& strFolder, const std::string& strName, const std::string& strDevice)
    {
        const std::string strTty = strFolder + "/tty/" + strName;
        Write(strTty + "/dev", "4:64");
        if (!strDevice.empty())
            Link(strTty + "/device", strDevice);
        Link("class/tty/" + strName, strTty);
    }

    void AddFixedPort(int nIndex, int nType)
    {
        // For nIndex 0 this gives devices/pnp0/00:00/00:00:0/00:00:0.0; the "00:0" prefix leaves
        // room for only one digit.
        const std::string strBase = "devices/pnp0/00:0" + std::to_string(nIndex) + "/00:0" +
                                    std::to_string(nIndex) + ":0/00:0" + std::to_string(nIndex) + ":0.0";
        AddTty(strBase, "ttyS" + std::to_string(nIndex), strBase);
        // The tests use type 4 for a port that is listed and type 0 for one that is left out.
        Write(strBase + "/tty/ttyS" + std::to_string(nIndex) + "/type", std::to_string(nType));
    }

    // The USB device folder; empty product or serial: the device reports none.
    std::string AddUsbDevice(const std::string& strPort, const std::string& strVendor, const std::string& strProduct,
                             const std::string& strProductText, const std::string& strSerial, int nInterfaces)
    {
        const std::string strDevice = "devices/pci0000:00/0000:00:14.0/usb1/" + strPort;
        Write(strDevice + "/idVendor", strVendor);
        Write(strDevice + "/idProduct", strProduct);
        // The count is written with a leading blank, so the reader must trim it.
        Write(strDevice + "/bNumInterfaces", " " + std::to_string(nInterfaces));
        if (!strProductText.empty())
            Write(strDevice + "/product", strProductText);
        if (!strSerial.empty())
            Write(strDevice + "/serial", strSerial);
        return strDevice;
    }

    std::string AddInterface(const std::string& strDevice, const std::string& strPort, int nInterface,
                             const std::string& strDriver)
    {
        // For example, port "1-1" and interface 0 give folder "1-1:1.0", whose bInterfaceNumber is
        // "00".
        const std::string strFolder = strDevice + "/" + strPort + ":1." + std::to_string(nInterface);
        Write(strFolder + "/bInterfaceNumber", "0" + std::to_string(nInterface));
        Link(strFolder + "/driver", "bus/usb/drivers/" + strDriver);
        return strFolder;
    }

    // The chain is USB device, then interface, then a ttyUSBn folder with its own usb-serial
    // driver link; the tty's device link points back at that folder.
    void AddUsbSerial(int nIndex, const std::string& strDriver, const std::string& strPort,
                      const std::string& strVendor, const std::string& strProduct, const std::string& strProductText,
                      const std::string& strSerial, int nInterface = 0, int nInterfaces = 1)
    {
        const std::string strDevice =
            AddUsbDevice(strPort, strVendor, strProduct, strProductText, strSerial, nInterfaces);
        const std::string strInterface = AddInterface(strDevice, strPort, nInterface, strDriver);
        const std::string strName = "ttyUSB" + std::to_string(nIndex);
        const std::string strSerialPort = strInterface + "/" + strName;
        Link(strSerialPort + "/driver", "bus/usb-serial/drivers/" + strDriver);
        AddTty(strSerialPort, strName, strSerialPort);
    }

    void AddAcm(int nIndex, const std::string& strPort, const std::string& strProductText, const std::string& strSerial)
    {
        // Two cdc_acm interfaces are made, and the tty hangs directly under interface 0.
        const std::string strDevice = AddUsbDevice(strPort, "1209", "00a1", strProductText, strSerial, 2);
        const std::string strInterface = AddInterface(strDevice, strPort, 0, "cdc_acm");
        AddInterface(strDevice, strPort, 1, "cdc_acm");
        AddTty(strInterface, "ttyACM" + std::to_string(nIndex), strInterface);
    }

    CRecordingWriter Populate()
    {
        CRecordingWriter writer;
        PopulateDeviceKeysFrom((m_root / "class/tty").string(), writer);
        return writer;
    }

    // The two values of a device instance key, or "-" where one is missing.
    static std::pair<std::string, std::string> ValuesOf(const CRecordingWriter& writer, const std::string& strKey)
    {
        auto find = [&](const std::string& strName) {
            auto it = writer.m_mapValues.find(strName);
            // "-" marks a missing value, so it can be told apart from an empty text.
            return it == writer.m_mapValues.end() ? std::string("-") : it->second;
        };
        return {find(kEnum + strKey + "|FriendlyName"), find(kEnum + strKey + "\\Device Parameters|PortName")};
    }

    fs::path m_root;
};

TEST_F(DeviceKeysTest, EachKindOfPortAppearsUnderItsEnumerator)
{
    // ttyS0 maps to COM1, ttyUSB0 to COM33, ttyUSB1 to COM34 and ttyACM0 to COM65. The FTDI key
    // adds "A" after the serial for interface 0.
    AddFixedPort(0, 4);
    AddUsbSerial(0, "ftdi_sio", "1-1", "0403", "6001", "USB Serial Converter", "FT01");
    AddUsbSerial(1, "cp210x", "1-2", "10c4", "ea60", "USB to UART Bridge", "0001");
    AddAcm(0, "1-3", "USB Modem Device", "ACM9");

    const CRecordingWriter writer = Populate();

    using Values = std::pair<std::string, std::string>;
    EXPECT_EQ(ValuesOf(writer, "ACPI\\PNP0501\\0"), Values("Communications Port (COM1)", "COM1"));
    EXPECT_EQ(ValuesOf(writer, "FTDIBUS\\VID_0403+PID_6001+FT01A\\0000"),
              Values("USB Serial Converter (COM33)", "COM33"));
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0001"), Values("USB to UART Bridge (COM34)", "COM34"));
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_1209&PID_00A1&MI_00\\ACM9"), Values("USB Modem Device (COM65)", "COM65"));
    // There are two values for each of the four ports, so nothing else was written.
    EXPECT_EQ(writer.m_mapValues.size(), 8u);
}

TEST_F(DeviceKeysTest, EnumeratorKeysExistWithoutAnyPort)
{
    const CRecordingWriter writer = Populate();
    // With no ports, the three enumerator keys are still written, in this order.
    EXPECT_EQ(writer.m_arrKeys, (std::vector<std::string>{kEnum + "FTDIBUS", kEnum + "ACPI", kEnum + "USB"}));
    EXPECT_TRUE(writer.m_mapValues.empty());
}

TEST_F(DeviceKeysTest, PortsWithoutHardwareOrComNumberAreLeftOut)
{
    AddFixedPort(1, 0);                                                       // no UART behind it
    AddTty("devices/virtual", "tty0", "");                                   // no device at all
    AddTty("devices/virtual", "console", "");
    // ttyUSB32 would be COM33 + 32 = COM65, which is past COM64.
    AddUsbSerial(32, "ftdi_sio", "1-1", "0403", "6001", "Converter", "FT01");  // past COM64
    // This entry is a plain folder, not a link, and it has no device link.
    Write("class/tty/ttyUSB5/dev", "188:5");                                  // no device link

    EXPECT_TRUE(Populate().m_mapValues.empty());
}

TEST_F(DeviceKeysTest, UsbDetailsShapeNamesAndKeys)
{
    // No product string: the standard name; no serial: the USB port tells the device apart.
    AddUsbSerial(0, "ftdi_sio", "1-4", "0403", "6001", "", "");
    // The second channel of a two-channel converter.
    AddUsbSerial(1, "ftdi_sio", "1-5", "0403", "6010", "Dual Converter", "FT77", 1, 2);
    // A single-interface converter of another kind without serial.
    AddUsbSerial(2, "pl2303", "1-6.2", "067b", "2303", "Serial Cable", "");

    const CRecordingWriter writer = Populate();

    using Values = std::pair<std::string, std::string>;
    // With no product text, the name falls back to "Communications Port"; with no serial, the FTDI
    // key uses the USB port "1-4".
    EXPECT_EQ(ValuesOf(writer, "FTDIBUS\\VID_0403+PID_6001+1-4A\\0000"), Values("Communications Port (COM33)", "COM33"));
    // Interface 1 of the two-channel converter gets "B" where interface 0 would get "A".
    EXPECT_EQ(ValuesOf(writer, "FTDIBUS\\VID_0403+PID_6010+FT77B\\0000"), Values("Dual Converter (COM34)", "COM34"));
    // A non-FTDI device with no serial uses its USB port "1-6.2" as the instance name.
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_067B&PID_2303\\1-6.2"), Values("Serial Cable (COM35)", "COM35"));
}

TEST_F(DeviceKeysTest, DevicesReportingTheSameIdentityKeepAKeyEach)
{
    AddUsbSerial(0, "cp210x", "1-1", "10c4", "ea60", "Bridge", "0001");
    AddUsbSerial(1, "cp210x", "1-2", "10c4", "ea60", "Bridge", "0001");

    const CRecordingWriter writer = Populate();

    const auto first = ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0001");
    // The second device with the same identity gets "_1" added to its key and its own COM number.
    const auto second = ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0001_1");
    EXPECT_NE(first.second, "-");
    EXPECT_NE(second.second, "-");
    EXPECT_NE(first.second, second.second);
}

TEST_F(DeviceKeysTest, LongProductTextIsCutToFitAndKeepsWholeCharacters)
{
    // A friendly name is read back through a 260-byte buffer: 259 bytes at most.
    const std::string strCjk = "\xE4\xB8\xAD";  // one three-byte UTF-8 character
    std::string strHundred;
    for (int i = 0; i < 100; ++i)
        strHundred += strCjk;
    AddUsbSerial(0, "cp210x", "1-1", "10c4", "ea60", strHundred, "0001");
    // 300 ASCII bytes are cut to 251.
    AddUsbSerial(1, "cp210x", "1-2", "10c4", "ea60", std::string(300, 'x'), "0002");
    // 251 bytes plus the 8 of " (COM33)" is exactly 259, so nothing is cut.
    AddUsbSerial(2, "cp210x", "1-3", "10c4", "ea60", std::string(251, 'y'), "0003");

    const CRecordingWriter writer = Populate();

    // 259 - " (COM33)" leaves 251 bytes: 83 whole characters (249 bytes).
    std::string strCut;
    // A whole 84th character would need 252 bytes, more than the 251 left, so the cut stops at 249
    // bytes rather than splitting a character.
    for (int i = 0; i < 83; ++i)
        strCut += strCjk;
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0001").first, strCut + " (COM33)");
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0002").first, std::string(251, 'x') + " (COM34)");
    // A name that fits exactly is left whole.
    EXPECT_EQ(ValuesOf(writer, "USB\\VID_10C4&PID_EA60\\0003").first, std::string(251, 'y') + " (COM35)");
}

}  // namespace
