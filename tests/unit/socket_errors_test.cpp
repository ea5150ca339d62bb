/*
 * Checks WsaErrorFromErrno against a table of errno values and the Windows Sockets number each
 * must become, with one expectation per row. Distinct errno values may share a number: EACCES and
 * EPERM both give 10013, and ENOBUFS and ENOMEM both give 10055. Errno 0 passes through as 0.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/posix/wsa_from_errno.h"
#include "platform/socket_errors.h"

namespace {

TEST(WsaErrorFromErrnoTest, MapsSystemErrorsToWindowsSocketsNumbers)
{
    // One row holds the input errno and the number WsaErrorFromErrno must return for it.
    const struct {
        int nErrno;
        int nWsaError;
    } cases[] = {
        {0, 0},
        {EINTR, 10004},
        {EBADF, 10009},
        {EACCES, 10013},
        {EPERM, 10013},
        {EFAULT, 10014},
        {EINVAL, 10022},
        {EMFILE, 10024},
        {EWOULDBLOCK, 10035},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {EALREADY, 10037},
        {ENOTSOCK, 10038},
        {EDESTADDRREQ, 10039},
        {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},
        {ENOPROTOOPT, 10042},
        {EPROTONOSUPPORT, 10043},
        {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},
        {EPFNOSUPPORT, 10046},
        {EAFNOSUPPORT, 10047},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},
        {ENETUNREACH, 10051},
        {ENETRESET, 10052},
        {ECONNABORTED, 10053},
        {ECONNRESET, 10054},
        {ENOBUFS, 10055},
        {ENOMEM, 10055},
        {EISCONN, 10056},
        {ENOTCONN, 10057},
        {EPIPE, 10058},
        {ESHUTDOWN, 10058},
        {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {ELOOP, 10062},
        {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},
        {EHOSTUNREACH, 10065},
        // Without an equivalent: the shared low numbers keep theirs, the rest
        // still report a failure.
        {EIO, 10000 + EIO},
        {ENOSYS, 10022},
        {-3, 10022},
    };
    // Streaming the errno into each expectation names the failing row, and EXPECT_EQ goes on to
    // check the rows after it.
    for (const auto& c : cases)
        EXPECT_EQ(WsaErrorFromErrno(c.nErrno), c.nWsaError) << "errno " << c.nErrno;
}

}  // namespace
