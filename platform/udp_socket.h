// A UDP socket for the module discovery: bound for one local address,
// allowed to broadcast, receiving with a time-out. Every result that is a
// status is a Windows Sockets error number (0 = success), whatever the
// system reports.
#pragma once

#include <vector>

#include "platform/strings.h"

class CUdpSocket {
public:
    CUdpSocket() = default;
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Creates an IPv4 datagram socket.
    int Open();
    // Binds for the local address text (inet_addr rules) and port, the way a
    // socket bound to a unicast address behaves on Windows: it receives every
    // datagram to the port that arrives on that address's interface, sent to
    // the address itself or to a broadcast address of the interface, and
    // nothing that arrives on another interface or is sent to another unicast
    // address; what it sends leaves from the address and port. Where the
    // system cannot tie a socket to an interface, it binds to the address
    // alone and then receives only datagrams sent to that address. The port
    // may be shared, so that another run or program can use it at the same
    // time.
    int Bind(const CString& strLocalAddress, int nPort);
    int EnableBroadcast();
    // Sends the bytes as one datagram to the address text and port.
    int SendTo(const CString& strAddress, int nPort, const unsigned char* pData, int nLength);
    // Each ReceiveFrom waits at most this long for a datagram it keeps.
    int SetReceiveTimeout(int nMilliseconds);
    // Receives one datagram of at most nSize bytes (a longer one is cut):
    // the number of bytes (0 for an empty datagram), or -1 when the receive
    // failed or the time-out passed. strSender gets the sender's dotted
    // address.
    int ReceiveFrom(unsigned char* pBuffer, int nSize, CString& strSender);
    void Close();

    bool IsOpen() const { return m_nHandle >= 0; }

private:
    int m_nHandle = -1;
    int m_nTimeoutMs = 0;
    // Set while the socket listens on the whole interface of m_nLocalAddress
    // and must pick out, datagram by datagram, what that address would get.
    bool m_bInterfaceWide = false;
    unsigned m_nLocalAddress = 0;  // network byte order
    // The interface's broadcast addresses, 255.255.255.255 among them.
    std::vector<unsigned> m_arrBroadcasts;

    bool BindInterfaceWide(unsigned nLocalAddress, int nPort);
    bool IsAddressedToUs(unsigned nDestination) const;
};
