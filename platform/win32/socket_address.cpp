// Address texts, host look-up and the start-up of Windows Sockets 2.2.
#include "platform/socket_address.h"

#include <winsock2.h>

#include <cstring>

#include "platform/common/system_host_lookup.h"

namespace {

constexpr BYTE kSocketsMajorVersion = 2;
constexpr BYTE kSocketsMinorVersion = 2;

}  // namespace

unsigned int InetAddr(const CString& strText)
{
    const unsigned long nAddress = ::inet_addr(strText.GetString());
    if (nAddress == INADDR_NONE)
        return kInaddrNone;
    return ::ntohl(nAddress);
}

int LookUpHostBySystem(const CString& strName, CString& strAddress)
{
    const hostent* pEntry = ::gethostbyname(strName.GetString());
    if (pEntry == nullptr)
        return ::WSAGetLastError();
    // Only the first address counts; an entry without one is "no entry" but
    // not an error.
    if (pEntry->h_addrtype == AF_INET && pEntry->h_length == sizeof(in_addr) && pEntry->h_addr_list != nullptr &&
        pEntry->h_addr_list[0] != nullptr) {
        in_addr address;
        std::memcpy(&address, pEntry->h_addr_list[0], sizeof address);
        strAddress = InetNtoa(::ntohl(address.s_addr));
    }
    return 0;
}

int StartSocketLayer()
{
    WSADATA information;
    return ::WSAStartup(MAKEWORD(kSocketsMajorVersion, kSocketsMinorVersion), &information);
}

int StopSocketLayer()
{
    return ::WSACleanup() == 0 ? 0 : ::WSAGetLastError();
}
