#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/socket_errors.h"

namespace {

sockaddr_in MakeEndpoint(const CString& strAddress, int nPort)
{
    sockaddr_in endpoint;
    std::memset(&endpoint, 0, sizeof endpoint);
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(static_cast<unsigned short>(nPort));
    endpoint.sin_addr.s_addr = inet_addr(strAddress.GetString());
    return endpoint;
}

int LastSocketError()
{
    return WsaErrorFromErrno(errno);
}

}  // namespace

CUdpSocket::~CUdpSocket()
{
    Close();
}

int CUdpSocket::Open()
{
    Close();
    m_nHandle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return m_nHandle < 0 ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::Bind(const CString& strLocalAddress, int nPort)
{
    int nOn = 1;
    setsockopt(m_nHandle, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
    sockaddr_in endpoint = MakeEndpoint(strLocalAddress, nPort);
    if (bind(m_nHandle, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::EnableBroadcast()
{
    int nOn = 1;
    if (setsockopt(m_nHandle, SOL_SOCKET, SO_BROADCAST, &nOn, sizeof nOn) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::SendTo(const CString& strAddress, int nPort, const unsigned char* pData, int nLength)
{
    sockaddr_in endpoint = MakeEndpoint(strAddress, nPort);
    ssize_t nSent = sendto(m_nHandle, pData, nLength > 0 ? static_cast<size_t>(nLength) : 0, 0,
                           reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint);
    return nSent < 0 ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::SetReceiveTimeout(int nMilliseconds)
{
    timeval timeout;
    timeout.tv_sec = nMilliseconds / 1000;
    timeout.tv_usec = (nMilliseconds % 1000) * 1000;
    if (setsockopt(m_nHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::ReceiveFrom(unsigned char* pBuffer, int nSize, CString& strSender)
{
    sockaddr_in sender;
    std::memset(&sender, 0, sizeof sender);
    socklen_t nSenderLength = sizeof sender;
    ssize_t nReceived;
    do {
        nReceived = recvfrom(m_nHandle, pBuffer, nSize > 0 ? static_cast<size_t>(nSize) : 0, 0,
                             reinterpret_cast<sockaddr*>(&sender), &nSenderLength);
    } while (nReceived < 0 && errno == EINTR);
    if (nReceived < 0)
        return -1;
    char szSender[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &sender.sin_addr, szSender, sizeof szSender);
    strSender = szSender;
    return static_cast<int>(nReceived);
}

void CUdpSocket::Close()
{
    if (m_nHandle >= 0) {
        close(m_nHandle);
        m_nHandle = -1;
    }
}
