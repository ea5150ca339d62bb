/*
 * Translates a POSIX errno value into the Windows Sockets error number the rest of the program
 * keeps. WsaErrorFromErrno searches a fixed table of pairs in order, then falls back to an offset
 * for small values, and finally to kWsaeInval, so every nonzero input yields a nonzero result.
 */
#include "platform/posix/wsa_from_errno.h"

#include "platform/socket_errors.h"

#include <cerrno>

namespace {

struct SErrnoMapping {
    int nErrno;
    int nWsaError;
};

// Several system values may share one Windows number, such as EPERM with EACCES and ENOMEM with
// ENOBUFS. The first matching entry wins, so entry order would matter only if an errno appeared
// twice with different targets.
const SErrnoMapping kErrnoMappings[] = {
    {EINTR, kWsaeIntr},
    {EBADF, kWsaeBadF},
    {EACCES, kWsaeAcces},
    {EPERM, kWsaeAcces},
    {EFAULT, kWsaeFault},
    {EINVAL, kWsaeInval},
    {EMFILE, kWsaeMFile},
    {ENFILE, kWsaeMFile},
    {EWOULDBLOCK, kWsaeWouldBlock},
    {EAGAIN, kWsaeWouldBlock},
    {EINPROGRESS, kWsaeInProgress},
    {EALREADY, kWsaeAlready},
    {ENOTSOCK, kWsaeNotSock},
    {EDESTADDRREQ, kWsaeDestAddrReq},
    {EMSGSIZE, kWsaeMsgSize},
    {EPROTOTYPE, kWsaeProtoType},
    {ENOPROTOOPT, kWsaeNoProtoOpt},
    {EPROTONOSUPPORT, kWsaeProtoNoSupport},
    {ESOCKTNOSUPPORT, kWsaeSocktNoSupport},
    {EOPNOTSUPP, kWsaeOpNotSupp},
    {EPFNOSUPPORT, kWsaePfNoSupport},
    {EAFNOSUPPORT, kWsaeAfNoSupport},
    {EADDRINUSE, kWsaeAddrInUse},
    {EADDRNOTAVAIL, kWsaeAddrNotAvail},
    {ENETDOWN, kWsaeNetDown},
    {ENETUNREACH, kWsaeNetUnreach},
    {ENETRESET, kWsaeNetReset},
    {ECONNABORTED, kWsaeConnAborted},
    {ECONNRESET, kWsaeConnReset},
    {ENOBUFS, kWsaeNoBufs},
    {ENOMEM, kWsaeNoBufs},
    {EISCONN, kWsaeIsConn},
    {ENOTCONN, kWsaeNotConn},
    // Writing to a connection whose sending side is shut down.
    {EPIPE, kWsaeShutdown},
    {ESHUTDOWN, kWsaeShutdown},
    {ETOOMANYREFS, kWsaeTooManyRefs},
    {ETIMEDOUT, kWsaeTimedOut},
    {ECONNREFUSED, kWsaeConnRefused},
    {ELOOP, kWsaeLoop},
    {ENAMETOOLONG, kWsaeNameTooLong},
    {EHOSTDOWN, kWsaeHostDown},
    {EHOSTUNREACH, kWsaeHostUnreach},
};

}  // namespace

int WsaErrorFromErrno(int nErrno)
{
    if (nErrno == 0)
        return 0;
    for (const SErrnoMapping& mapping : kErrnoMappings) {
        if (mapping.nErrno == nErrno)
            return mapping.nWsaError;
    }
    // Below 35 the system's numbers and the Windows Sockets ones (less 10000)
    // agree, so the number stays recognisable.
    const int kWsaBase = 10000;
    const int kSharedErrnoLimit = 35;
    // Example: errno 2, absent from the table, gives 10002. A negative value, or one of 35 and
    // above, falls through to kWsaeInval.
    if (nErrno > 0 && nErrno < kSharedErrnoLimit)
        return kWsaBase + nErrno;
    return kWsaeInval;
}
