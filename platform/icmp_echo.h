// ICMP echo: one echo request to an IPv4 address, waiting a bounded time for
// its answer. Outcomes use the echo status numbering of the logic: 0 for an
// echo reply, 11000 plus the status for everything else.
#pragma once

#include <cstdint>

#include "platform/strings.h"

// Echo statuses the layer reports.
inline constexpr int kIcmpStatusSuccess = 0;
inline constexpr int kIcmpStatusDestNetUnreachable = 11002;
inline constexpr int kIcmpStatusDestHostUnreachable = 11003;
inline constexpr int kIcmpStatusDestProtocolUnreachable = 11004;
inline constexpr int kIcmpStatusDestPortUnreachable = 11005;
inline constexpr int kIcmpStatusRequestTimedOut = 11010;
inline constexpr int kIcmpStatusBadRoute = 11012;
inline constexpr int kIcmpStatusTtlExpiredTransit = 11013;
inline constexpr int kIcmpStatusTtlExpiredReassembly = 11014;
inline constexpr int kIcmpStatusParameterProblem = 11015;
inline constexpr int kIcmpStatusSourceQuench = 11016;
inline constexpr int kIcmpStatusBadDestination = 11018;
inline constexpr int kIcmpStatusGeneralFailure = 11050;

// An open echo facility, as an opaque number the system gave;
// kInvalidIcmpHandle when none could be opened.
using IcmpHandle = std::intptr_t;
inline constexpr IcmpHandle kInvalidIcmpHandle = -1;

// Opens the echo facility; kInvalidIcmpHandle when the system does not allow
// it (on Linux an ordinary user outside the ping group range).
IcmpHandle OpenIcmpHandle();

// Closes a handle from OpenIcmpHandle; kInvalidIcmpHandle is ignored.
void CloseIcmpHandle(IcmpHandle hIcmp);

// Converts a dotted IPv4 text (four decimal parts, nothing else) into an
// address in network byte order. False when the text is no such address.
bool ConvertIpv4Text(const CString& strText, std::uint32_t& nAddress);

// Sends one echo request carrying nDataSize bytes of pData (at most 64) to
// nAddress (network byte order) and waits up to nTimeoutMs for the answer to
// this very request. Returns 1 when an answer came, with nStatus its status
// (0 for an echo reply, 110xx for an ICMP error about the request, such as
// 11003 destination host unreachable); returns 0 when none came, with nStatus
// the failure: 11010 after the time-out, another 110xx when the request could
// not be sent.
int SendIcmpEchoRequest(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize,
                        int nTimeoutMs, int& nStatus);

// Replaces the echo facility, for tests; nullptr restores the real one.
struct IcmpEchoHooks {
    IcmpHandle (*pfnOpen)();
    void (*pfnClose)(IcmpHandle hIcmp);
    int (*pfnSend)(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize, int nTimeoutMs,
                   int& nStatus);
};
void SetIcmpEchoHooks(const IcmpEchoHooks* pHooks);
