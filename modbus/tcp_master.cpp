#include "modbus/tcp_master.h"

#include "modbus/reply_check.h"

#include "platform/socket_address.h"
#include "platform/socket_errors.h"

namespace {

constexpr int kRequestLength = 12;
constexpr int kReplyBufferSize = 4096;
constexpr int kMinReplyLength = 9;
constexpr int kWaitMs = 3000;
constexpr int kHeaderLength = 6;
// The PDU follows the MBAP header and the unit byte.
constexpr int kPduOffset = 7;
constexpr int kWriteEchoLength = 12;

// The first register's address on the wire: the 16-bit sum of start and
// offset.
int WireAddress(int nStartAddress, int nAddressOffset)
{
    return static_cast<int>((static_cast<unsigned>(nStartAddress) + static_cast<unsigned>(nAddressOffset)) & 0xFFFF);
}

// The 12-byte request: transaction and protocol identifiers 0, length 6,
// unit, function, address and the quantity (read) or value (write).
void BuildRequest(std::uint8_t* pRequest, int nUnit, int nFunction, int nAddress, int nWord)
{
    pRequest[0] = 0;
    pRequest[1] = 0;
    pRequest[2] = 0;
    pRequest[3] = 0;
    pRequest[4] = 0;
    pRequest[5] = 6;
    pRequest[6] = static_cast<std::uint8_t>(nUnit & 0xFF);
    pRequest[7] = static_cast<std::uint8_t>(nFunction & 0xFF);
    pRequest[8] = static_cast<std::uint8_t>((nAddress >> 8) & 0xFF);
    pRequest[9] = static_cast<std::uint8_t>(nAddress & 0xFF);
    pRequest[10] = static_cast<std::uint8_t>((nWord >> 8) & 0xFF);
    pRequest[11] = static_cast<std::uint8_t>(nWord & 0xFF);
}

// Waits for the socket to become writable, then sends the request; 0 or the
// status of the step that failed.
int SendRequest(CTcpClient& client, SocketHandle sock, const std::uint8_t* pRequest)
{
    int nError = 0;
    const int nReady = client.WaitWritable(sock, kWaitMs, nError);
    if (nReady < 0)
        return nError;
    if (nReady == 0)
        return kWsaeNotSock;
    const int nSent = client.Send(sock, pRequest, kRequestLength, nError);
    if (nSent < 0)
        return nError;
    if (nSent < kRequestLength)
        return kWsaeConnAborted;
    return kNetSuccess;
}

// Transaction identifier, protocol identifier and the length's high byte
// (bytes 0-4) all zero, as every reply to our requests has them.
bool HasZeroHeader(const std::uint8_t* pReply)
{
    return pReply[0] == 0 && pReply[1] == 0 && pReply[2] == 0 && pReply[3] == 0 && pReply[4] == 0;
}

// The length of the frame a reply's header announces: the header and the
// length field's count of bytes after it.
int AnnouncedLength(const std::uint8_t* pReply)
{
    return kHeaderLength + pReply[4] * 256 + pReply[5];
}

// True once the reply needs no more bytes: the frame its header announces
// has arrived, up to nMostWanted bytes. A read reply whose first five bytes
// are not all zero is refused whatever follows, so it needs none.
bool IsReplyComplete(const std::uint8_t* pReply, int nRead, int nMostWanted, bool bRefusesBadHeader)
{
    if (nRead >= nMostWanted)
        return true;
    if (bRefusesBadHeader && nRead >= 5 && !HasZeroHeader(pReply))
        return true;
    if (nRead < kHeaderLength)
        return false;
    return nRead >= AnnouncedLength(pReply);
}

// How much of what arrived is the reply: its frame and nothing past it (a
// gateway may send a second frame in the same segment, whose header must
// never be read as values), but no more than arrived.
int ReplyFrameLength(const std::uint8_t* pReply, int nRead)
{
    if (nRead < kHeaderLength)
        return nRead;
    const int nAnnounced = AnnouncedLength(pReply);
    return nAnnounced < nRead ? nAnnounced : nRead;
}

// Gathers a reply that the first wait found readable. TCP is a stream, so a
// frame may come in several segments: reading goes on until the frame is
// complete, the peer closes, the buffer is full, or kWaitMs have passed since
// nWaitStart (one budget for the whole reply, never restarted); the caller
// then judges what arrived. 0, or the error of a receive.
int GatherReply(CTcpClient& client, SocketHandle sock, std::int64_t nWaitStart, int nMostWanted,
                bool bRefusesBadHeader, std::uint8_t* pReply, int& nRead)
{
    nRead = 0;
    for (;;) {
        int nError = 0;
        const int nRoom = kReplyBufferSize - nRead;
        const int nReceived = client.Receive(sock, pReply + nRead, nRoom, nError);
        if (nReceived < 0)
            return nError;
        if (nReceived == 0)
            return kNetSuccess;
        nRead += nReceived < nRoom ? nReceived : nRoom;
        if (IsReplyComplete(pReply, nRead, nMostWanted, bRefusesBadHeader))
            return kNetSuccess;
        const std::int64_t nLeft = kWaitMs - (client.NowMilliseconds() - nWaitStart);
        if (nLeft <= 0)
            return kNetSuccess;
        // A later wait that runs out or fails just ends the gathering.
        if (client.WaitReadable(sock, static_cast<int>(nLeft), nError) <= 0)
            return kNetSuccess;
    }
}

// An exception reply aborts the transaction; a reply that does not answer
// the request is refused like a malformed one.
int ReplyStatus(ReplyVerdict verdict)
{
    switch (verdict) {
    case ReplyVerdict::kAnswer:
        return kNetSuccess;
    case ReplyVerdict::kException:
        return kWsaeConnAborted;
    case ReplyVerdict::kMismatch:
        break;
    }
    return kWsaeConnRefused;
}

}  // namespace

CTcpMaster::CTcpMaster()
    : m_nValue(0), m_anValues(), m_nUnit(0), m_nFunction(0), m_nStartAddress(0), m_nCount(0), m_nAddressOffset(0),
      m_nLastError(0)
{
}

CTcpMaster::~CTcpMaster() = default;

void CTcpMaster::Configure(const CString& strAddress, int nUnit, int nFunction, int nFirstRegister, int nCount,
                           int nAddressOffset)
{
    m_nLastError = 0;
    m_strAddress = strAddress;
    m_nStartAddress = nFirstRegister - 1;
    m_nCount = nCount;
    m_nAddressOffset = nAddressOffset;
    m_nUnit = nUnit;
    m_nFunction = nFunction;
    m_nValue = 0;
    ClearValues();
}

void CTcpMaster::ClearValues()
{
    for (int& nSlot : m_anValues)
        nSlot = 0;
}

bool CTcpMaster::RunReadTransaction()
{
    CTcpClient& client = GetTcpClient();
    SocketHandle sock = kInvalidSocket;
    std::uint8_t request[kRequestLength];
    BuildRequest(request, m_nUnit, m_nFunction, WireAddress(m_nStartAddress, m_nAddressOffset), m_nCount);

    // No host-name look-up here: a refused text connects to kInaddrNone.
    int nStatus = client.CreateSocket(sock);
    if (nStatus == kNetSuccess)
        nStatus = client.Connect(sock, InetAddr(m_strAddress), kModbusPort);
    if (nStatus == kNetSuccess)
        nStatus = SendRequest(client, sock, request);

    std::uint8_t reply[kReplyBufferSize];
    int nRead = 0;
    if (nStatus == kNetSuccess) {
        int nError = 0;
        const std::int64_t nWaitStart = client.NowMilliseconds();
        const int nReady = client.WaitReadable(sock, kWaitMs, nError);
        if (nReady < 0)
            nStatus = nError;
        else if (nReady == 0)
            nStatus = kWsaeNotSock;
        else {
            nStatus = GatherReply(client, sock, nWaitStart, kReplyBufferSize, true, reply, nRead);
            nRead = ReplyFrameLength(reply, nRead);
        }
    }
    if (nStatus == kNetSuccess) {
        if (nRead < kMinReplyLength || !HasZeroHeader(reply))
            nStatus = kWsaeConnRefused;
        else
            nStatus = ReplyStatus(CheckReply(false, m_nFunction, request[8] * 256 + request[9], m_nCount,
                                             reply + kPduOffset, nRead - kPduOffset));
    }
    if (nStatus == kNetSuccess)
        DecodeReadReply(reply + kPduOffset, m_anValues, kValueSlots);

    m_nLastError = nStatus;
    if (sock != kInvalidSocket)
        CloseSocket(sock);
    return nStatus == kNetSuccess;
}

bool CTcpMaster::RunWriteTransaction(int nValue, bool bReadReply)
{
    CTcpClient& client = GetTcpClient();
    SocketHandle sock = kInvalidSocket;
    std::uint8_t request[kRequestLength];
    BuildRequest(request, m_nUnit, m_nFunction, WireAddress(m_nStartAddress, m_nAddressOffset), nValue);

    int nStatus = ConnectTcp(sock, m_strAddress, kModbusPort);
    if (nStatus == kNetSuccess)
        nStatus = SendRequest(client, sock, request);
    std::int64_t nWaitStart = 0;
    if (nStatus == kNetSuccess) {
        int nError = 0;
        nWaitStart = client.NowMilliseconds();
        if (client.WaitReadable(sock, kWaitMs, nError) <= 0)
            nStatus = kWsaeConnRefused;
    }
    if (nStatus == kNetSuccess && bReadReply) {
        std::uint8_t reply[kReplyBufferSize];
        int nRead = 0;
        // Nothing past the 12-byte echo is examined, so no more is awaited.
        nStatus = GatherReply(client, sock, nWaitStart, kWriteEchoLength, false, reply, nRead);
        nRead = ReplyFrameLength(reply, nRead);
        if (nStatus == kNetSuccess && nRead < kMinReplyLength)
            nStatus = kWsaeConnReset;
        else if (nStatus == kNetSuccess)
            nStatus = ReplyStatus(CheckReply(true, m_nFunction, request[8] * 256 + request[9], nValue,
                                             reply + kPduOffset, nRead - kPduOffset));
    }

    m_nLastError = nStatus;
    if (sock != kInvalidSocket)
        CloseSocket(sock);
    return nStatus == kNetSuccess;
}

bool CTcpMaster::ReadWithRetries(int nTries)
{
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (RunReadTransaction())
            return true;
    }
    return false;
}

bool CTcpMaster::WriteWithRetries(int nValue, int nTries)
{
    if (nTries == 0) {
        // A write whose reply nobody reads: its outcome does not matter.
        RunWriteTransaction(nValue, false);
        return true;
    }
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (RunWriteTransaction(nValue, true))
            return true;
    }
    return false;
}

bool CTcpMaster::GetValue(int nRegister)
{
    const long long k = static_cast<long long>(nRegister) - m_nStartAddress;
    if (k < 1 || k > kValueSlots)
        return false;
    m_nValue = m_anValues[k - 1];
    return true;
}

int ConnectTcp(SocketHandle& sock, const CString& strHost, int nPort)
{
    CTcpClient& client = GetTcpClient();
    unsigned int nAddress = InetAddr(strHost);
    if (nAddress == kInaddrNone) {
        CString strFound;
        const int nError = LookUpHostIpv4(strHost, strFound);
        if (nError != kNetSuccess)
            return nError;
        // A look-up without an entry is a name without an address.
        if (strFound.IsEmpty())
            return kWsaNoData;
        nAddress = InetAddr(strFound);
    }
    const int nError = client.CreateSocket(sock);
    if (nError != kNetSuccess)
        return nError;
    return client.Connect(sock, nAddress, nPort);
}

int CloseSocket(SocketHandle& sock)
{
    const int nError = GetTcpClient().Close(sock);
    if (nError != kNetSuccess)
        return nError;
    sock = kInvalidSocket;
    return kNetSuccess;
}
