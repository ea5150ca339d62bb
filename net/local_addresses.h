// The computer's Ethernet IPv4 addresses (IPIPS) and the search behind each
// of them (IPSCAN).
#pragma once

#include "platform/strings.h"

// Results of GetEthernetIpv4Addresses.
inline constexpr int kAddressesRead = 0;
inline constexpr int kAddressListUnavailable = 1;
inline constexpr int kAddressListNoMemory = 2;

// Appends the IPv4 addresses of the Ethernet adapters, adapter by adapter in
// the system's order, leaving out "0.0.0.0". 0 on success; 1 when the adapter
// list cannot be had or the computer has no adapter but the loopback one; 2
// when there is no memory for it.
int GetEthernetIpv4Addresses(CStringArray& arrAddresses);

// Prints each address on a line of its own and, with bScan, runs the module
// discovery from it before the next one. Always true.
bool ListLocalIps(bool bScan);
