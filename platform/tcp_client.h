// TCP client sockets for the Modbus/TCP master: socket, blocking connect,
// waits for writable/readable, send, recv, close, and the clock the waits
// are measured with. Failures are Windows Sockets error numbers
// (platform/socket_errors.h). Address texts and host look-up are in
// platform/socket_address.h.
//
// The master reaches sockets only through the CTcpClient returned by
// GetTcpClient(); tests and fuzz targets install a fake with SetTcpClient().
#pragma once

#include <cstdint>

#include "platform/strings.h"

// An open socket, as an opaque number the system gave; kInvalidSocket is
// none (the value both systems use for a failed socket call).
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kInvalidSocket = -1;

class CTcpClient {
public:
    virtual ~CTcpClient() = default;

    // A new TCP socket; 0 or the error (sock unchanged on error).
    virtual int CreateSocket(SocketHandle& sock) = 0;

    // Blocking connect with the system's connect time-out to an IPv4 address
    // in host order (a.b.c.d is a<<24 | b<<16 | c<<8 | d); 0 or the error.
    virtual int Connect(SocketHandle sock, unsigned int nAddress, int nPort) = 0;

    // Waits up to nTimeoutMs for the socket to become writable / readable:
    // 1 ready, 0 time-out, -1 error (nError set).
    virtual int WaitWritable(SocketHandle sock, int nTimeoutMs, int& nError) = 0;
    virtual int WaitReadable(SocketHandle sock, int nTimeoutMs, int& nError) = 0;

    // One send / recv: the byte count, or -1 with nError set. Receive gives 0
    // when the peer has closed the connection.
    virtual int Send(SocketHandle sock, const std::uint8_t* pData, int nLength, int& nError) = 0;
    virtual int Receive(SocketHandle sock, std::uint8_t* pBuffer, int nMaxBytes, int& nError) = 0;

    // Closes the socket; 0 or the error.
    virtual int Close(SocketHandle sock) = 0;

    // Milliseconds of a steady clock (any origin), to measure a wait that
    // spans several reads.
    virtual std::int64_t NowMilliseconds();
};

// The installed client (the real sockets by default).
CTcpClient& GetTcpClient();

// Installs a client for tests; nullptr restores the real one. The caller
// keeps ownership.
void SetTcpClient(CTcpClient* pClient);
