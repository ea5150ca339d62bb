#include "platform/tcp_client.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/common/system_tcp_client.h"
#include "platform/posix/wsa_from_errno.h"
#include "platform/socket_errors.h"

namespace {

// How long a connect may take before it fails with a time-out: the default of
// the system the tool was first written for, where a module that is switched
// off makes a connect fail after about 21 seconds.
constexpr int kConnectTimeoutMs = 21000;

// The descriptor behind a socket handle.
int FdOf(SocketHandle sock)
{
    return static_cast<int>(sock);
}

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

        // The connect itself blocks, but never longer than the connect
        // time-out: left to the kernel's SYN retries it could take over two
        // minutes against a module that is switched off.
        const int nFlags = fcntl(FdOf(sock), F_GETFL);
        if (nFlags < 0 || fcntl(FdOf(sock), F_SETFL, nFlags | O_NONBLOCK) < 0)
            return LastSocketError();
        int nResult = kNetSuccess;
        if (connect(FdOf(sock), reinterpret_cast<const struct sockaddr*>(&destination), sizeof destination) != 0) {
            if (errno == EINPROGRESS || errno == EINTR)
                nResult = FinishConnect(sock);
            else
                nResult = LastSocketError();
        }
        if (fcntl(FdOf(sock), F_SETFL, nFlags) < 0 && nResult == kNetSuccess)
            nResult = LastSocketError();
        return nResult;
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
            n = send(FdOf(sock), pData, static_cast<size_t>(nLength), MSG_NOSIGNAL);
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
            n = recv(FdOf(sock), pBuffer, static_cast<size_t>(nMaxBytes), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            nError = LastSocketError();
            return -1;
        }
        return static_cast<int>(n);
    }

    int Close(SocketHandle sock) override { return close(FdOf(sock)) == 0 ? kNetSuccess : LastSocketError(); }

private:
    // Waits for a connect in progress to end, at most kConnectTimeoutMs.
    int FinishConnect(SocketHandle sock)
    {
        const std::int64_t nDeadline = NowMilliseconds() + kConnectTimeoutMs;
        struct pollfd pfd {};
        pfd.fd = FdOf(sock);
        pfd.events = POLLOUT;
        for (;;) {
            const std::int64_t nLeft = nDeadline - NowMilliseconds();
            if (nLeft <= 0)
                return kWsaeTimedOut;
            const int n = poll(&pfd, 1, static_cast<int>(nLeft));
            if (n > 0)
                break;
            if (n == 0)
                return kWsaeTimedOut;
            if (errno != EINTR)
                return LastSocketError();
        }
        int nSocketError = 0;
        socklen_t nLength = sizeof nSocketError;
        if (getsockopt(FdOf(sock), SOL_SOCKET, SO_ERROR, &nSocketError, &nLength) != 0)
            return LastSocketError();
        if (nSocketError == 0)
            return kNetSuccess;
        const int nError = WsaErrorFromErrno(nSocketError);
        return nError != kNetSuccess ? nError : kWsaeInval;
    }

    // Like select on one socket: a hang-up or error also counts as ready, so
    // that the following send or recv reports it.
    static int WaitFor(SocketHandle sock, short nEvents, int nTimeoutMs, int& nError)
    {
        struct pollfd pfd {};
        pfd.fd = FdOf(sock);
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

}  // namespace

CTcpClient& GetSystemTcpClient()
{
    static CPosixTcpClient realClient;
    return realClient;
}
