// A UDP socket for the module discovery: bound to one local address, allowed
// to broadcast, receiving with a time-out. Every result that is a status is a
// Windows Sockets error number (0 = success), whatever the system reports.
#pragma once

#include "platform/strings.h"

class CUdpSocket {
public:
    CUdpSocket() = default;
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Creates an IPv4 datagram socket.
    int Open();
    // Binds to the address text (inet_addr rules) and port; the address may
    // be reused, so that a run right after another one can bind again.
    int Bind(const CString& strLocalAddress, int nPort);
    int EnableBroadcast();
    // Sends the bytes as one datagram to the address text and port.
    int SendTo(const CString& strAddress, int nPort, const unsigned char* pData, int nLength);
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
};
