// Any packet an ICMP socket can deliver while the echo waits: from a raw
// socket (IP header first, every ICMP packet of the machine) and from a
// datagram socket (ICMP header first). Matching must never read outside the
// packet, and a packet counts as the answer only when it really names our
// request.
//
// Input: the whole input is matched as it is, as both socket kinds would
// deliver it. Then byte 0 chooses a framing of the rest, matched again:
// bit 1 makes it an ICMP error (type and code from the rest) quoting our
// request's IP header (bits 2-3: its words of options) before the remaining
// bytes; bit 0 puts an IPv4 header from our target in front (bits 4-7,
// modulo 11: its words of options).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/icmp_packets.h"

namespace {

constexpr std::uint16_t kIdentifier = 0x1234;
constexpr std::uint16_t kSequence = 7;
const std::uint8_t kTarget[4] = {10, 9, 8, 7};
const std::uint8_t kLocal[4] = {10, 9, 8, 1};

void Check(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

std::uint32_t TargetAddress()
{
    std::uint32_t n = 0;
    std::memcpy(&n, kTarget, sizeof n);
    return n;
}

std::uint16_t WordAt(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::vector<std::uint8_t> IpHeader(const std::uint8_t* pSource, const std::uint8_t* pDestination, int nOptionWords)
{
    std::vector<std::uint8_t> header(20 + 4 * static_cast<std::size_t>(nOptionWords), 0);
    header[0] = static_cast<std::uint8_t>(0x40 | (5 + nOptionWords));
    header[9] = 1;
    std::memcpy(&header[12], pSource, 4);
    std::memcpy(&header[16], pDestination, 4);
    return header;
}

// What a raw-socket match may claim, checked from the bytes themselves.
void CheckRawMatch(const std::uint8_t* p, std::size_t n, const IcmpMatch& match)
{
    if (!match.bOurs)
        return;
    Check(n >= 28 && (p[0] >> 4) == 4 && p[9] == 1);
    const std::size_t nHeader = static_cast<std::size_t>(p[0] & 0x0F) * 4;
    Check(nHeader >= 20 && nHeader + 8 <= n);
    const std::uint8_t* pIcmp = p + nHeader;
    Check(match.nStatus == MapIcmpTypeToStatus(pIcmp[0], pIcmp[1]));
    if (pIcmp[0] == 0) {
        Check(WordAt(pIcmp + 4) == kIdentifier && WordAt(pIcmp + 6) == kSequence);
        return;
    }
    Check(match.nStatus > 11000 && match.nStatus < 11100);
    const std::uint8_t* pQuoted = pIcmp + 8;
    const std::size_t nQuotedSize = n - nHeader - 8;
    Check(nQuotedSize >= 28 && (pQuoted[0] >> 4) == 4 && pQuoted[9] == 1);
    const std::size_t nQuotedHeader = static_cast<std::size_t>(pQuoted[0] & 0x0F) * 4;
    Check(nQuotedHeader >= 20 && nQuotedHeader + 8 <= nQuotedSize);
    Check(std::memcmp(pQuoted + 16, kTarget, 4) == 0);
    const std::uint8_t* pRequest = pQuoted + nQuotedHeader;
    Check(pRequest[0] == 8 && WordAt(pRequest + 4) == kIdentifier && WordAt(pRequest + 6) == kSequence);
}

void MatchBothKinds(const std::vector<std::uint8_t>& packet)
{
    // An exact-size copy, so that AddressSanitizer sees any read past the end.
    std::uint8_t* p = packet.empty() ? nullptr : new std::uint8_t[packet.size()];
    if (p)
        std::memcpy(p, packet.data(), packet.size());
    const std::size_t n = packet.size();

    const IcmpMatch raw = MatchRawIcmpPacket(p, n, kIdentifier, kSequence, TargetAddress());
    CheckRawMatch(p, n, raw);

    const IcmpMatch datagram = MatchDatagramIcmpPacket(p, n, kSequence);
    if (datagram.bOurs)
        Check(n >= 8 && p[0] == 0 && WordAt(p + 6) == kSequence && datagram.nStatus == 0);

    delete[] p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MatchBothKinds(std::vector<std::uint8_t>(data, data + size));
    if (size == 0)
        return 0;

    const std::uint8_t nFlags = data[0];
    std::vector<std::uint8_t> body(data + 1, data + size);
    if (nFlags & 2) {
        // An ICMP error from a router: type and code from the body, then the
        // quoted IP header of our request and whatever the body holds after.
        std::vector<std::uint8_t> error = {body.size() > 0 ? body[0] : std::uint8_t{3},
                                           body.size() > 1 ? body[1] : std::uint8_t{1}, 0, 0, 0, 0, 0, 0};
        const std::vector<std::uint8_t> quoted = IpHeader(kLocal, kTarget, (nFlags >> 2) & 3);
        error.insert(error.end(), quoted.begin(), quoted.end());
        if (body.size() > 2)
            error.insert(error.end(), body.begin() + 2, body.end());
        body = error;
    }
    if (nFlags & 1) {
        std::vector<std::uint8_t> packet = IpHeader(kTarget, kLocal, (nFlags >> 4) % 11);
        packet.insert(packet.end(), body.begin(), body.end());
        body = packet;
    }
    MatchBothKinds(body);

    // Echo requests with any data: the checksum of a built request sums to 0.
    std::uint8_t request[8 + 64];
    const std::size_t nData = size - 1 < 64 ? size - 1 : 64;
    const std::size_t nBuilt = BuildIcmpEchoRequest(request, sizeof request, kIdentifier, kSequence, data + 1, nData);
    Check(nBuilt == 8 + nData);
    Check(ComputeIcmpChecksum(request, nBuilt) == 0);
    return 0;
}
