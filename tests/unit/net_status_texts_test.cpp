/*
 * Pins the status-to-text table by listing every expected number with its exact text. A second
 * test checks that numbers beside and between the known ones fall back to the default text.
 */
#include <gtest/gtest.h>

#include "net/net_status_texts.h"

namespace {

// Each listed number must give its text exactly, final full stop included. Gaps such as 10066 have
// no row and are covered by the next test.
TEST(GetNetErrorTextTest, EveryRowOfTheTable)
{
    const struct {
        int nStatus;
        const char* pszText;
    } cases[] = {
        {0, "Operation completed successfully."},
        {10004, "Interrupted system call."},
        {10009, "Bad file number."},
        {10013, "Access to socket forbidden."},
        {10014, "Bad address."},
        {10022, "Invalid argument."},
        {10024, "Too many open files."},
        {10035, "Operation would block."},
        {10036, "Operation now in progress."},
        {10037, "Operation already in progress."},
        {10038, "Socket operation on nonsocket."},
        {10039, "Destination address required."},
        {10040, "Message too long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Protocol not available."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported on socket."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10052, "Network dropped connection on reset."},
        {10053, "Software caused connection abort."},
        {10054, "Connection reset by peer."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send after socket shutdown."},
        {10059, "Too many references."},
        {10060, "Host not responding."},
        {10061, "Application not responding."},
        {10062, "Too many levels of symbolic links."},
        {10063, "File name too long."},
        {10064, "Host is down."},
        {10065, "No route to host."},
        {10067, "Too many processes."},
        {10091, "Network subsystem is unusable."},
        {10092, "Windows Sockets DLL supported."},
        {10093, "Windows Sockets not initialized."},
        {10101, "Graceful shutdown in progress."},
        {10109, "Class type not found."},
        {11001, "The hostname is not an official host name or alias."},
        {11002, "Authoritative DNS not responding."},
        {11003, "Nonrecoverable DNS error occurred."},
        {11004, "Valid hostname, no data record of requested type."},
        {11005, "The destination port was unreachable."},
        {11006, "Insufficient IP resources were available."},
        {11007, "A bad IP option was specified."},
        {11008, "A hardware error occurred."},
        {11009, "The packet was too big."},
        {11010, "The request timed out."},
        {11011, "A bad request."},
        {11012, "A bad route."},
        {11013, "The time to live (TTL) expired in transit."},
        {11014, "The time to live expired during fragment reassembly."},
        {11015, "A parameter problem."},
        {11016, "Datagrams are arriving too fast to be processed and datagrams may have been discarded."},
        {11017, "An IP option was too big."},
        {11018, "A bad destination."},
        {11050, "A general failure."},
        {20001, "Unable to resolve interface."},
    };
    // The count of 64 ties this list to a fixed size, so adding or dropping a case without
    // updating the count stops the test before any row is compared.
    ASSERT_EQ(std::size(cases), 64u);
    for (const auto& c : cases)
        EXPECT_EQ(GetNetErrorText(c.nStatus), c.pszText) << c.nStatus;
}

// The numbers chosen sit right beside known rows (10066 between 10065 and 10067, 11019 after
// 11018, 20000 and 20002 around 20001). The list also includes small negatives, the negative of a
// known code, and both int extremes, all expected to give the default text.
TEST(GetNetErrorTextTest, EveryOtherNumberGivesTheDefault)
{
    // -2147483647 - 1 spells the lowest int without an out-of-range literal, since 2147483648 does
    // not fit in int.
    const int arrOthers[] = {10066, 10068, 10100, 11019, 11049, 1, 10000, 10003, 10110, 11000, 11051, 20000,
                             20002, -1, -2, -4, -5, -6, -11010, 2147483647, -2147483647 - 1};
    for (int nStatus : arrOthers)
        EXPECT_EQ(GetNetErrorText(nStatus), "Unknown network error.") << nStatus;
}

}  // namespace
