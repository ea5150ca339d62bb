#include "platform/tcp_client.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/socket_errors.h"

namespace {

// The error of a failed call, never 0 (a failure must not read as success).
int LastSocketError()
{
    const int nError = WsaErrorFromErrno(errno);
    return nError != kNetSuccess ? nError : kWsaeInval;
}

class CPosixTcpClient : public CTcpClient {
public:
    int CreateSocket(SocketHandle& sock) override
    {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (fd < 0)
            return LastSocketError();
        sock = fd;
        return kNetSuccess;
    }

    int Connect(SocketHandle sock, unsigned int nAddress, int nPort) override
    {
        struct sockaddr_in destination {};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(static_cast<std::uint16_t>(nPort));
        destination.sin_addr.s_addr = htonl(nAddress);
        if (connect(sock, reinterpret_cast<const struct sockaddr*>(&destination), sizeof destination) == 0)
            return kNetSuccess;
        if (errno != EINTR)
            return LastSocketError();
        // Interrupted: the connect goes on in the background; wait for it.
        struct pollfd pfd {};
        pfd.fd = sock;
        pfd.events = POLLOUT;
        while (poll(&pfd, 1, -1) < 0 && errno == EINTR) {
        }
        int nSocketError = 0;
        socklen_t nLength = sizeof nSocketError;
        if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &nSocketError, &nLength) != 0)
            return LastSocketError();
        if (nSocketError == 0)
            return kNetSuccess;
        const int nError = WsaErrorFromErrno(nSocketError);
        return nError != kNetSuccess ? nError : kWsaeInval;
    }

    int WaitWritable(SocketHandle sock, int nTimeoutMs, int& nError) override
    {
        return WaitFor(sock, POLLOUT, nTimeoutMs, nError);
    }

    int WaitReadable(SocketHandle sock, int nTimeoutMs, int& nError) override
    {
        return WaitFor(sock, POLLIN, nTimeoutMs, nError);
    }

    int Send(SocketHandle sock, const std::uint8_t* pData, int nLength, int& nError) override
    {
        ssize_t n;
        do {
            n = send(sock, pData, static_cast<size_t>(nLength), MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            nError = LastSocketError();
            return -1;
        }
        return static_cast<int>(n);
    }

    int Receive(SocketHandle sock, std::uint8_t* pBuffer, int nMaxBytes, int& nError) override
    {
        ssize_t n;
        do {
            n = recv(sock, pBuffer, static_cast<size_t>(nMaxBytes), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            nError = LastSocketError();
            return -1;
        }
        return static_cast<int>(n);
    }

    int Close(SocketHandle sock) override { return close(sock) == 0 ? kNetSuccess : LastSocketError(); }

private:
    // Like select on one socket: a hang-up or error also counts as ready, so
    // that the following send or recv reports it.
    static int WaitFor(SocketHandle sock, short nEvents, int nTimeoutMs, int& nError)
    {
        struct pollfd pfd {};
        pfd.fd = sock;
        pfd.events = nEvents;
        int n;
        do {
            n = poll(&pfd, 1, nTimeoutMs);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            nError = LastSocketError();
            return -1;
        }
        if (n > 0 && (pfd.revents & POLLNVAL)) {
            nError = kWsaeNotSock;
            return -1;
        }
        return n > 0 ? 1 : 0;
    }
};

CTcpClient* g_pInstalledClient = nullptr;

}  // namespace

std::int64_t CTcpClient::NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CTcpClient& GetTcpClient()
{
    static CPosixTcpClient realClient;
    return g_pInstalledClient != nullptr ? *g_pInstalledClient : realClient;
}

void SetTcpClient(CTcpClient* pClient)
{
    g_pInstalledClient = pClient;
}
