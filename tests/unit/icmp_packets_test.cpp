// Recognising the answer to our own echo request among the ICMP packets a
// socket receives, one real echo, an echo that waits among a flood of
// packets meant for others, and echoes that a peer answers with ICMP errors.
#include <gtest/gtest.h>

#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/net_status_texts.h"
#include "platform/icmp_echo.h"
#include "platform/posix/icmp_packets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kId = 0x1234;
constexpr std::uint16_t kSeq = 7;
const std::uint8_t kTarget[4] = {10, 9, 8, 7};
const std::uint8_t kUs[4] = {10, 9, 8, 1};

std::uint32_t TargetAddress()
{
    std::uint32_t n = 0;
    std::memcpy(&n, kTarget, 4);
    return n;
}

Bytes IpHeader(const std::uint8_t* pSource, const std::uint8_t* pDestination, std::uint8_t nProtocol = 1)
{
    Bytes h(20, 0);
    h[0] = 0x45;
    h[9] = nProtocol;
    std::memcpy(&h[12], pSource, 4);
    std::memcpy(&h[16], pDestination, 4);
    return h;
}

Bytes Icmp(std::uint8_t nType, std::uint8_t nCode, std::uint16_t nId, std::uint16_t nSeq)
{
    return {nType, nCode, 0, 0, static_cast<std::uint8_t>(nId >> 8), static_cast<std::uint8_t>(nId),
            static_cast<std::uint8_t>(nSeq >> 8), static_cast<std::uint8_t>(nSeq)};
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An ICMP error from a router about a request we sent.
Bytes ErrorAbout(std::uint8_t nType, std::uint8_t nCode, std::uint16_t nId, std::uint16_t nSeq,
                 const std::uint8_t* pQuotedTarget = kTarget)
{
    return Join({IpHeader(kTarget, kUs), Icmp(nType, nCode, 0, 0), IpHeader(kUs, pQuotedTarget),
                 Icmp(8, 0, nId, nSeq)});
}

Bytes Truncated(Bytes packet, std::size_t nDropped)
{
    packet.resize(packet.size() - nDropped);
    return packet;
}

struct RawCase {
    const char* pszName;
    Bytes packet;
    bool bOurs;
    int nStatus;
};

TEST(IcmpPackets, RawPacketsAreMatchedToOurRequest)
{
    const std::uint8_t kOther[4] = {10, 9, 8, 99};
    const RawCase cases[] = {
        {"echo reply", Join({IpHeader(kTarget, kUs), Icmp(0, 0, kId, kSeq), {0}}), true, 0},
        {"reply to another sequence", Join({IpHeader(kTarget, kUs), Icmp(0, 0, kId, kSeq + 1)}), false, 0},
        {"reply to another program", Join({IpHeader(kTarget, kUs), Icmp(0, 0, kId + 1, kSeq)}), false, 0},
        {"our own request looped back", Join({IpHeader(kUs, kTarget), Icmp(8, 0, kId, kSeq)}), false, 0},
        {"network unreachable", ErrorAbout(3, 0, kId, kSeq), true, 11002},
        {"host unreachable", ErrorAbout(3, 1, kId, kSeq), true, 11003},
        {"port unreachable", ErrorAbout(3, 3, kId, kSeq), true, 11005},
        {"ttl expired in transit", ErrorAbout(11, 0, kId, kSeq), true, 11013},
        {"parameter problem", ErrorAbout(12, 0, kId, kSeq), true, 11015},
        {"error about another request", ErrorAbout(3, 1, kId, kSeq + 1), false, 0},
        {"error about another target", ErrorAbout(3, 1, kId, kSeq, kOther), false, 0},
        {"redirect", ErrorAbout(5, 1, kId, kSeq), false, 0},
        {"not ICMP", Join({IpHeader(kTarget, kUs, 6), Icmp(0, 0, kId, kSeq)}), false, 0},
        {"empty", {}, false, 0},
        {"IP header only", IpHeader(kTarget, kUs), false, 0},
        {"header length beyond the packet", Join({{0x4F}, Bytes(30, 0)}), false, 0},
        {"truncated quote", Truncated(ErrorAbout(3, 1, kId, kSeq), 3), false, 0},
    };
    for (const RawCase& c : cases) {
        IcmpMatch match = MatchRawIcmpPacket(c.packet.data(), c.packet.size(), kId, kSeq, TargetAddress());
        EXPECT_EQ(match.bOurs, c.bOurs) << c.pszName;
        if (c.bOurs) {
            EXPECT_EQ(match.nStatus, c.nStatus) << c.pszName;
        }
    }
}

TEST(IcmpPackets, DatagramRepliesAreMatchedBySequence)
{
    Bytes reply = Join({Icmp(0, 0, 999, kSeq), {0}});
    EXPECT_TRUE(MatchDatagramIcmpPacket(reply.data(), reply.size(), kSeq).bOurs);
    EXPECT_FALSE(MatchDatagramIcmpPacket(reply.data(), reply.size(), kSeq + 1).bOurs);
    Bytes request = Icmp(8, 0, 999, kSeq);
    EXPECT_FALSE(MatchDatagramIcmpPacket(request.data(), request.size(), kSeq).bOurs);
    EXPECT_FALSE(MatchDatagramIcmpPacket(reply.data(), 7, kSeq).bOurs);
}

TEST(IcmpPackets, EchoRequestCarriesIdSequenceDataAndAValidChecksum)
{
    std::uint8_t buffer[16];
    const std::uint8_t data[1] = {0};
    std::size_t n = BuildIcmpEchoRequest(buffer, sizeof buffer, kId, kSeq, data, 1);
    ASSERT_EQ(n, 9u);
    EXPECT_EQ(buffer[0], 8);
    EXPECT_EQ(buffer[4], 0x12);
    EXPECT_EQ(buffer[5], 0x34);
    EXPECT_EQ(buffer[7], kSeq);
    EXPECT_EQ(buffer[8], 0);
    EXPECT_EQ(ComputeIcmpChecksum(buffer, n), 0);  // a correct checksum sums to zero
    EXPECT_EQ(BuildIcmpEchoRequest(buffer, 8, kId, kSeq, data, 1), 0u);
}

}  // namespace

namespace {

// The real facility against the loopback address, where the system grants it
// (root or a member of the ping group range).
TEST(IcmpEchoFacility, LoopbackAnswersAndAnUnroutedTextIsRefused)
{
    IcmpHandle hIcmp = OpenIcmpHandle();
    if (hIcmp == kInvalidIcmpHandle)
        GTEST_SKIP() << "no ICMP socket allowed for this user";
    std::uint32_t nAddress = 0;
    ASSERT_TRUE(ConvertIpv4Text("127.0.0.1", nAddress));
    const std::uint8_t data[1] = {0};
    int nStatus = -1;
    EXPECT_EQ(SendIcmpEchoRequest(hIcmp, nAddress, data, 1, 2000, nStatus), 1);
    EXPECT_EQ(nStatus, 0);
    CloseIcmpHandle(hIcmp);
    EXPECT_FALSE(ConvertIpv4Text("127.0.0", nAddress));
    EXPECT_FALSE(ConvertIpv4Text("127.0.0.01", nAddress));
}

}  // namespace

namespace {

// Exit codes of a check run in a child of its own network namespace.
constexpr int kChildPassed = 0;
constexpr int kChildSkipped = 77;
constexpr int kFloodAnswered = 1;
constexpr int kFloodTooShort = 2;
constexpr int kFloodTooLong = 3;

bool WriteSetting(const char* pszPath, const char* pszValue)
{
    FILE* pFile = std::fopen(pszPath, "w");
    if (!pFile)
        return false;
    const bool bWritten = std::fputs(pszValue, pFile) >= 0;
    return std::fclose(pFile) == 0 && bWritten;
}

bool BringLoopbackUp()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct ifreq request {};
    std::strcpy(request.ifr_name, "lo");
    bool bUp = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    bUp = bUp && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        close(fd);
    return bUp;
}

// Echo replies meant for another program, sent to the loopback address as
// fast as the machine can while our own echo waits for an answer that never
// comes (this namespace ignores echo requests).
int EchoWhileFlooded()
{
    const std::uint32_t nLoopback = htonl(INADDR_LOOPBACK);
    const int fdFlood = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    const IcmpHandle hIcmp = OpenIcmpHandle();
    if (fdFlood < 0 || hIcmp == kInvalidIcmpHandle)
        return kChildSkipped;
    std::atomic<bool> bStop{false};
    std::thread flood([&] {
        struct sockaddr_in target {};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = nLoopback;
        std::uint8_t packet[9];
        const std::uint8_t data[1] = {0};
        for (std::uint16_t nSeq = 0; !bStop; ++nSeq) {
            const std::size_t n = BuildIcmpEchoRequest(packet, sizeof packet, 0x4242, nSeq, data, 1);
            packet[0] = 0;  // an echo reply: the kind a raw socket passes on
            packet[2] = packet[3] = 0;
            const std::uint16_t nChecksum = ComputeIcmpChecksum(packet, n);
            packet[2] = static_cast<std::uint8_t>(nChecksum >> 8);
            packet[3] = static_cast<std::uint8_t>(nChecksum);
            sendto(fdFlood, packet, n, 0, reinterpret_cast<struct sockaddr*>(&target), sizeof target);
        }
    });
    const std::uint8_t data[1] = {0};
    int nStatus = 0;
    const auto start = std::chrono::steady_clock::now();
    const int nAnswered = SendIcmpEchoRequest(hIcmp, nLoopback, data, 1, 2000, nStatus);
    const auto nMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    bStop = true;
    flood.join();
    CloseIcmpHandle(hIcmp);
    close(fdFlood);
    if (nAnswered != 0 || nStatus != kIcmpStatusRequestTimedOut)
        return kFloodAnswered;
    if (nMs < 2000 - 10)  // the deadline is counted in whole milliseconds
        return kFloodTooShort;
    return nMs < 2000 + 300 ? kChildPassed : kFloodTooLong;
}

// A network of its own for this process, with loopback up, echo requests
// left unanswered by the kernel, and ICMP datagram sockets granted to the
// groups in pszPingGroups ("1 0": nobody, so the layer takes a raw socket;
// "0 0": the root group).
bool EnterNewNetwork(const char* pszPingGroups)
{
    return unshare(CLONE_NEWNET) == 0 && BringLoopbackUp() &&
           WriteSetting("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1") &&
           WriteSetting("/proc/sys/net/ipv4/ping_group_range", pszPingGroups);
}

// Runs pfnCheck in a child process in a new network (EnterNewNetwork) and
// returns its exit code; -1 when the child could not be run or did not exit.
int RunInNewNetwork(const char* pszPingGroups, int (*pfnCheck)())
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(EnterNewNetwork(pszPingGroups) ? pfnCheck() : kChildSkipped);
    int nWaitStatus = 0;
    if (waitpid(child, &nWaitStatus, 0) != child || !WIFEXITED(nWaitStatus))
        return -1;
    return WEXITSTATUS(nWaitStatus);
}

// Runs pfnCheck in a new network once with the raw socket ("1 0" grants
// datagram sockets to nobody) and once with the datagram socket ("0 0": to
// the root group); skips the test where no namespace can be made.
void ExpectPassedWithEachSocketKind(int (*pfnCheck)())
{
    for (const char* pszPingGroups : {"1 0", "0 0"}) {
        const int nCode = RunInNewNetwork(pszPingGroups, pfnCheck);
        if (nCode == kChildSkipped)
            GTEST_SKIP() << "needs root to make a network namespace";
        EXPECT_EQ(nCode, kChildPassed) << pszPingGroups;
    }
}

// The echo waits its 2000 ms and no longer, however many unrelated ICMP
// packets arrive meanwhile: with the raw socket (which sees every one of
// them) and with the datagram socket.
TEST(IcmpEchoFacility, UnrelatedTrafficDoesNotStretchTheTimeOut)
{
    ExpectPassedWithEachSocketKind(EchoWhileFlooded);
}

// (type, code) of an ICMP error and the status the layer reports for it.
struct ErrorKindCase {
    const char* pszName;
    std::uint8_t nType;
    std::uint8_t nCode;
    int nStatus;
    bool bRawOnly;  // the kernel keeps it from ICMP datagram sockets
};

const ErrorKindCase kErrorKinds[] = {
    {"network unreachable", 3, 0, 11002, false},
    {"host unreachable", 3, 1, 11003, false},
    {"protocol unreachable", 3, 2, 11004, false},
    {"port unreachable", 3, 3, 11005, false},
    {"fragmentation needed", 3, 4, 11009, false},
    {"source route failed", 3, 5, 11012, false},
    {"host prohibited", 3, 10, 11003, false},
    {"source quench", 4, 0, 11016, false},
    {"ttl expired in transit", 11, 0, 11013, false},
    // Linux drops a reassembly time-out before it reaches a datagram
    // socket: there the echo simply times out.
    {"ttl expired during reassembly", 11, 1, 11014, true},
    {"parameter problem", 12, 0, 11015, false},
};

constexpr int kPeerMismatch = 1;

// Answers every echo request that reaches this namespace with the ICMP error
// of the current case, quoting the request's IP header and first 8 bytes as
// a router does, until bStop.
void AnswerWithErrors(int fdPeer, const std::atomic<const ErrorKindCase*>& current, const std::atomic<bool>& bStop)
{
    std::uint8_t request[1500];
    while (!bStop) {
        struct pollfd waiter {fdPeer, POLLIN, 0};
        if (poll(&waiter, 1, 50) <= 0)
            continue;
        struct sockaddr_in from {};
        socklen_t nFromSize = sizeof from;
        const ssize_t nRead =
            recvfrom(fdPeer, request, sizeof request, 0, reinterpret_cast<struct sockaddr*>(&from), &nFromSize);
        const std::size_t nHeader = nRead >= 20 ? static_cast<std::size_t>(request[0] & 0x0F) * 4 : 0;
        if (nHeader < 20 || static_cast<std::size_t>(nRead) < nHeader + 8 || request[nHeader] != 8)
            continue;
        const ErrorKindCase* pKind = current;
        Bytes error = Icmp(pKind->nType, pKind->nCode, 0, 0);
        error.insert(error.end(), request, request + nHeader + 8);
        const std::uint16_t nChecksum = ComputeIcmpChecksum(error.data(), error.size());
        error[2] = static_cast<std::uint8_t>(nChecksum >> 8);
        error[3] = static_cast<std::uint8_t>(nChecksum);
        sendto(fdPeer, error.data(), error.size(), 0, reinterpret_cast<struct sockaddr*>(&from), nFromSize);
    }
}

// One echo per error kind to a loopback address whose every echo request the
// peer answers with that error.
int EchoEachErrorKind()
{
    const IcmpHandle hProbe = OpenIcmpHandle();
    int nSocketType = 0;
    socklen_t nLength = sizeof nSocketType;
    const bool bDatagram = hProbe != kInvalidIcmpHandle &&
                           getsockopt(static_cast<int>(hProbe), SOL_SOCKET, SO_TYPE, &nSocketType, &nLength) == 0 &&
                           nSocketType == SOCK_DGRAM;
    CloseIcmpHandle(hProbe);
    const int fdPeer = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (hProbe == kInvalidIcmpHandle || fdPeer < 0)
        return kChildSkipped;
    std::atomic<const ErrorKindCase*> current{&kErrorKinds[0]};
    std::atomic<bool> bStop{false};
    std::thread peer(AnswerWithErrors, fdPeer, std::cref(current), std::cref(bStop));
    int nResult = kChildPassed;
    const std::uint32_t nTarget = htonl(INADDR_LOOPBACK + 1);
    const std::uint8_t data[1] = {0};
    for (const ErrorKindCase& c : kErrorKinds) {
        if (bDatagram && c.bRawOnly)
            continue;
        current = &c;
        const IcmpHandle hIcmp = OpenIcmpHandle();
        int nStatus = 0;
        const int nAnswered = SendIcmpEchoRequest(hIcmp, nTarget, data, 1, 2000, nStatus);
        CloseIcmpHandle(hIcmp);
        if (nAnswered != 1 || nStatus != c.nStatus) {
            std::fprintf(stderr, "%s: answered %d, status %d\n", c.pszName, nAnswered, nStatus);
            nResult = kPeerMismatch;
        }
    }
    bStop = true;
    peer.join();
    close(fdPeer);
    return nResult;
}

// Each ICMP error a router may send about an echo request comes back as its
// own status, with the datagram socket (IP_RECVERR) and with the raw one.
TEST(IcmpEchoFacility, EachIcmpErrorAboutTheRequestIsReportedAsItsStatus)
{
    ExpectPassedWithEachSocketKind(EchoEachErrorKind);
}

// Every status the layer gives an ICMP message has its own text: an error
// never prints as success nor as "Unknown network error.".
TEST(IcmpPackets, EveryMappedStatusHasAText)
{
    const std::string unknown = GetNetErrorText(-1).GetString();
    const std::string success = GetNetErrorText(0).GetString();
    for (int nType = 0; nType < 256; ++nType) {
        for (int nCode = 0; nCode < 256; ++nCode) {
            const int nStatus = MapIcmpTypeToStatus(nType, nCode);
            if (nStatus <= 0)
                continue;
            const std::string text = GetNetErrorText(nStatus).GetString();
            EXPECT_NE(text, unknown) << nType << "/" << nCode;
            EXPECT_NE(text, success) << nType << "/" << nCode;
        }
    }
}

}  // namespace
