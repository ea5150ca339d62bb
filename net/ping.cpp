#include "net/ping.h"

#include "net/net_status_texts.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/icmp_echo.h"
#include "tool/constants/settings.h"

namespace {

PingClockHook g_pingClockHook = nullptr;

std::int64_t GetPingTime()
{
    return g_pingClockHook ? g_pingClockHook() : GetCurrentTimeValue();
}

// Only an echo reply is an answer. Any other status (an ICMP error such as
// a TTL expired in transit) stays its own number, so that the ping line
// names it and the caller sees a failed echo.
int MapEchoStatus(int nStatus)
{
    switch (nStatus) {
    case kIcmpStatusSuccess:
        return kEchoAnswered;
    case kIcmpStatusDestNetUnreachable:
        return kEchoNetUnreachable;
    case kIcmpStatusDestHostUnreachable:
        return kEchoHostUnreachable;
    case kIcmpStatusRequestTimedOut:
        return kEchoTimedOut;
    default:
        return nStatus;
    }
}

}  // namespace

int SendIcmpEcho(const CString& strAddress)
{
    // The facility is opened before the address is looked at, so a bad text
    // gives -1 even where no facility can be opened.
    IcmpHandle hIcmp = OpenIcmpHandle();
    std::uint32_t nAddress = 0;
    int nResult = 0;
    if (!ConvertIpv4Text(strAddress, nAddress)) {
        nResult = kEchoBadAddress;
    } else if (hIcmp == kInvalidIcmpHandle) {
        nResult = kEchoNoHandle;
    } else {
        const unsigned char data[kEchoDataSize] = {0};
        int nStatus = 0;
        if (SendIcmpEchoRequest(hIcmp, nAddress, data, kEchoDataSize, kEchoTimeoutMs, nStatus) == 0)
            nResult = nStatus;
        else
            nResult = MapEchoStatus(nStatus);
    }
    if (hIcmp != kInvalidIcmpHandle)
        CloseIcmpHandle(hIcmp);
    return nResult;
}

int PingModule(const CString& strAddress)
{
    ConsoleWriteLine();
    ConsoleWriteLine();
    ConsoleWriteLine(kPingingModule);
    int nResult = 0;
    for (int i = 0; i < kPingEchoCount; ++i) {
        nResult = SendIcmpEcho(strAddress);
        CString strStatus = GetNetErrorText(nResult);
        CString strTime;
        FormatLocalTime(GetPingTime(), kPingTimeFormat, strTime);
        ConsoleWriteLine(strTime + kPingFieldSeparator + strAddress + kPingFieldSeparator + strStatus);
        Sleep(kPingPauseMs);
    }
    return nResult;
}

void SetPingClockHook(PingClockHook hook)
{
    g_pingClockHook = hook;
}
