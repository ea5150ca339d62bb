// The echo facility each side of the platform layer supplies; the shared
// platform/icmp_echo.h functions call these unless tests installed hooks.
#pragma once

#include <cstdint>

#include "platform/icmp_echo.h"

IcmpHandle OpenSystemIcmpHandle();
void CloseSystemIcmpHandle(IcmpHandle hIcmp);
int SendSystemIcmpEchoRequest(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize,
                              int nTimeoutMs, int& nStatus);
