// A UDP socket for the module discovery: bound for one local address,
// allowed to broadcast, receiving with a time-out. Every result that is a
// status is a Windows Sockets error number (0 = success), whatever the
// system reports.
#pragma once

#include <memory>

#include "platform/strings.h"

class CUdpSocket {
public:
    CUdpSocket();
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
    // system cannot give a socket that behaviour, it binds to the address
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

    bool IsOpen() const;

private:
    // The system's socket and what each side needs to behave as above.
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
