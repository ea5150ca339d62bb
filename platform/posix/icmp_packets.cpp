/*
 * Builds ICMP echo requests and decides whether a received packet answers one of them.
 * BuildIcmpEchoRequest writes the 8-byte header with a zeroed checksum field, appends the data,
 * then stores the checksum computed over the whole message. MatchRawIcmpPacket steps over the IPv4
 * header, turns type and code into a status through MapIcmpTypeToStatus, and compares identifier
 * and sequence either in an echo reply or in the request quoted inside an error.
 * MatchDatagramIcmpPacket starts at the ICMP header and checks only the type and sequence. Every
 * 16-bit field is read and written high byte first.
 */
#include "platform/posix/icmp_packets.h"

#include <cstring>

namespace {

constexpr int kTypeEchoReply = 0;
constexpr int kTypeDestUnreachable = 3;
constexpr int kTypeSourceQuench = 4;
constexpr int kTypeEchoRequest = 8;
constexpr int kTypeTimeExceeded = 11;
constexpr int kTypeParameterProblem = 12;
constexpr std::size_t kIcmpHeaderSize = 8;
constexpr std::size_t kIpHeaderMinSize = 20;
constexpr std::uint8_t kProtocolIcmp = 1;

std::uint16_t ReadWord(const std::uint8_t* p)
{
    // Big-endian read: bytes 0x12 0x34 give 0x1234.
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// Length of the IP header at p, 0 when it is no IPv4 header that fits.
std::size_t GetIpHeaderSize(const std::uint8_t* p, std::size_t nSize)
{
    if (nSize < kIpHeaderMinSize || (p[0] >> 4) != 4)
        return 0;
    // The low nibble counts 32-bit words: a first byte of 0x45 gives 20 bytes, 0x46 gives 24.
    std::size_t nHeader = static_cast<std::size_t>(p[0] & 0x0F) * 4;
    // Rejecting a header under 20 bytes or longer than the packet lets callers read bytes 9 and 16
    // to 19 without further checks.
    if (nHeader < kIpHeaderMinSize || nHeader > nSize)
        return 0;
    return nHeader;
}

bool HasIdAndSequence(const std::uint8_t* pIcmp, std::uint16_t nIdentifier, std::uint16_t nSequence)
{
    // The identifier sits at bytes 4 and 5 of the ICMP header, the sequence at bytes 6 and 7.
    return ReadWord(pIcmp + 4) == nIdentifier && ReadWord(pIcmp + 6) == nSequence;
}

}  // namespace

std::uint16_t ComputeIcmpChecksum(const std::uint8_t* pBytes, std::size_t nSize)
{
    std::uint32_t nSum = 0;
    std::size_t i = 0;
    for (; i + 1 < nSize; i += 2)
        nSum += ReadWord(pBytes + i);
    // An odd last byte counts as the high byte of a word whose low byte is zero.
    if (i < nSize)
        nSum += static_cast<std::uint32_t>(pBytes[i]) << 8;
    // Carries are folded back in until the sum fits 16 bits: 0x1FFFE becomes 0xFFFE + 1 = 0xFFFF,
    // whose complement is 0.
    while (nSum >> 16)
        nSum = (nSum & 0xFFFF) + (nSum >> 16);
    return static_cast<std::uint16_t>(~nSum & 0xFFFF);
}

std::size_t BuildIcmpEchoRequest(std::uint8_t* pBuffer, std::size_t nCapacity, std::uint16_t nIdentifier,
                                 std::uint16_t nSequence, const void* pData, std::size_t nDataSize)
{
    std::size_t nSize = kIcmpHeaderSize + nDataSize;
    if (nSize > nCapacity)
        return 0;
    pBuffer[0] = kTypeEchoRequest;
    pBuffer[1] = 0;
    // The checksum field must be zero while the checksum is computed, because the sum covers these
    // bytes too.
    pBuffer[2] = 0;
    pBuffer[3] = 0;
    pBuffer[4] = static_cast<std::uint8_t>(nIdentifier >> 8);
    pBuffer[5] = static_cast<std::uint8_t>(nIdentifier & 0xFF);
    pBuffer[6] = static_cast<std::uint8_t>(nSequence >> 8);
    pBuffer[7] = static_cast<std::uint8_t>(nSequence & 0xFF);
    if (nDataSize > 0)
        std::memcpy(pBuffer + kIcmpHeaderSize, pData, nDataSize);
    std::uint16_t nChecksum = ComputeIcmpChecksum(pBuffer, nSize);
    pBuffer[2] = static_cast<std::uint8_t>(nChecksum >> 8);
    pBuffer[3] = static_cast<std::uint8_t>(nChecksum & 0xFF);
    return nSize;
}

int MapIcmpTypeToStatus(int nType, int nCode)
{
    switch (nType) {
    case kTypeEchoReply:
        return 0;
    case kTypeDestUnreachable:
        switch (nCode) {
        case 0:   // network
        case 6:   // network unknown
        case 9:   // network administratively prohibited
        case 11:  // network for this type of service
            return 11002;
        case 2:
            return 11004;
        case 3:
            return 11005;
        case 4:  // fragmentation needed
            return 11009;
        case 5:  // source route failed
            return 11012;
        default:  // host, host unknown, prohibited and the rest
            return 11003;
        }
    case kTypeSourceQuench:
        return 11016;
    case kTypeTimeExceeded:
        // Code 1 gets its own status; every other code of this type gets the second one.
        return nCode == 1 ? 11014 : 11013;
    case kTypeParameterProblem:
        return 11015;
    default:
        return -1;
    }
}

IcmpMatch MatchRawIcmpPacket(const std::uint8_t* pPacket, std::size_t nSize, std::uint16_t nIdentifier,
                             std::uint16_t nSequence, std::uint32_t nTarget)
{
    IcmpMatch match;
    std::size_t nIpHeader = GetIpHeaderSize(pPacket, nSize);
    // Byte 9 of the IP header is the protocol; the ICMP part must hold at least a full 8-byte
    // header.
    if (nIpHeader == 0 || pPacket[9] != kProtocolIcmp || nSize - nIpHeader < kIcmpHeaderSize)
        return match;
    const std::uint8_t* pIcmp = pPacket + nIpHeader;
    std::size_t nIcmpSize = nSize - nIpHeader;
    int nType = pIcmp[0];
    int nStatus = MapIcmpTypeToStatus(nType, pIcmp[1]);
    // Message types that map to -1 leave the match empty, with bOurs false.
    if (nStatus < 0)
        return match;
    if (nType == kTypeEchoReply) {
        // The status is filled in even when the identifier or sequence differ, but callers should
        // only use it when bOurs is true.
        match.bOurs = HasIdAndSequence(pIcmp, nIdentifier, nSequence);
        match.nStatus = nStatus;
        return match;
    }
    // An error quotes the IP header and the first 8 bytes of the request.
    const std::uint8_t* pQuoted = pIcmp + kIcmpHeaderSize;
    std::size_t nQuotedSize = nIcmpSize - kIcmpHeaderSize;
    std::size_t nQuotedHeader = GetIpHeaderSize(pQuoted, nQuotedSize);
    if (nQuotedHeader == 0 || pQuoted[9] != kProtocolIcmp || nQuotedSize - nQuotedHeader < kIcmpHeaderSize)
        return match;
    std::uint32_t nQuotedTarget = 0;
    // Bytes 16 to 19 of the quoted header hold the destination, copied unchanged so it stays in
    // network byte order like nTarget.
    std::memcpy(&nQuotedTarget, pQuoted + 16, sizeof nQuotedTarget);
    const std::uint8_t* pRequest = pQuoted + nQuotedHeader;
    if (nQuotedTarget != nTarget || pRequest[0] != kTypeEchoRequest ||
        !HasIdAndSequence(pRequest, nIdentifier, nSequence))
        return match;
    match.bOurs = true;
    match.nStatus = nStatus;
    return match;
}

IcmpMatch MatchDatagramIcmpPacket(const std::uint8_t* pPacket, std::size_t nSize, std::uint16_t nSequence)
{
    IcmpMatch match;
    // Without an IP header the packet starts at the ICMP type, and the identifier is not compared.
    if (nSize < kIcmpHeaderSize || pPacket[0] != kTypeEchoReply)
        return match;
    match.bOurs = ReadWord(pPacket + 6) == nSequence;
    match.nStatus = 0;
    return match;
}
