#include "platform/adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Wireless interfaces carry these entries in /sys/class/net/IF.
bool IsWirelessInterface(const char* pszName)
{
    const std::string strBase = std::string("/sys/class/net/") + pszName;
    return access((strBase + "/wireless").c_str(), F_OK) == 0 ||
           access((strBase + "/phy80211").c_str(), F_OK) == 0;
}

// The packet entry's hardware type is the interface's ARP hardware type, the
// number /sys/class/net/IF/type shows; it is read from the entry so that it
// belongs to the interface of this network namespace.
int AdapterTypeOf(const ifaddrs& entry)
{
    if (entry.ifa_flags & IFF_LOOPBACK)
        return kAdapterTypeLoopback;
    const sockaddr_ll* pLink = reinterpret_cast<const sockaddr_ll*>(entry.ifa_addr);
    if (pLink->sll_hatype != ARPHRD_ETHER)
        return kAdapterTypeOther;
    return IsWirelessInterface(entry.ifa_name) ? kAdapterTypeWireless : kAdapterTypeEthernet;
}

CAdapterInfo& FindOrAddAdapter(std::vector<CAdapterInfo>& arrAdapters, size_t nFirst, const char* pszName)
{
    for (size_t i = nFirst; i < arrAdapters.size(); ++i) {
        if (arrAdapters[i].strName == pszName)
            return arrAdapters[i];
    }
    arrAdapters.push_back(CAdapterInfo());
    arrAdapters.back().strName = pszName;
    return arrAdapters.back();
}

}  // namespace

int ReadAdapterList(std::vector<CAdapterInfo>& arrAdapters)
{
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0)
        return errno == ENOMEM ? kAdapterListNoMemory : kAdapterListUnavailable;

    // The packet entries come first, one per interface in index order; the
    // address entries follow. An interface keeps the place of its first entry.
    const size_t nFirst = arrAdapters.size();
    for (const ifaddrs* p = pList; p; p = p->ifa_next) {
        if (!p->ifa_name)
            continue;
        // An address with a label ("eth0:1") belongs to the interface before the colon.
        std::string strName = p->ifa_name;
        strName = strName.substr(0, strName.find(':'));
        CAdapterInfo& adapter = FindOrAddAdapter(arrAdapters, nFirst, strName.c_str());
        if (!p->ifa_addr)
            continue;
        if (p->ifa_addr->sa_family == AF_PACKET) {
            adapter.nType = AdapterTypeOf(*p);
        } else if (p->ifa_addr->sa_family == AF_INET) {
            if (p->ifa_flags & IFF_LOOPBACK)
                adapter.nType = kAdapterTypeLoopback;
            char szAddress[INET_ADDRSTRLEN] = "";
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr, szAddress,
                      sizeof szAddress);
            adapter.arrIpv4Addresses.Add(szAddress);
        }
    }
    freeifaddrs(pList);
    return kAdapterListRead;
}
