#include "net/local_addresses.h"

#include <vector>

#include "net/discovery.h"
#include "platform/adapters.h"
#include "platform/console.h"
#include "tool/constants/constants.h"

int GetEthernetIpv4Addresses(CStringArray& arrAddresses)
{
    std::vector<CAdapterInfo> arrAdapters;
    const int nResult = ReadAdapterList(arrAdapters);
    // The platform numbers its failures as this function does.
    if (nResult != kAdapterListRead)
        return nResult;
    // The adapter list of the system leaves the loopback interface out, so a
    // computer without any other adapter has no adapter list to read.
    bool bAnyAdapter = false;
    for (const CAdapterInfo& adapter : arrAdapters)
        bAnyAdapter = bAnyAdapter || adapter.nType != kAdapterTypeLoopback;
    if (!bAnyAdapter)
        return kAddressListUnavailable;
    for (const CAdapterInfo& adapter : arrAdapters) {
        if (adapter.nType != kAdapterTypeEthernet)
            continue;
        for (int i = 0; i < adapter.arrIpv4Addresses.GetSize(); ++i) {
            const CString strAddress = adapter.arrIpv4Addresses.GetAt(i);
            if (strAddress != kUnsetIpv4Address)
                arrAddresses.Add(strAddress);
        }
    }
    return kAddressesRead;
}

bool ListLocalIps(bool bScan)
{
    CStringArray arrAddresses;
    if (GetEthernetIpv4Addresses(arrAddresses) != kAddressesRead) {
        ConsoleWriteLine(kNoIpAddressesFound);
        return true;
    }
    for (int i = 0; i < arrAddresses.GetSize(); ++i) {
        ConsoleWriteLine(arrAddresses.GetAt(i));
        if (bScan)
            DiscoverModulesFrom(arrAddresses.GetAt(i));
    }
    return true;
}
