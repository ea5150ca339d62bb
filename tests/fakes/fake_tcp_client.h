// A TCP client that plays scripted connections and records what the master
// sent, for unit tests and fuzz targets. Each socket the master creates takes
// the next scripted session; with none left the connect is refused.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/socket_errors.h"
#include "platform/tcp_client.h"

struct TcpSession {
    int nCreateError = 0;
    int nConnectError = 0;
    int nWritable = 1;  // 1 ready, 0 time-out, -1 error (nWaitError)
    int nReadable = 1;
    int nWaitError = 0;
    int nSendCount = -1;  // bytes the send reports; -1: all of them
    int nSendError = 0;   // non-zero: the send fails with it
    int nReceiveError = 0;
    std::vector<std::uint8_t> reply;  // empty: the peer closed
    int nCloseError = 0;
};

class CFakeTcpClient : public CTcpClient {
public:
    std::deque<TcpSession> sessions;

    // What the master did.
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<unsigned int> connectAddresses;
    std::vector<int> connectPorts;
    int nSocketsCreated = 0;
    int nSocketsClosed = 0;
    int nReceives = 0;

    void Install() { SetTcpClient(this); }
    static void Uninstall() { SetTcpClient(nullptr); }

    int CreateSocket(SocketHandle& sock) override
    {
        if (sessions.empty()) {
            TcpSession refused;
            refused.nConnectError = kWsaeConnRefused;
            sessions.push_back(refused);
        }
        m_current = sessions.front();
        sessions.pop_front();
        if (m_current.nCreateError != 0)
            return m_current.nCreateError;
        sock = 100 + nSocketsCreated++;
        return kNetSuccess;
    }

    int Connect(SocketHandle, unsigned int nAddress, int nPort) override
    {
        connectAddresses.push_back(nAddress);
        connectPorts.push_back(nPort);
        return m_current.nConnectError;
    }

    int WaitWritable(SocketHandle, int nTimeoutMs, int& nError) override
    {
        m_nLastWaitMs = nTimeoutMs;
        nError = m_current.nWaitError;
        return m_current.nWritable;
    }

    int WaitReadable(SocketHandle, int nTimeoutMs, int& nError) override
    {
        m_nLastWaitMs = nTimeoutMs;
        nError = m_current.nWaitError;
        return m_current.nReadable;
    }

    int Send(SocketHandle, const std::uint8_t* pData, int nLength, int& nError) override
    {
        requests.emplace_back(pData, pData + nLength);
        if (m_current.nSendError != 0) {
            nError = m_current.nSendError;
            return -1;
        }
        return m_current.nSendCount < 0 ? nLength : m_current.nSendCount;
    }

    int Receive(SocketHandle, std::uint8_t* pBuffer, int nMaxBytes, int& nError) override
    {
        ++nReceives;
        if (m_current.nReceiveError != 0) {
            nError = m_current.nReceiveError;
            return -1;
        }
        int n = 0;
        for (std::uint8_t b : m_current.reply) {
            if (n >= nMaxBytes)
                break;
            pBuffer[n++] = b;
        }
        return n;
    }

    int Close(SocketHandle) override
    {
        ++nSocketsClosed;
        return m_current.nCloseError;
    }

    int LastWaitMs() const { return m_nLastWaitMs; }

private:
    TcpSession m_current;
    int m_nLastWaitMs = 0;
};
