// TCP client sockets on Windows Sockets: blocking connect with the system's
// own wait, select on one socket, send, recv, closesocket; every failure is
// the number WSAGetLastError gives.
#include "platform/tcp_client.h"

#include <winsock2.h>


#include "platform/common/system_tcp_client.h"
#include "platform/socket_errors.h"

namespace {

SOCKET SocketOf(SocketHandle sock)
{
    return static_cast<SOCKET>(sock);
}

// The error of a failed call, never 0 (a failure must not read as success).
int LastSocketError()
{
    const int nError = ::WSAGetLastError();
    return nError != kNetSuccess ? nError : kWsaeInval;
}

class CWin32TcpClient : public CTcpClient {
public:
    int CreateSocket(SocketHandle& sock) override
    {
        const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET)
            return LastSocketError();
        sock = static_cast<SocketHandle>(s);
        return kNetSuccess;
    }

    int Connect(SocketHandle sock, unsigned int nAddress, int nPort) override
    {
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = ::htons(static_cast<u_short>(nPort));
        destination.sin_addr.s_addr = ::htonl(nAddress);
        if (::connect(SocketOf(sock), reinterpret_cast<const sockaddr*>(&destination), sizeof destination) != 0)
            return LastSocketError();
        return kNetSuccess;
    }

    int WaitWritable(SocketHandle sock, int nTimeoutMs, int& nError) override
    {
        return WaitFor(sock, false, nTimeoutMs, nError);
    }

    int WaitReadable(SocketHandle sock, int nTimeoutMs, int& nError) override
    {
        return WaitFor(sock, true, nTimeoutMs, nError);
    }

    int Send(SocketHandle sock, const std::uint8_t* pData, int nLength, int& nError) override
    {
        const int n = ::send(SocketOf(sock), reinterpret_cast<const char*>(pData), nLength, 0);
        if (n == SOCKET_ERROR) {
            nError = LastSocketError();
            return -1;
        }
        return n;
    }

    int Receive(SocketHandle sock, std::uint8_t* pBuffer, int nMaxBytes, int& nError) override
    {
        const int n = ::recv(SocketOf(sock), reinterpret_cast<char*>(pBuffer), nMaxBytes, 0);
        if (n == SOCKET_ERROR) {
            nError = LastSocketError();
            return -1;
        }
        return n;
    }

    int Close(SocketHandle sock) override
    {
        return ::closesocket(SocketOf(sock)) == 0 ? kNetSuccess : LastSocketError();
    }

private:
    // select on one socket, in the write set or the read set: 1 ready,
    // 0 time-out, -1 error.
    static int WaitFor(SocketHandle sock, bool bReadable, int nTimeoutMs, int& nError)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(SocketOf(sock), &set);
        timeval timeout;
        timeout.tv_sec = nTimeoutMs / 1000;
        timeout.tv_usec = (nTimeoutMs % 1000) * 1000;
        // The first argument is ignored by Windows Sockets.
        const int n = ::select(0, bReadable ? &set : nullptr, bReadable ? nullptr : &set, nullptr,
                               nTimeoutMs < 0 ? nullptr : &timeout);
        if (n == SOCKET_ERROR) {
            nError = LastSocketError();
            return -1;
        }
        return n > 0 ? 1 : 0;
    }
};

}  // namespace

CTcpClient& GetSystemTcpClient()
{
    static CWin32TcpClient realClient;
    return realClient;
}
