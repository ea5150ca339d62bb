// Building echo requests and recognising the answer to one of them. Kept
// apart from the sockets so that any received bytes can be tested.
#pragma once

#include <cstddef>
#include <cstdint>

// Internet checksum (ones' complement sum of 16-bit words) of the bytes.
std::uint16_t ComputeIcmpChecksum(const std::uint8_t* pBytes, std::size_t nSize);

// Writes an echo request (type 8) with the identifier, sequence number and
// data into pBuffer, checksum included. Returns its size, 0 when it does not fit.
std::size_t BuildIcmpEchoRequest(std::uint8_t* pBuffer, std::size_t nCapacity, std::uint16_t nIdentifier,
                                 std::uint16_t nSequence, const void* pData, std::size_t nDataSize);

// Echo status of an ICMP message type and code, as the logic numbers them;
// -1 for a message that says nothing about a request (redirects, requests,
// anything unknown).
int MapIcmpTypeToStatus(int nType, int nCode);

// What a received packet means for the request sent with nIdentifier and
// nSequence to nTarget (network byte order).
struct IcmpMatch {
    bool bOurs = false;  // the packet answers our request
    int nStatus = 0;     // its echo status when bOurs
};

// A packet read from a raw ICMP socket: IP header first. An echo reply counts
// when its identifier and sequence are ours; an ICMP error counts when the
// request it quotes went to nTarget with our identifier and sequence.
IcmpMatch MatchRawIcmpPacket(const std::uint8_t* pPacket, std::size_t nSize, std::uint16_t nIdentifier,
                             std::uint16_t nSequence, std::uint32_t nTarget);

// A packet read from an ICMP datagram socket: ICMP header first, identifier
// already filtered by the system. An echo reply with our sequence counts.
IcmpMatch MatchDatagramIcmpPacket(const std::uint8_t* pPacket, std::size_t nSize, std::uint16_t nSequence);
