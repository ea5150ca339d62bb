// The computer's network adapters and their IPv4 addresses.
#pragma once

#include <vector>

#include "platform/strings.h"

// Adapter types, numbered as the system's adapter list numbers them.
inline constexpr int kAdapterTypeOther = 1;
inline constexpr int kAdapterTypeEthernet = 6;
inline constexpr int kAdapterTypeLoopback = 24;
inline constexpr int kAdapterTypeWireless = 71;

// Results of ReadAdapterList.
inline constexpr int kAdapterListRead = 0;
inline constexpr int kAdapterListUnavailable = 1;
inline constexpr int kAdapterListNoMemory = 2;

struct CAdapterInfo {
    CString strName;
    int nType = kAdapterTypeOther;
    // Dotted IPv4 address texts, in the adapter's own order.
    CStringArray arrIpv4Addresses;
};

// Appends the adapters in the system's interface order. An adapter counts as
// Ethernet when its hardware type is Ethernet and it is not wireless.
// Returns kAdapterListRead, kAdapterListUnavailable when the list cannot be
// read, kAdapterListNoMemory, or the system's own error number when the
// list's size was known but the list could not be read.
int ReadAdapterList(std::vector<CAdapterInfo>& arrAdapters);
