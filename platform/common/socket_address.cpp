// The address texts and the host look-up that are the same on every system.
#include "platform/socket_address.h"

#include "platform/common/system_host_lookup.h"

namespace {

HostLookUpHook g_pHostLookUpHook = nullptr;

}  // namespace

CString InetNtoa(unsigned int nAddress)
{
    CString strText;
    strText.Format("%u.%u.%u.%u", (nAddress >> 24) & 0xFFu, (nAddress >> 16) & 0xFFu, (nAddress >> 8) & 0xFFu,
                   nAddress & 0xFFu);
    return strText;
}

int LookUpHostIpv4(const CString& strName, CString& strAddress)
{
    strAddress.Empty();
    if (g_pHostLookUpHook != nullptr)
        return g_pHostLookUpHook(strName, strAddress);
    return LookUpHostBySystem(strName, strAddress);
}

void SetHostLookUpHook(HostLookUpHook pHook)
{
    g_pHostLookUpHook = pHook;
}
