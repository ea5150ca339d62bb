// The echo functions of the logic: the test hooks or the system's facility,
// and the strict dotted address text.
#include "platform/icmp_echo.h"

#include <cstring>

#include "platform/common/system_icmp_echo.h"

namespace {

const IcmpEchoHooks* g_pIcmpHooks = nullptr;

constexpr int kIpv4Parts = 4;
constexpr int kMaxPartValue = 255;
constexpr int kMaxPartDigits = 3;

}  // namespace

IcmpHandle OpenIcmpHandle()
{
    return g_pIcmpHooks ? g_pIcmpHooks->pfnOpen() : OpenSystemIcmpHandle();
}

void CloseIcmpHandle(IcmpHandle hIcmp)
{
    if (g_pIcmpHooks)
        g_pIcmpHooks->pfnClose(hIcmp);
    else
        CloseSystemIcmpHandle(hIcmp);
}

// Four decimal parts of 0 to 255 without leading zeros, nothing before,
// between or after them: the one form both systems' strict parsers accept.
bool ConvertIpv4Text(const CString& strText, std::uint32_t& nAddress)
{
    const char* p = strText.GetString();
    std::uint8_t bytes[kIpv4Parts] = {};
    for (int nPart = 0; nPart < kIpv4Parts; ++nPart) {
        if (nPart > 0 && *p++ != '.')
            return false;
        int nValue = 0;
        int nDigits = 0;
        while (*p >= '0' && *p <= '9') {
            if (nDigits == kMaxPartDigits || (nDigits == 1 && nValue == 0))
                return false;
            nValue = nValue * 10 + (*p++ - '0');
            ++nDigits;
        }
        if (nDigits == 0 || nValue > kMaxPartValue)
            return false;
        bytes[nPart] = static_cast<std::uint8_t>(nValue);
    }
    if (*p != '\0' || p != strText.GetString() + strText.GetLength())
        return false;
    // Network byte order: the first part first in memory.
    std::memcpy(&nAddress, bytes, sizeof nAddress);
    return true;
}

int SendIcmpEchoRequest(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize,
                        int nTimeoutMs, int& nStatus)
{
    if (g_pIcmpHooks)
        return g_pIcmpHooks->pfnSend(hIcmp, nAddress, pData, nDataSize, nTimeoutMs, nStatus);
    return SendSystemIcmpEchoRequest(hIcmp, nAddress, pData, nDataSize, nTimeoutMs, nStatus);
}

void SetIcmpEchoHooks(const IcmpEchoHooks* pHooks)
{
    g_pIcmpHooks = pHooks;
}
