// The Windows Sockets error number of a Linux errno value, for the status
// numbers the logic keeps (platform/socket_errors.h).
#pragma once

// Maps a system errno value to the Windows Sockets error number of the same
// meaning (ECONNREFUSED -> 10061, ETIMEDOUT -> 10060, EPIPE -> 10058, ...).
// 0 gives 0. The low errno values that both numberings share (below 35) keep
// their number plus 10000; any other value without an equivalent gives
// kWsaeInval, so a failure never reads as success.
int WsaErrorFromErrno(int nErrno);
