#include "platform/socket_address.h"

#include "platform/common/system_host_lookup.h"
#include "platform/posix/wsa_from_errno.h"
#include "platform/socket_errors.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace {

int WsaErrorFromLookUp(int nError, int nErrno)
{
    switch (nError) {
    case EAI_NONAME:
        return kWsaHostNotFound;
    case EAI_AGAIN:
        return kWsaTryAgain;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return kWsaNoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return kWsaNoData;
#endif
    case EAI_MEMORY:
        return kWsaeNoBufs;
    case EAI_SYSTEM:
        return nErrno != 0 ? WsaErrorFromErrno(nErrno) : kWsaNoRecovery;
    default:
        return kWsaNoRecovery;
    }
}

}  // namespace

int LookUpHostBySystem(const CString& strName, CString& strAddress)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pList = nullptr;
    errno = 0;
    int nError = getaddrinfo(strName.GetString(), nullptr, &hints, &pList);
    if (nError != 0)
        return WsaErrorFromLookUp(nError, errno);
    // Only the first address counts; a list without one is "no entry" but
    // not an error.
    if (pList != nullptr && pList->ai_addr != nullptr && pList->ai_family == AF_INET) {
        const sockaddr_in* pAddress = reinterpret_cast<const sockaddr_in*>(pList->ai_addr);
        strAddress = InetNtoa(ntohl(pAddress->sin_addr.s_addr));
    }
    freeaddrinfo(pList);
    return 0;
}

unsigned int InetAddr(const CString& strText)
{
    in_addr address{};
    if (inet_aton(strText.GetString(), &address) == 0)
        return kInaddrNone;
    return ntohl(address.s_addr);
}

int StartSocketLayer()
{
    // Nothing to start here. A send to a peer that has gone fails with an
    // error instead of ending the process: TCP sends pass MSG_NOSIGNAL and the
    // console layer ignores SIGPIPE for the whole run.
    return 0;
}

int StopSocketLayer()
{
    return 0;
}
