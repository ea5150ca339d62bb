// The adapter list on Windows: GetAdaptersInfo into a buffer of the size it
// asks for, asked again while the list grows.
#include "platform/win32/adapter_list_reader.h"

namespace {

// Reads of the list after the size query: enough for the changes of a busy
// moment, and a list that keeps changing still ends.
constexpr int kAdapterListReads = 4;

void AddAdapter(const IP_ADAPTER_INFO& info, std::vector<CAdapterInfo>& arrAdapters)
{
    CAdapterInfo adapter;
    adapter.strName = info.AdapterName;
    // The system numbers the adapter types the way the logic does.
    adapter.nType = static_cast<int>(info.Type);
    for (const IP_ADDR_STRING* pAddress = &info.IpAddressList; pAddress; pAddress = pAddress->Next)
        adapter.arrIpv4Addresses.Add(pAddress->IpAddress.String);
    arrAdapters.push_back(adapter);
}

}  // namespace

int ReadAdapterListThrough(const AdaptersInfoCall& call, std::vector<CAdapterInfo>& arrAdapters)
{
    ULONG nSize = 0;
    const DWORD nQuery = call(nullptr, &nSize);
    // A computer without adapters answers ERROR_NO_DATA: nothing to list.
    if (nQuery == ERROR_NO_DATA)
        return kAdapterListRead;
    if (nQuery != ERROR_SUCCESS && nQuery != ERROR_BUFFER_OVERFLOW)
        return kAdapterListUnavailable;
    if (nSize == 0)
        return kAdapterListRead;
    // An adapter or address that comes between two calls (a VPN connecting,
    // a DHCP renewal) makes the list outgrow the buffer: the read answers
    // ERROR_BUFFER_OVERFLOW with the new size, and is made again with that.
    DWORD nRead = ERROR_BUFFER_OVERFLOW;
    for (int nTry = 0; nTry < kAdapterListReads && nRead == ERROR_BUFFER_OVERFLOW; ++nTry) {
        auto* pList = static_cast<IP_ADAPTER_INFO*>(::GlobalAlloc(GPTR, nSize));
        if (pList == nullptr)
            return kAdapterListNoMemory;
        nRead = call(pList, &nSize);
        if (nRead == ERROR_SUCCESS) {
            for (const IP_ADAPTER_INFO* pInfo = pList; pInfo; pInfo = pInfo->Next)
                AddAdapter(*pInfo, arrAdapters);
        }
        ::GlobalFree(pList);
    }
    return nRead == ERROR_SUCCESS ? kAdapterListRead : static_cast<int>(nRead);
}

int ReadAdapterList(std::vector<CAdapterInfo>& arrAdapters)
{
    return ReadAdapterListThrough(::GetAdaptersInfo, arrAdapters);
}
