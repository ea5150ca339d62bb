#include "platform/posix/device_keys.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/common/friendly_name_fit.h"
#include "platform/posix/com_names.h"

// The kernel lays a serial port out like this (paths below /sys):
//   class/tty/ttyS0    -> devices/.../tty/ttyS0     'type' = UART type, 0 = none
//   class/tty/ttyUSB0  -> devices/.../1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0
//       device         -> the usb-serial port (1-2:1.0/ttyUSB0), whose 'driver'
//                         link names the converter driver (ftdi_sio, cp210x, ...)
//   class/tty/ttyACM0  -> devices/.../1-3/1-3:1.0/tty/ttyACM0
//       device         -> the USB interface (1-3:1.0)
// The USB interface holds bInterfaceNumber; the USB device above it holds
// idVendor, idProduct, bNumInterfaces and, when the device reports them,
// product and serial.

namespace {

const char* const kEnumPath = "SYSTEM\\CurrentControlSet\\Enum\\";
const char* const kEnumFtdiBus = "FTDIBUS";
const char* const kEnumAcpi = "ACPI";
const char* const kEnumUsb = "USB";
// The device id Windows gives a standard serial port.
const char* const kSerialPortDeviceId = "PNP0501";
const char* const kFtdiDriver = "ftdi_sio";
const char* const kDefaultFriendlyName = "Communications Port";
const char* const kDeviceParametersKey = "\\Device Parameters";
const char* const kFriendlyNameValue = "FriendlyName";
const char* const kPortNameValue = "PortName";
const char* const kComPrefix = "COM";
const int kMaxUsbDepth = 4;

struct SerialDeviceKey {
    std::string strEnumerator;
    std::string strDeviceId;
    std::string strInstanceId;
    std::string strFriendlyName;
    std::string strPortName;
};

bool StartsWith(const std::string& strText, const char* pszPrefix)
{
    return strText.compare(0, std::string(pszPrefix).size(), pszPrefix) == 0;
}

std::string TrimText(const std::string& strText)
{
    const char* const pszBlanks = " \t\n\v\f\r";
    const size_t nFirst = strText.find_first_not_of(pszBlanks);
    if (nFirst == std::string::npos)
        return std::string();
    return strText.substr(nFirst, strText.find_last_not_of(pszBlanks) - nFirst + 1);
}

// The first line of a sysfs attribute, trimmed; empty when it cannot be read.
std::string ReadAttribute(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::string strLine;
    if (!in || !std::getline(in, strLine))
        return std::string();
    return TrimText(strLine);
}

bool Exists(const std::string& strPath)
{
    return access(strPath.c_str(), F_OK) == 0;
}

// The path with every link resolved; empty when it does not resolve.
std::string ResolvePath(const std::string& strPath)
{
    char szResolved[PATH_MAX];
    if (!realpath(strPath.c_str(), szResolved))
        return std::string();
    return szResolved;
}

std::string ParentOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos || nSlash == 0 ? std::string() : strPath.substr(0, nSlash);
}

std::string BaseNameOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// Key names may hold neither backslashes nor nothing at all.
std::string KeyNameFrom(std::string strText)
{
    for (char& ch : strText) {
        if (ch == '\\')
            ch = '_';
    }
    return strText;
}

std::string ToUpperAscii(std::string strText)
{
    for (char& ch : strText) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return strText;
}

// The nearest folder at or above strStart that holds the given attribute.
std::string FindUpwards(const std::string& strStart, const char* pszAttribute)
{
    std::string strDir = strStart;
    for (int nDepth = 0; nDepth <= kMaxUsbDepth && !strDir.empty(); ++nDepth) {
        if (Exists(strDir + "/" + pszAttribute))
            return strDir;
        strDir = ParentOf(strDir);
    }
    return std::string();
}

// The product text (cut so that the whole name fits a text value) and the
// COM name after it, as Windows shows a port.
std::string FriendlyNameOf(const std::string& strProduct, int nComNumber)
{
    char szSuffix[32];
    std::snprintf(szSuffix, sizeof szSuffix, " (%s%d)", kComPrefix, nComNumber);
    const std::string strSuffix = szSuffix;
    const std::string strName = strProduct.empty() ? std::string(kDefaultFriendlyName) : strProduct;
    return FitFriendlyName(TrimText(strName), strSuffix);
}

// A ttyS port with a UART behind it: a fixed port.
bool DescribeFixedPort(const std::string& strTtyDir, const std::string& strName, SerialDeviceKey& key)
{
    if (std::atoi(ReadAttribute(strTtyDir + "/type").c_str()) == 0)
        return false;
    key.strEnumerator = kEnumAcpi;
    key.strDeviceId = kSerialPortDeviceId;
    key.strInstanceId = strName.substr(std::string("ttyS").size());
    return true;
}

// A ttyUSB or ttyACM port: an FTDI converter or another USB serial device.
bool DescribeUsbPort(const std::string& strTtyDir, std::string& strProduct, SerialDeviceKey& key)
{
    const std::string strDevice = ResolvePath(strTtyDir + "/device");
    if (strDevice.empty())
        return false;
    const std::string strInterface = FindUpwards(strDevice, "bInterfaceNumber");
    const std::string strUsbDevice = FindUpwards(strInterface.empty() ? strDevice : strInterface, "idVendor");
    if (strUsbDevice.empty())
        return false;

    const std::string strDriver = BaseNameOf(ResolvePath(strDevice + "/driver"));
    const std::string strVendor = ToUpperAscii(ReadAttribute(strUsbDevice + "/idVendor"));
    const std::string strProductId = ToUpperAscii(ReadAttribute(strUsbDevice + "/idProduct"));
    const std::string strSerial = ReadAttribute(strUsbDevice + "/serial");
    const std::string strInterfaceNumber =
        strInterface.empty() ? std::string("00") : ReadAttribute(strInterface + "/bInterfaceNumber");
    strProduct = ReadAttribute(strUsbDevice + "/product");

    // Without a serial number the device is told apart by where it is plugged in.
    const std::string strUnique = KeyNameFrom(strSerial.empty() ? BaseNameOf(strUsbDevice) : strSerial);
    if (strDriver == kFtdiDriver) {
        // One key per channel of a multi-channel converter: A, B, ...
        const char chChannel = static_cast<char>('A' + (std::strtol(strInterfaceNumber.c_str(), nullptr, 16) & 0x0F));
        key.strEnumerator = kEnumFtdiBus;
        key.strDeviceId = "VID_" + strVendor + "+PID_" + strProductId + "+" + strUnique + chChannel;
        key.strInstanceId = "0000";
    } else {
        key.strEnumerator = kEnumUsb;
        key.strDeviceId = "VID_" + strVendor + "&PID_" + strProductId;
        if (std::atoi(ReadAttribute(strUsbDevice + "/bNumInterfaces").c_str()) > 1)
            key.strDeviceId += "&MI_" + strInterfaceNumber;
        key.strInstanceId = strUnique;
    }
    return true;
}

bool DescribePort(const std::string& strTtyClassDir, const std::string& strName, SerialDeviceKey& key)
{
    const int nComNumber = DeviceToComNumber(strName.c_str());
    if (nComNumber <= 0)
        return false;
    const std::string strTtyDir = strTtyClassDir + "/" + strName;
    std::string strProduct;
    bool bDescribed = false;
    if (StartsWith(strName, "ttyS"))
        bDescribed = DescribeFixedPort(strTtyDir, strName, key);
    else if (StartsWith(strName, "ttyUSB") || StartsWith(strName, "ttyACM"))
        bDescribed = DescribeUsbPort(strTtyDir, strProduct, key);
    if (!bDescribed)
        return false;
    key.strFriendlyName = FriendlyNameOf(strProduct, nComNumber);
    key.strPortName = kComPrefix + std::to_string(nComNumber);
    return true;
}

std::vector<std::string> ListFolder(const std::string& strDir)
{
    std::vector<std::string> arrNames;
    DIR* pDir = opendir(strDir.c_str());
    if (!pDir)
        return arrNames;
    while (const dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] != '.')
            arrNames.push_back(pEntry->d_name);
    }
    closedir(pDir);
    return arrNames;
}

}  // namespace

void PopulateDeviceKeys(CDeviceKeyWriter& writer)
{
    PopulateDeviceKeysFrom("/sys/class/tty", writer);
}

void PopulateDeviceKeysFrom(const std::string& strTtyClassDir, CDeviceKeyWriter& writer)
{
    // The enumerator keys exist whether or not a port is found under them.
    for (const char* pszEnumerator : {kEnumFtdiBus, kEnumAcpi, kEnumUsb})
        writer.AddKey(std::string(kEnumPath) + pszEnumerator);

    std::set<std::string> setUsedKeys;
    for (const std::string& strName : ListFolder(strTtyClassDir)) {
        SerialDeviceKey key;
        if (!DescribePort(strTtyClassDir, strName, key))
            continue;
        std::string strDeviceKey = std::string(kEnumPath) + key.strEnumerator + "\\" + key.strDeviceId;
        // Two devices that report the same identity still get a key each.
        std::string strInstanceKey = strDeviceKey + "\\" + key.strInstanceId;
        for (int nNext = 1; !setUsedKeys.insert(ToUpperAscii(strInstanceKey)).second; ++nNext)
            strInstanceKey = strDeviceKey + "\\" + key.strInstanceId + "_" + std::to_string(nNext);
        writer.SetText(strInstanceKey, kFriendlyNameValue, key.strFriendlyName);
        writer.SetText(strInstanceKey + kDeviceParametersKey, kPortNameValue, key.strPortName);
    }
}
