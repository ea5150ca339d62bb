// The Windows adapter list read through a call shaped like GetAdaptersInfo,
// so that tests can stand in for the system's list.
#pragma once

#include <functional>
#include <vector>

// winsock2.h first: windows.h would otherwise bring the old sockets header.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>

#include "platform/adapters.h"

using AdaptersInfoCall = std::function<DWORD(IP_ADAPTER_INFO* pList, ULONG* pSize)>;

// ReadAdapterList with call in place of GetAdaptersInfo.
int ReadAdapterListThrough(const AdaptersInfoCall& call, std::vector<CAdapterInfo>& arrAdapters);
