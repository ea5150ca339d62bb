/*
 * Maps COM numbers to Linux serial device paths and back by one fixed rule of three device
 * families with 32 ports each, and turns Windows-style port names into device paths through the
 * same rule.
 */
#include "platform/posix/com_names.h"

#include <cstring>

namespace {

// Each device family covers 32 COM numbers, in this order from COM1.
constexpr const char* kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};
constexpr int kPortsPerFamily = 32;
constexpr int kFamilyCount = sizeof(kFamilies) / sizeof(kFamilies[0]);
constexpr const char* kDeviceFolder = "/dev/";
constexpr const char* kWindowsDevicePrefix = "\\\\.\\";
constexpr const char* kComWord = "COM";

// The number written in the text from nStart to its end: decimal digits only,
// no sign, no leading zero (the way both systems name their ports); -1 when
// the text is anything else.
int ParseCanonicalNumber(const CString& strText, int nStart)
{
    const int nLength = strText.GetLength();
    // An empty remainder or more than four digits gives -1, so the result always fits an int;
    // "ttyS07" fails on the leading zero.
    if (nStart >= nLength || nLength - nStart > 4)
        return -1;
    if (strText.GetAt(nStart) == '0' && nLength - nStart > 1)
        return -1;
    int nNumber = 0;
    for (int i = nStart; i < nLength; ++i) {
        const char ch = strText.GetAt(i);
        if (ch < '0' || ch > '9')
            return -1;
        nNumber = nNumber * 10 + (ch - '0');
    }
    return nNumber;
}

}  // namespace

CString ComNumberToDevice(int nComNumber)
{
    if (nComNumber < 1 || nComNumber > kFamilyCount * kPortsPerFamily)
        return CString();
    // COM33: (33-1)/32 = 1 picks ttyUSB and (33-1)%32 = 0 gives /dev/ttyUSB0; COM96 gives
    // ttyACM31.
    const int nFamily = (nComNumber - 1) / kPortsPerFamily;
    CString strDevice;
    strDevice.Format("%s%s%d", kDeviceFolder, kFamilies[nFamily], (nComNumber - 1) % kPortsPerFamily);
    return strDevice;
}

int DeviceToComNumber(const CString& strDevice)
{
    CString strName = strDevice;
    // The /dev/ folder is optional, so a bare name and a full path give the same number.
    if (strName.Left(static_cast<int>(std::strlen(kDeviceFolder))) == kDeviceFolder)
        strName = strName.Mid(static_cast<int>(std::strlen(kDeviceFolder)));
    for (int nFamily = 0; nFamily < kFamilyCount; ++nFamily) {
        const int nPrefix = static_cast<int>(std::strlen(kFamilies[nFamily]));
        // The prefixes differ by their fourth letter, so "ttyUSB0" never matches "ttyS".
        if (strName.Left(nPrefix) != kFamilies[nFamily])
            continue;
        const int nIndex = ParseCanonicalNumber(strName, nPrefix);
        // An index of 32 or more, as in ttyS40, has no COM number and gives 0.
        if (nIndex >= 0 && nIndex < kPortsPerFamily)
            return nFamily * kPortsPerFamily + nIndex + 1;
    }
    return 0;
}

CString ComPortPathToDevice(const CString& strPortPath)
{
    if (strPortPath.Left(static_cast<int>(std::strlen(kDeviceFolder))) == kDeviceFolder)
        return strPortPath;
    CString strName = strPortPath;
    const int nPrefix = static_cast<int>(std::strlen(kWindowsDevicePrefix));
    if (strName.Left(nPrefix) == kWindowsDevicePrefix)
        strName = strName.Mid(nPrefix);
    const int nWord = static_cast<int>(std::strlen(kComWord));
    // "COM" is matched in any case, so "\\.\com3" gives /dev/ttyS2.
    if (strName.Left(nWord).CompareNoCase(kComWord) != 0)
        return CString();
    // A bad number from the parser (-1) or COM0 falls outside 1 to 96, so ComNumberToDevice
    // returns an empty text.
    return ComNumberToDevice(ParseCanonicalNumber(strName, nWord));
}
