#include "platform/icmp_echo.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/common/system_icmp_echo.h"
#include "platform/posix/icmp_packets.h"

namespace {

constexpr std::size_t kMaxEchoData = 64;
constexpr std::size_t kReceiveBufferSize = 1500;

// Every request of the run gets its own sequence number, so that a late
// answer to an earlier request is never taken for the answer to this one.
std::uint16_t g_nNextSequence = 1;

std::int64_t GetMonotonicMilliseconds()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool IsDatagramSocket(int fd)
{
    int nType = 0;
    socklen_t nLength = sizeof nType;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &nType, &nLength) == 0 && nType == SOCK_DGRAM;
}

}  // namespace

IcmpHandle OpenSystemIcmpHandle()
{
    // The datagram kind needs no privilege where the ping group range allows
    // the user; the raw kind needs the right to open raw sockets.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        int nOn = 1;
        setsockopt(fd, SOL_IP, IP_RECVERR, &nOn, sizeof nOn);
        return fd;
    }
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return kInvalidIcmpHandle;
    // A raw socket sees every ICMP packet of the machine; keep only the kinds
    // that can answer a request.
    struct icmp_filter filter {};
    filter.data = ~((1U << ICMP_ECHOREPLY) | (1U << ICMP_DEST_UNREACH) | (1U << ICMP_SOURCE_QUENCH) |
                    (1U << ICMP_TIME_EXCEEDED) | (1U << ICMP_PARAMETERPROB));
    setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return fd;
}

void CloseSystemIcmpHandle(IcmpHandle hIcmp)
{
    if (hIcmp != kInvalidIcmpHandle)
        close(static_cast<int>(hIcmp));
}

namespace {

int MapLocalErrorToStatus(int nError)
{
    if (nError == ENETUNREACH)
        return kIcmpStatusDestNetUnreachable;
    if (nError == EHOSTUNREACH)
        return kIcmpStatusDestHostUnreachable;
    return -1;
}

// Reads one queued error of a datagram socket. True when it concerns the
// request with nSequence; nStatus then holds its status.
bool ReadQueuedError(int fd, std::uint16_t nSequence, int& nStatus)
{
    std::uint8_t payload[kReceiveBufferSize];
    char control[512];
    struct iovec vector {payload, sizeof payload};
    struct msghdr message {};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t nRead = recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (nRead < 0)
        return false;
    // The queued payload is the request as sent.
    if (nRead < 8 || ((payload[6] << 8) | payload[7]) != nSequence)
        return false;
    for (struct cmsghdr* pHeader = CMSG_FIRSTHDR(&message); pHeader; pHeader = CMSG_NXTHDR(&message, pHeader)) {
        if (pHeader->cmsg_level != SOL_IP || pHeader->cmsg_type != IP_RECVERR)
            continue;
        struct sock_extended_err error {};
        std::memcpy(&error, CMSG_DATA(pHeader), sizeof error);
        int nMapped = error.ee_origin == SO_EE_ORIGIN_ICMP ? MapIcmpTypeToStatus(error.ee_type, error.ee_code)
                                                           : MapLocalErrorToStatus(static_cast<int>(error.ee_errno));
        if (nMapped > 0) {
            nStatus = nMapped;
            return true;
        }
    }
    return false;
}

// Reads one packet. True when it answers our request; nStatus then holds its status.
bool ReadAnswer(int fd, bool bDatagram, std::uint16_t nIdentifier, std::uint16_t nSequence,
                std::uint32_t nTarget, int& nStatus)
{
    std::uint8_t packet[kReceiveBufferSize];
    ssize_t nRead = recv(fd, packet, sizeof packet, MSG_DONTWAIT);
    if (nRead <= 0)
        return false;
    std::size_t nSize = static_cast<std::size_t>(nRead);
    IcmpMatch match = bDatagram ? MatchDatagramIcmpPacket(packet, nSize, nSequence)
                                : MatchRawIcmpPacket(packet, nSize, nIdentifier, nSequence, nTarget);
    if (match.bOurs)
        nStatus = match.nStatus;
    return match.bOurs;
}

}  // namespace

int SendSystemIcmpEchoRequest(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize,
                              int nTimeoutMs, int& nStatus)
{
    nStatus = kIcmpStatusGeneralFailure;
    if (hIcmp == kInvalidIcmpHandle || nDataSize < 0 || static_cast<std::size_t>(nDataSize) > kMaxEchoData)
        return 0;
    const int fd = static_cast<int>(hIcmp);
    bool bDatagram = IsDatagramSocket(fd);
    // The system puts its own identifier into datagram requests.
    std::uint16_t nIdentifier = bDatagram ? 0 : static_cast<std::uint16_t>(getpid() & 0xFFFF);
    std::uint16_t nSequence = g_nNextSequence++;
    std::uint8_t request[8 + kMaxEchoData];
    std::size_t nRequestSize = BuildIcmpEchoRequest(request, sizeof request, nIdentifier, nSequence, pData,
                                                    static_cast<std::size_t>(nDataSize));

    struct sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = nAddress;
    if (sendto(fd, request, nRequestSize, 0, reinterpret_cast<struct sockaddr*>(&target), sizeof target) < 0) {
        // The system itself may know that the destination cannot be reached.
        int nMapped = MapLocalErrorToStatus(errno);
        if (nMapped > 0) {
            nStatus = nMapped;
            return 1;
        }
        return 0;
    }

    std::int64_t nDeadline = GetMonotonicMilliseconds() + (nTimeoutMs > 0 ? nTimeoutMs : 0);
    for (;;) {
        std::int64_t nLeft = nDeadline - GetMonotonicMilliseconds();
        if (nLeft <= 0)
            break;
        struct pollfd waiter {fd, POLLIN, 0};
        int nReady = poll(&waiter, 1, static_cast<int>(nLeft));
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
            break;
        if ((waiter.revents & POLLERR) && bDatagram && ReadQueuedError(fd, nSequence, nStatus))
            return 1;
        if ((waiter.revents & POLLIN) && ReadAnswer(fd, bDatagram, nIdentifier, nSequence, nAddress, nStatus))
            return 1;
        if (waiter.revents & (POLLHUP | POLLNVAL))
            break;
    }
    nStatus = kIcmpStatusRequestTimedOut;
    return 0;
}
