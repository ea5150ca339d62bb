// The serial device keys copied from a registry tree laid out like
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum (made here under
// HKEY_CURRENT_USER, which needs no rights).
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "platform/win32/device_keys.h"

namespace {

// kTestRoot is the whole scratch tree that SetUp and TearDown delete, and kTestEnum is the part
// read as the Enum tree. kEnum is the prefix the writer sees on every path, whatever key the tree
// was read from, so the expected paths name the machine layout and not the test's own location.
const char* const kTestRoot = "Software\\KvDeviceKeysTest";
const char* const kTestEnum = "Software\\KvDeviceKeysTest\\Enum";
const std::string kEnum = "SYSTEM\\CurrentControlSet\\Enum\\";

// Records every path passed to it in m_setKeys, and each text also in m_mapValues under
// "path|value name". A repeated path is kept once, and a repeated value keeps its last text. Both
// methods return true, so the copy never meets a failed write.
class CRecordingWriter : public CDeviceKeyWriter {
public:
    bool AddKey(const std::string& strPath) override
    {
        m_setKeys.insert(strPath);
        return true;
    }
    bool SetText(const std::string& strPath, const std::string& strValueName, const std::string& strText) override
    {
        m_setKeys.insert(strPath);
        m_mapValues[strPath + "|" + strValueName] = strText;
        return true;
    }

    std::set<std::string> m_setKeys;
    std::map<std::string, std::string> m_mapValues;
};

class DeviceKeysFromRegistryTest : public testing::Test {
protected:
    // Deleting in SetUp as well keeps a tree left by an interrupted run out of the next test. The
    // result is not checked, so an absent tree is no failure.
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot); }
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot); }

    // Creates the key below the test's Enum key; with a value name, sets the
    // value with the given kind and bytes.
    static void Put(const std::string& strPath, const char* pszValue = nullptr, DWORD nKind = REG_SZ,
                    const std::string& strData = std::string())
    {
        // A failed ASSERT here returns from Put only; the test itself goes on, with the failure
        // recorded.
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyA(HKEY_CURRENT_USER, (std::string(kTestEnum) + "\\" + strPath).c_str(), &hKey),
                  ERROR_SUCCESS);
        // Without a value name only the key is made, as for a device with no values at all; the
        // result of setting the value is not checked.
        if (pszValue)
            ::RegSetValueExA(hKey, pszValue, 0, nKind, reinterpret_cast<const BYTE*>(strData.data()),
                             static_cast<DWORD>(strData.size()));
        ::RegCloseKey(hKey);
    }

    static CRecordingWriter Populate()
    {
        CRecordingWriter writer;
        PopulateDeviceKeysFrom(HKEY_CURRENT_USER, kTestEnum, writer);
        return writer;
    }
};

TEST_F(DeviceKeysFromRegistryTest, CopiesTheNamesAndPortsOfTheThreeEnumerators)
{
    // Text as the registry stores it, with its terminating zero.
    Put("FTDIBUS\\VID_0403+PID_6001+A1\\0000", "FriendlyName", REG_SZ, std::string("USB Serial Port (COM5)\0", 23));
    // The FriendlyName above stores its terminating zero (22 characters and a zero make 23 bytes),
    // while the ACPI and USB texts store none. The expected texts are the same either way, so the
    // copy drops the zero.
    Put("FTDIBUS\\VID_0403+PID_6001+A1\\0000\\Device Parameters", "PortName", REG_SZ, std::string("COM5\0", 5));
    Put("ACPI\\PNP0501\\1", "FriendlyName", REG_SZ, "Communications Port (COM1)");
    Put("ACPI\\PNP0501\\1\\Device Parameters", "PortName", REG_SZ, "COM1");
    Put("USB\\VID_1234&PID_5678\\7", "FriendlyName", REG_SZ, "USB Serial Device (COM9)");
    Put("USB\\VID_1234&PID_5678\\7\\Device Parameters", "PortName", REG_SZ, "COM9");
    // Other enumerators are not the port listing's business.
    Put("PCI\\VEN_8086\\3", "FriendlyName", REG_SZ, "Some bridge");

    const CRecordingWriter writer = Populate();
    const std::map<std::string, std::string> expected = {
        {kEnum + "FTDIBUS\\VID_0403+PID_6001+A1\\0000|FriendlyName", "USB Serial Port (COM5)"},
        {kEnum + "FTDIBUS\\VID_0403+PID_6001+A1\\0000\\Device Parameters|PortName", "COM5"},
        {kEnum + "ACPI\\PNP0501\\1|FriendlyName", "Communications Port (COM1)"},
        {kEnum + "ACPI\\PNP0501\\1\\Device Parameters|PortName", "COM1"},
        {kEnum + "USB\\VID_1234&PID_5678\\7|FriendlyName", "USB Serial Device (COM9)"},
        {kEnum + "USB\\VID_1234&PID_5678\\7\\Device Parameters|PortName", "COM9"},
    };
    EXPECT_EQ(writer.m_mapValues, expected);
    // Only the PCI enumerator's own key is checked for absence here; the value map above already
    // holds no PCI text.
    EXPECT_EQ(writer.m_setKeys.count(kEnum + "PCI"), 0u);
}

TEST_F(DeviceKeysFromRegistryTest, KeepsDevicesWithoutPortsAndSkipsValuesThatAreNoText)
{
    // A USB device that is no serial port: its keys come, without values.
    Put("USB\\VID_1111&PID_2222\\5&1", "FriendlyName", REG_DWORD, std::string("\x01\0\0\0", 4));
    // A REG_DWORD name and a REG_BINARY port are not text, so neither is copied, though their keys
    // are.
    Put("USB\\VID_1111&PID_2222\\5&1\\Device Parameters", "PortName", REG_BINARY, "COM3");
    // A key with no values at all is still passed on.
    Put("USB\\ROOT_HUB30\\4&2");

    const CRecordingWriter writer = Populate();
    EXPECT_TRUE(writer.m_mapValues.empty());
    EXPECT_EQ(writer.m_setKeys.count(kEnum + "USB\\VID_1111&PID_2222\\5&1"), 1u);
    EXPECT_EQ(writer.m_setKeys.count(kEnum + "USB\\ROOT_HUB30\\4&2"), 1u);
}

TEST_F(DeviceKeysFromRegistryTest, ALongFriendlyNameIsCutBeforeItsComName)
{
    // The listing reads a name through a 260-byte buffer: 259 bytes at most.
    Put("USB\\VID_1234&PID_5678\\8", "FriendlyName", REG_SZ, std::string(300, 'x') + " (COM12)");
    Put("USB\\VID_1234&PID_5678\\9", "FriendlyName", REG_SZ, std::string(251, 'y') + " (COM13)");

    const CRecordingWriter writer = Populate();
    // 308 characters go in (300, then 8 for " (COM12)") and 259 come out: 49 characters go from
    // before the bracket, so the COM name at the end survives.
    EXPECT_EQ(writer.m_mapValues.at(kEnum + "USB\\VID_1234&PID_5678\\8|FriendlyName"),
              std::string(251, 'x') + " (COM12)");
    // A name that fits exactly is left whole.
    EXPECT_EQ(writer.m_mapValues.at(kEnum + "USB\\VID_1234&PID_5678\\9|FriendlyName"),
              std::string(251, 'y') + " (COM13)");
}

TEST_F(DeviceKeysFromRegistryTest, AnAbsentTreeGivesNoKeys)
{
    const CRecordingWriter writer = Populate();
    // A missing tree gives the writer nothing at all, not even the Enum key.
    EXPECT_TRUE(writer.m_setKeys.empty());
}

TEST_F(DeviceKeysFromRegistryTest, AnEmptyPathReadsTheGivenKeyAndLeavesItOpen)
{
    Put("ACPI\\PNP0501\\1\\Device Parameters", "PortName", REG_SZ, "COM1");
    HKEY hEnum = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, kTestEnum, 0, KEY_READ, &hEnum), ERROR_SUCCESS);

    CRecordingWriter writer;
    // With an empty path the given key itself is the Enum tree, and the paths handed on still
    // carry the kEnum prefix.
    PopulateDeviceKeysFrom(hEnum, "", writer);
    EXPECT_EQ(writer.m_mapValues.at(kEnum + "ACPI\\PNP0501\\1\\Device Parameters|PortName"), "COM1");
    // The caller's key is still its own: it reads, and it closes once.
    DWORD nSubkeys = 0;
    EXPECT_EQ(::RegQueryInfoKeyA(hEnum, nullptr, nullptr, nullptr, &nSubkeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // One subkey, ACPI, shows that the query really read the caller's key through the handle.
    EXPECT_EQ(nSubkeys, 1u);
    // This succeeds only when the call above did not close the handle itself.
    EXPECT_EQ(::RegCloseKey(hEnum), ERROR_SUCCESS);
}

}  // namespace
