// IPv4 text checks and the socket layer's start-up and clean-up.
// Every function returns a status number; 0 is success.
#pragma once

#include "platform/strings.h"

int CheckIpv4Text(const CString& strText);
int SplitDottedQuad(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                    CString& strOctet3);
int CheckNetmask(const CString& strMask);
int ResolveAndSplitIpv4(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                        CString& strOctet3);
int CheckSameSubnet(const CString& strAddress, const CString& strGateway, const CString& strMask);

// The one reading of an address text that the classic address parser, the
// octet writes (atoi) and the ping's strict parser all agree on: four
// decimal parts 0..255 separated by ".", white space around a part allowed;
// no sign, no hexadecimal, no leading zero except in "0" itself. Returns 0
// and the four octet texts in plain decimal, or 10049 with the octets left
// as they were.
int SplitDecimalDottedQuad(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                           CString& strOctet3);
// The dotted text of four octet texts: the address rebuilt from its parts.
CString JoinDottedQuad(const CString& strOctet0, const CString& strOctet1, const CString& strOctet2,
                       const CString& strOctet3);

int StartupSockets();
int CleanupSockets();
