// Ping after an address change: three ICMP echoes with a dated line each.
#pragma once

#include <cstdint>

#include "platform/strings.h"

// Prints two empty lines, "Pinging module..." and one line per echo (local
// time, address, status text), pausing a second after each of the three
// echoes. Returns the result of the third echo: 0 when it got an echo reply.
int PingModule(const CString& strAddress);

// One echo to the address, printing nothing. Returns 0 when an echo reply
// came, -1 for a text that is no IPv4 address, -2 when no echo facility
// could be opened, -4 destination host unreachable, -5 destination network
// unreachable, -6 a timed-out status, the status itself for any other
// answer (an ICMP error such as 11013, TTL expired in transit), or the
// positive failure number of the echo itself (11010 when nothing came
// within the time-out).
int SendIcmpEcho(const CString& strAddress);

// Replaces the time source of the ping lines, for tests; nullptr restores
// the real clock.
using PingClockHook = std::int64_t (*)();
void SetPingClockHook(PingClockHook hook);
