// The discovery socket on Windows Sockets. A socket bound to a unicast
// address already behaves as the logic wants here: it hears the broadcasts
// that arrive on that address's interface.
#include "platform/udp_socket.h"

#include <winsock2.h>

#include <cstring>

#include "platform/socket_errors.h"

namespace {

sockaddr_in MakeEndpoint(const CString& strAddress, int nPort)
{
    sockaddr_in endpoint;
    std::memset(&endpoint, 0, sizeof endpoint);
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = ::htons(static_cast<u_short>(nPort));
    endpoint.sin_addr.s_addr = ::inet_addr(strAddress.GetString());
    return endpoint;
}

int LastSocketError()
{
    const int nError = ::WSAGetLastError();
    return nError != kNetSuccess ? nError : kWsaeInval;
}

}  // namespace

struct CUdpSocket::CImpl {
    SOCKET handle = INVALID_SOCKET;
};

CUdpSocket::CUdpSocket() : m_pImpl(std::make_unique<CImpl>()) {}

CUdpSocket::~CUdpSocket()
{
    Close();
}

bool CUdpSocket::IsOpen() const
{
    return m_pImpl->handle != INVALID_SOCKET;
}

int CUdpSocket::Open()
{
    Close();
    m_pImpl->handle = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    return m_pImpl->handle == INVALID_SOCKET ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::Bind(const CString& strLocalAddress, int nPort)
{
    // Shared, so that another run or program can use the port too.
    BOOL bOn = TRUE;
    ::setsockopt(m_pImpl->handle, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&bOn), sizeof bOn);
    const sockaddr_in endpoint = MakeEndpoint(strLocalAddress, nPort);
    if (::bind(m_pImpl->handle, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::EnableBroadcast()
{
    BOOL bOn = TRUE;
    if (::setsockopt(m_pImpl->handle, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&bOn), sizeof bOn) !=
        0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::SendTo(const CString& strAddress, int nPort, const unsigned char* pData, int nLength)
{
    const sockaddr_in endpoint = MakeEndpoint(strAddress, nPort);
    const int nSent = ::sendto(m_pImpl->handle, reinterpret_cast<const char*>(pData), nLength > 0 ? nLength : 0, 0,
                               reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint);
    return nSent == SOCKET_ERROR ? LastSocketError() : kNetSuccess;
}

int CUdpSocket::SetReceiveTimeout(int nMilliseconds)
{
    // Windows takes the receive time-out as milliseconds in a DWORD.
    const DWORD nTimeout = nMilliseconds > 0 ? static_cast<DWORD>(nMilliseconds) : 0;
    if (::setsockopt(m_pImpl->handle, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&nTimeout),
                     sizeof nTimeout) != 0)
        return LastSocketError();
    return kNetSuccess;
}

int CUdpSocket::ReceiveFrom(unsigned char* pBuffer, int nSize, CString& strSender)
{
    sockaddr_in sender;
    std::memset(&sender, 0, sizeof sender);
    int nSenderSize = sizeof sender;
    const int nReceived = ::recvfrom(m_pImpl->handle, reinterpret_cast<char*>(pBuffer), nSize > 0 ? nSize : 0, 0,
                                     reinterpret_cast<sockaddr*>(&sender), &nSenderSize);
    int nLength = nReceived;
    if (nReceived == SOCKET_ERROR) {
        // A longer datagram fills the buffer and is cut, as on other systems.
        if (::WSAGetLastError() != WSAEMSGSIZE)
            return -1;
        nLength = nSize > 0 ? nSize : 0;
    }
    strSender = ::inet_ntoa(sender.sin_addr);
    return nLength;
}

void CUdpSocket::Close()
{
    if (m_pImpl->handle != INVALID_SOCKET) {
        ::closesocket(m_pImpl->handle);
        m_pImpl->handle = INVALID_SOCKET;
    }
}
