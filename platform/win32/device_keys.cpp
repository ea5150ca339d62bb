// Copies the serial device keys from the registry into the key store, with
// keys opened for reading only, which needs no administrator rights. Only
// what the port listing reads is copied: the enumerator, device and instance
// keys, each instance's "FriendlyName" and its "Device Parameters\PortName".
#include "platform/win32/device_keys.h"

#include "platform/common/friendly_name_fit.h"

#include <string>
#include <vector>

namespace {

const char* const kSystemEnumPath = "SYSTEM\\CurrentControlSet\\Enum";
const char* const kEnumerators[] = {"FTDIBUS", "ACPI", "USB"};
const char* const kDeviceParametersKey = "Device Parameters";
const char* const kFriendlyNameValue = "FriendlyName";
const char* const kPortNameValue = "PortName";
// Key names are at most 255 characters; RegEnumKeyA wants room for the zero.
constexpr DWORD kKeyNameSize = 260;
// Longer texts are no port name or device name.
constexpr DWORD kMaxTextSize = 4096;

// An open registry key, closed when it goes out of scope. RegOpenKeyExA
// gives a handle of its own also for an empty path (RegOpenKeyA would hand
// back the parent's, which the close would then take from its owner).
class COpenKey {
public:
    COpenKey(HKEY hParent, const std::string& strPath)
    {
        if (::RegOpenKeyExA(hParent, strPath.c_str(), 0, KEY_READ, &m_hKey) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    ~COpenKey()
    {
        if (m_hKey)
            ::RegCloseKey(m_hKey);
    }
    COpenKey(const COpenKey&) = delete;
    COpenKey& operator=(const COpenKey&) = delete;

    bool IsOpen() const { return m_hKey != nullptr; }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// The names of a key's direct subkeys, in the registry's order.
std::vector<std::string> ListSubkeys(const COpenKey& key)
{
    std::vector<std::string> names;
    DWORD nSubkeys = 0;
    if (!key.IsOpen() || ::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &nSubkeys, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    char szName[kKeyNameSize];
    for (DWORD nIndex = 0; nIndex < nSubkeys; ++nIndex) {
        if (::RegEnumKeyA(key.Get(), nIndex, szName, kKeyNameSize) != ERROR_SUCCESS)
            break;
        names.push_back(szName);
    }
    return names;
}

// A text value without its terminating zeros; false when it is missing or
// no text.
bool ReadText(const COpenKey& key, const char* pszValueName, std::string& strText)
{
    if (!key.IsOpen())
        return false;
    DWORD nKind = 0;
    DWORD nSize = 0;
    if (::RegQueryValueExA(key.Get(), pszValueName, nullptr, &nKind, nullptr, &nSize) != ERROR_SUCCESS ||
        (nKind != REG_SZ && nKind != REG_EXPAND_SZ) || nSize > kMaxTextSize)
        return false;
    std::vector<char> data(nSize + 1, '\0');
    if (::RegQueryValueExA(key.Get(), pszValueName, nullptr, &nKind, reinterpret_cast<BYTE*>(data.data()),
                           &nSize) != ERROR_SUCCESS)
        return false;
    strText.assign(data.data(), nSize);
    strText.erase(strText.find_last_not_of('\0') + 1);
    return true;
}

// A friendly name too long for the listing's read keeps its " (COMn)" end
// and loses the end of the device's name instead, so the port is listed.
std::string FitPortName(const std::string& strName)
{
    const size_t nSuffix = strName.rfind(" (");
    if (nSuffix == std::string::npos)
        return FitFriendlyName(strName, std::string());
    return FitFriendlyName(strName.substr(0, nSuffix), strName.substr(nSuffix));
}

void CopyInstance(const COpenKey& instance, const std::string& strPath, CDeviceKeyWriter& writer)
{
    writer.AddKey(strPath);
    std::string strText;
    if (ReadText(instance, kFriendlyNameValue, strText))
        writer.SetText(strPath, kFriendlyNameValue, FitPortName(strText));
    const COpenKey parameters(instance.Get(), kDeviceParametersKey);
    if (ReadText(parameters, kPortNameValue, strText))
        writer.SetText(strPath + "\\" + kDeviceParametersKey, kPortNameValue, strText);
}

}  // namespace

void PopulateDeviceKeysFrom(HKEY hRoot, const char* pszEnumPath, CDeviceKeyWriter& writer)
{
    const COpenKey enumKey(hRoot, pszEnumPath);
    if (!enumKey.IsOpen())
        return;
    for (const char* pszEnumerator : kEnumerators) {
        const COpenKey enumerator(enumKey.Get(), pszEnumerator);
        if (!enumerator.IsOpen())
            continue;
        const std::string strEnumeratorPath = std::string(kSystemEnumPath) + "\\" + pszEnumerator;
        writer.AddKey(strEnumeratorPath);
        for (const std::string& strDevice : ListSubkeys(enumerator)) {
            const COpenKey device(enumerator.Get(), strDevice);
            const std::string strDevicePath = strEnumeratorPath + "\\" + strDevice;
            writer.AddKey(strDevicePath);
            for (const std::string& strInstance : ListSubkeys(device)) {
                const COpenKey instance(device.Get(), strInstance);
                CopyInstance(instance, strDevicePath + "\\" + strInstance, writer);
            }
        }
    }
}

void PopulateDeviceKeys(CDeviceKeyWriter& writer)
{
    PopulateDeviceKeysFrom(HKEY_LOCAL_MACHINE, kSystemEnumPath, writer);
}
