// Module discovery by UDP broadcast (IPSCAN).
#pragma once

#include "platform/strings.h"

// The UDP port of the discovery request and of the replies.
inline constexpr int kDiscoveryPort = 1234;
// At most this many bytes of a reply are read.
inline constexpr int kDiscoveryReplySize = 255;
// Each receive waits this long; every datagram starts the wait afresh.
inline constexpr int kDiscoveryWindowMs = 5000;

// Results of BroadcastDiscovery.
inline constexpr int kDiscoveryRan = 0;
inline constexpr int kDiscoveryNoSocket = 1;
inline constexpr int kDiscoveryNotSent = 2;
inline constexpr int kDiscoveryNoTimeout = 3;

// Sends the discovery request from one local address and prints a line per
// answering device, or "Scanning error occurred" when the search failed.
// Always true.
bool DiscoverModulesFrom(const CString& strLocalAddress);

// Broadcasts the request from strLocalAddress:nPort to 255.255.255.255:nPort
// and prints one line per datagram from another address until the window
// passes without one or an empty datagram arrives; "\tNo devices found" when
// none came. Returns kDiscoveryRan or the step that failed.
int BroadcastDiscovery(const CString& strLocalAddress, int nPort, const unsigned char* pRequest,
                       int nRequestLength);

// What a device line shows after the sender's address for a reply of
// nLength bytes: the label of the first model whose match text is in the
// reply's printable bytes (any case) followed by the Modbus address byte at
// offset 14 (nothing when the reply is shorter), or "\tUnknown Module".
CString DescribeDiscoveryReply(const unsigned char* pReply, int nLength);
