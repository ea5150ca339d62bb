// ICMP echo on Windows: the system's ICMP helper functions, which send the
// request, match its answer and report the outcome as the echo status
// numbers the logic uses.
#include "platform/common/system_icmp_echo.h"

// winsock2.h first: windows.h would otherwise bring the old sockets header.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <cstring>

namespace {

constexpr int kMaxEchoData = 64;
// Room after the reply record and the data for an ICMP error message: the
// request's IP header (at most 60 bytes) and its first 8 bytes. Windows asks
// for 8 bytes; Wine hands back the quoted header too and drops an error that
// does not fit, so the echo would read as timed out.
constexpr int kErrorMessageRoom = 60 + 8;

}  // namespace

IcmpHandle OpenSystemIcmpHandle()
{
    const HANDLE hIcmp = ::IcmpCreateFile();
    if (hIcmp == INVALID_HANDLE_VALUE)
        return kInvalidIcmpHandle;
    return reinterpret_cast<IcmpHandle>(hIcmp);
}

void CloseSystemIcmpHandle(IcmpHandle hIcmp)
{
    if (hIcmp != kInvalidIcmpHandle)
        ::IcmpCloseHandle(reinterpret_cast<HANDLE>(hIcmp));
}

int SendSystemIcmpEchoRequest(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize,
                              int nTimeoutMs, int& nStatus)
{
    nStatus = IP_GENERAL_FAILURE;
    if (hIcmp == kInvalidIcmpHandle || nDataSize < 0 || nDataSize > kMaxEchoData)
        return 0;
    // The reply record, the echoed data and an error message's extra bytes.
    unsigned char reply[sizeof(ICMP_ECHO_REPLY) + kMaxEchoData + kErrorMessageRoom];
    const DWORD nReplySize = static_cast<DWORD>(sizeof(ICMP_ECHO_REPLY) + nDataSize + kErrorMessageRoom);
    const DWORD nReplies =
        ::IcmpSendEcho(reinterpret_cast<HANDLE>(hIcmp), static_cast<IPAddr>(nAddress), const_cast<void*>(pData),
                       static_cast<WORD>(nDataSize), nullptr, reply, nReplySize,
                       static_cast<DWORD>(nTimeoutMs > 0 ? nTimeoutMs : 0));
    if (nReplies == 0) {
        // Above all IP_REQ_TIMED_OUT; a failure must never read as success.
        const DWORD nError = ::GetLastError();
        nStatus = nError != 0 ? static_cast<int>(nError) : IP_GENERAL_FAILURE;
        return 0;
    }
    ICMP_ECHO_REPLY record;
    std::memcpy(&record, reply, sizeof record);
    nStatus = static_cast<int>(record.Status);
    return 1;
}
