// A TCP client that plays scripted connections and records what the master
// sent, for unit tests and fuzz targets. Each socket the master creates takes
// the next scripted session; with none left the connect is refused. Its clock
// is fake: waits that run out, and gaps between reply segments, advance nNowMs
// instead of taking time.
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
    // The reply may come in segments: `reply` first, then each of these on a
    // later receive, nSegmentGapMs of the fake clock apart. After the last
    // segment the peer closes, or with bSilentAfter keeps the line open and
    // sends nothing more (every wait then runs out).
    std::vector<std::vector<std::uint8_t>> laterSegments;
    int nSegmentGapMs = 0;
    bool bSilentAfter = false;
    int nReplyAfterMs = 0;  // fake time before the first segment is readable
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
    std::vector<int> readableWaits;  // the time-out of every readable wait
    std::int64_t nNowMs = 0;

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
        m_nSegmentsReceived = 0;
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
        readableWaits.push_back(nTimeoutMs);
        nError = m_current.nWaitError;
        if (m_nSegmentsReceived == 0) {
            if (m_current.nReadable == 0 || m_current.nReplyAfterMs >= nTimeoutMs)
                return RunOut(nTimeoutMs);
            nNowMs += m_current.nReplyAfterMs;
            return m_current.nReadable;
        }
        if (m_nSegmentsReceived <= static_cast<int>(m_current.laterSegments.size())) {
            if (m_current.nSegmentGapMs >= nTimeoutMs)
                return RunOut(nTimeoutMs);
            nNowMs += m_current.nSegmentGapMs;
            return 1;
        }
        // Everything was sent: a close is readable at once, silence is not.
        return m_current.bSilentAfter ? RunOut(nTimeoutMs) : 1;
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
        const int nSegment = m_nSegmentsReceived++;
        if (nSegment > static_cast<int>(m_current.laterSegments.size()))
            return 0;
        const std::vector<std::uint8_t>& segment = nSegment == 0 ? m_current.reply : m_current.laterSegments[nSegment - 1];
        int n = 0;
        for (std::uint8_t b : segment) {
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

    std::int64_t NowMilliseconds() override { return nNowMs; }

    int LastWaitMs() const { return m_nLastWaitMs; }

private:
    int RunOut(int nTimeoutMs)
    {
        nNowMs += nTimeoutMs;
        return 0;
    }

    TcpSession m_current;
    int m_nLastWaitMs = 0;
    int m_nSegmentsReceived = 0;
};
