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

int StartupSockets();
int CleanupSockets();
