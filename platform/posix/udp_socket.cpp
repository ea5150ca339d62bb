#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/posix/wsa_from_errno.h"
#include "platform/socket_errors.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

sockaddr_in MakeEndpoint(in_addr_t nAddress, int nPort)
{
    sockaddr_in endpoint;
    std::memset(&endpoint, 0, sizeof endpoint);
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(static_cast<unsigned short>(nPort));
    endpoint.sin_addr.s_addr = nAddress;
    return endpoint;
}

int LastSocketError()
{
    return WsaErrorFromErrno(errno);
}

// Room for one IP_PKTINFO control message, aligned as the system wants it.
union PacketInfoControl {
    char achBuffer[CMSG_SPACE(sizeof(in_pktinfo))];
    cmsghdr header;
};

// One datagram's message: its peer address, its bytes and, when given, room
// for its IP_PKTINFO.
msghdr MakeMessage(sockaddr_in& peer, iovec& payload, PacketInfoControl* pControl)
{
    msghdr message;
    std::memset(&message, 0, sizeof message);
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &payload;
    message.msg_iovlen = 1;
    if (pControl) {
        std::memset(pControl, 0, sizeof *pControl);
        message.msg_control = pControl->achBuffer;
        message.msg_controllen = sizeof pControl->achBuffer;
    }
    return message;
}

bool IsIpv4Entry(const ifaddrs& entry)
{
    return entry.ifa_name && entry.ifa_addr && entry.ifa_addr->sa_family == AF_INET;
}

in_addr_t Ipv4Of(const sockaddr* pAddress)
{
    return reinterpret_cast<const sockaddr_in*>(pAddress)->sin_addr.s_addr;
}

// An address with a label ("eth0:1") belongs to the interface before the colon.
std::string InterfaceNameOf(const ifaddrs& entry)
{
    const std::string strName = entry.ifa_name;
    return strName.substr(0, strName.find(':'));
}

// The broadcast addresses the system gives an IPv4 address: the top of its
// subnet, unless the subnet has no room for one, and the broadcast address
// set by hand. The C library shows the address itself as the broadcast
// address where none was set by hand, so that one is left out.
void AddBroadcastsOf(const ifaddrs& entry, std::vector<unsigned>& arrBroadcasts)
{
    if (!(entry.ifa_flags & IFF_BROADCAST))
        return;
    const in_addr_t nAddress = Ipv4Of(entry.ifa_addr);
    if (entry.ifa_netmask && entry.ifa_netmask->sa_family == AF_INET) {
        const uint32_t nMask = ntohl(Ipv4Of(entry.ifa_netmask));
        if (nMask < 0xFFFFFFFEu)
            arrBroadcasts.push_back(htonl((ntohl(nAddress) & nMask) | ~nMask));
    }
    if (entry.ifa_broadaddr && entry.ifa_broadaddr->sa_family == AF_INET) {
        const in_addr_t nBroadcast = Ipv4Of(entry.ifa_broadaddr);
        if (nBroadcast != nAddress && nBroadcast != htonl(INADDR_ANY))
            arrBroadcasts.push_back(nBroadcast);
    }
}

// The interface that holds the address, and the broadcast addresses of all
// the IPv4 addresses of that interface.
bool FindInterfaceOf(in_addr_t nAddress, std::string& strInterface, std::vector<unsigned>& arrBroadcasts)
{
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0)
        return false;
    strInterface.clear();
    for (const ifaddrs* p = pList; p && strInterface.empty(); p = p->ifa_next) {
        if (IsIpv4Entry(*p) && Ipv4Of(p->ifa_addr) == nAddress)
            strInterface = InterfaceNameOf(*p);
    }
    for (const ifaddrs* p = pList; p && !strInterface.empty(); p = p->ifa_next) {
        if (IsIpv4Entry(*p) && InterfaceNameOf(*p) == strInterface)
            AddBroadcastsOf(*p, arrBroadcasts);
    }
    freeifaddrs(pList);
    return !strInterface.empty();
}

// The destination address of a received datagram, from its IP_PKTINFO.
bool FindDestination(msghdr& message, in_addr_t& nDestination)
{
    for (cmsghdr* pHeader = CMSG_FIRSTHDR(&message); pHeader; pHeader = CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level == IPPROTO_IP && pHeader->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(pHeader), sizeof info);
            nDestination = info.ipi_addr.s_addr;
            return true;
        }
    }
    return false;
}

// Waits until a datagram can be read or the deadline passes (never with a
// time-out of 0, as SO_RCVTIMEO has it).
bool WaitForDatagram(int nHandle, int nTimeoutMs, SteadyClock::time_point deadline)
{
    for (;;) {
        int nWaitMs = -1;
        if (nTimeoutMs > 0) {
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now() + std::chrono::microseconds(999));
            if (remaining.count() <= 0)
                return false;
            nWaitMs = static_cast<int>(remaining.count());
        }
        pollfd waiter = {nHandle, POLLIN, 0};
        const int nReady = poll(&waiter, 1, nWaitMs);
        if (nReady > 0)
            return true;
        if (nReady == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

struct CUdpSocket::CImpl {
    int nHandle = -1;
    int nTimeoutMs = 0;
    // Set while the socket listens on the whole interface of nLocalAddress
    // and must pick out, datagram by datagram, what that address would get.
    bool bInterfaceWide = false;
    unsigned nLocalAddress = 0;  // network byte order
    // The interface's broadcast addresses, 255.255.255.255 among them.
    std::vector<unsigned> arrBroadcasts;

    bool BindInterfaceWide(unsigned nAddress, int nPort);
    bool IsAddressedToUs(unsigned nDestination) const;
};

CUdpSocket::CUdpSocket() : m_pImpl(std::make_unique<CImpl>()) {}

CUdpSocket::~CUdpSocket()
{
    Close();
}

bool CUdpSocket::IsOpen() const
{
    return m_pImpl->nHandle >= 0;
}

int CUdpSocket::Open()
{
    Close();
    m_pImpl->nHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return m_pImpl->nHandle < 0 ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::Bind(const CString& strLocalAddress, int nPort)
{
    m_pImpl->bInterfaceWide = false;
    m_pImpl->arrBroadcasts.clear();
    m_pImpl->nLocalAddress = inet_addr(strLocalAddress.GetString());
    int nOn = 1;
    setsockopt(m_pImpl->nHandle, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    if (m_pImpl->BindInterfaceWide(m_pImpl->nLocalAddress, nPort))
        return kNetSuccess;
    // Bound to the unicast address, the socket gets no broadcast at all, but
    // the replies sent to the address still arrive.
    sockaddr_in endpoint = MakeEndpoint(m_pImpl->nLocalAddress, nPort);
    if (bind(m_pImpl->nHandle, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0)
        return LastSocketError();
    return kNetSuccess;
}

// On Linux a socket bound to a unicast address never sees a broadcast, and
// modules often answer by broadcast. So the socket takes the whole port on
// the address's interface and ReceiveFrom drops what the address would not
// get. After a failure the socket may stay tied to the interface, which does
// not hinder a bind to an address of that interface.
bool CUdpSocket::CImpl::BindInterfaceWide(unsigned nAddress, int nPort)
{
    std::string strInterface;
    std::vector<unsigned> arrFound;
    if (!FindInterfaceOf(nAddress, strInterface, arrFound))
        return false;
    // Tied before the bind, the socket shares the port with sockets of other
    // interfaces and the kernel keeps their datagrams away from it. Older
    // kernels refuse this without CAP_NET_RAW.
    if (setsockopt(nHandle, SOL_SOCKET, SO_BINDTODEVICE, strInterface.c_str(),
                   static_cast<socklen_t>(strInterface.size())) != 0)
        return false;
    int nOn = 1;
    if (setsockopt(nHandle, IPPROTO_IP, IP_PKTINFO, &nOn, sizeof nOn) != 0)
        return false;
    sockaddr_in endpoint = MakeEndpoint(htonl(INADDR_ANY), nPort);
    if (bind(nHandle, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0)
        return false;
    arrFound.push_back(htonl(INADDR_BROADCAST));
    arrBroadcasts = arrFound;
    bInterfaceWide = true;
    return true;
}

bool CUdpSocket::CImpl::IsAddressedToUs(unsigned nDestination) const
{
    return nDestination == nLocalAddress ||
           std::find(arrBroadcasts.begin(), arrBroadcasts.end(), nDestination) != arrBroadcasts.end();
}

int CUdpSocket::EnableBroadcast()
{
    int nOn = 1;
    if (setsockopt(m_pImpl->nHandle, SOL_SOCKET, SO_BROADCAST, &nOn, sizeof nOn) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::SendTo(const CString& strAddress, int nPort, const unsigned char* pData, int nLength)
{
    sockaddr_in endpoint = MakeEndpoint(inet_addr(strAddress.GetString()), nPort);
    iovec payload = {const_cast<unsigned char*>(pData), nLength > 0 ? static_cast<size_t>(nLength) : 0};
    PacketInfoControl control;
    // Bound to the wildcard address, the datagram would leave from the
    // interface's first address; it must leave from ours.
    msghdr message = MakeMessage(endpoint, payload, m_pImpl->bInterfaceWide ? &control : nullptr);
    if (m_pImpl->bInterfaceWide) {
        cmsghdr* pHeader = CMSG_FIRSTHDR(&message);
        pHeader->cmsg_level = IPPROTO_IP;
        pHeader->cmsg_type = IP_PKTINFO;
        pHeader->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info;
        std::memset(&info, 0, sizeof info);
        info.ipi_spec_dst.s_addr = m_pImpl->nLocalAddress;
        std::memcpy(CMSG_DATA(pHeader), &info, sizeof info);
    }
    const ssize_t nSent = sendmsg(m_pImpl->nHandle, &message, 0);
    return nSent < 0 ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::SetReceiveTimeout(int nMilliseconds)
{
    timeval timeout;
    timeout.tv_sec = nMilliseconds / 1000;
    timeout.tv_usec = (nMilliseconds % 1000) * 1000;
    if (setsockopt(m_pImpl->nHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
        return LastSocketError();
    m_pImpl->nTimeoutMs = nMilliseconds;
    return kNetSuccess;
}

int CUdpSocket::ReceiveFrom(unsigned char* pBuffer, int nSize, CString& strSender)
{
    // A dropped datagram never reached the local address, so it does not
    // start the wait afresh.
    const SteadyClock::time_point deadline = SteadyClock::now() + std::chrono::milliseconds(m_pImpl->nTimeoutMs);
    for (;;) {
        if (m_pImpl->bInterfaceWide && !WaitForDatagram(m_pImpl->nHandle, m_pImpl->nTimeoutMs, deadline))
            return -1;
        sockaddr_in sender;
        std::memset(&sender, 0, sizeof sender);
        iovec payload = {pBuffer, nSize > 0 ? static_cast<size_t>(nSize) : 0};
        PacketInfoControl control;
        msghdr message = MakeMessage(sender, payload, &control);
        const ssize_t nReceived = recvmsg(m_pImpl->nHandle, &message, m_pImpl->bInterfaceWide ? MSG_DONTWAIT : 0);
        if (nReceived < 0) {
            if (errno == EINTR || (m_pImpl->bInterfaceWide && (errno == EAGAIN || errno == EWOULDBLOCK)))
                continue;
            return -1;
        }
        in_addr_t nDestination = 0;
        if (m_pImpl->bInterfaceWide &&
            !(FindDestination(message, nDestination) && m_pImpl->IsAddressedToUs(nDestination)))
            continue;
        char szSender[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &sender.sin_addr, szSender, sizeof szSender);
        strSender = szSender;
        return static_cast<int>(nReceived);
    }
}

void CUdpSocket::Close()
{
    if (m_pImpl->nHandle >= 0) {
        close(m_pImpl->nHandle);
        m_pImpl->nHandle = -1;
    }
    m_pImpl->bInterfaceWide = false;
}
