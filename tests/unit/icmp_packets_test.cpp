// Recognising the answer to our own echo request among the ICMP packets a
// socket receives, and one real echo.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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
