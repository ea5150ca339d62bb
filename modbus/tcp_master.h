// Modbus/TCP master, and the two socket helpers ConnectTcp and CloseSocket.
//
// One transaction is one TCP connection to port 502, one request, at most
// one reply and the close. The master keeps the settings of the next request,
// the values of the last reply and the status of the last transaction
// (0 or a Windows Sockets error number; never shown).
#pragma once

#include <cstdint>

#include "platform/strings.h"
#include "platform/tcp_client.h"

class CTcpMaster {
public:
    static constexpr int kValueSlots = 128;
    static constexpr int kModbusPort = 502;

    CTcpMaster();
    ~CTcpMaster();

    // Settings of the next request; status := 0, m_nValue := 0, all slots 0.
    void Configure(const CString& strAddress, int nUnit, int nFunction, int nFirstRegister, int nCount,
                   int nAddressOffset);
    void ClearValues();

    // One read request and its reply; true when the status is 0.
    bool RunReadTransaction();
    // One write request carrying nValue; with bReadReply the reply is read and
    // tested. True when the status is 0.
    bool RunWriteTransaction(int nValue, bool bReadReply);

    // Up to nTries reads, each on a new connection, no pause.
    bool ReadWithRetries(int nTries);
    // nTries 0: one write whose reply is not read, true whatever happens;
    // nTries > 0: up to nTries writes reading the reply; < 0: false.
    bool WriteWithRetries(int nValue, int nTries);

    // The value of register nRegister of the last request into m_nValue;
    // false (m_nValue unchanged) outside the slot range.
    bool GetValue(int nRegister);

    int m_nValue;
    int m_anValues[kValueSlots];
    CString m_strAddress;
    int m_nUnit;
    int m_nFunction;
    int m_nStartAddress;
    int m_nCount;
    int m_nAddressOffset;
    int m_nLastError;
};

// Creates a TCP socket into sock and connects it to strHost:nPort (a dotted
// address, else a host name). 0, or the Windows Sockets error; after a failed
// connect the socket stays in sock for the caller to close.
int ConnectTcp(SocketHandle& sock, const CString& strHost, int nPort);

// Closes sock; 0 and sock := kInvalidSocket, or the error with sock unchanged.
int CloseSocket(SocketHandle& sock);
