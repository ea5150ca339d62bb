// A serial port that replays scripted replies and records what the master
// did with it, for unit tests and fuzz targets. Install it with
// CFakeSerialLine::Install(); every port object the master creates then
// talks to the same line, and the steady clock is the line's fake time,
// which each read moves on by as long as it would take.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_port.h"

// One read's worth of reply bytes and how long the read takes until it
// returns them (fake milliseconds); empty bytes: nothing came.
struct FakeReply {
    static constexpr int kGapMs = 160;  // a reply followed by the silence that ends a read

    FakeReply() = default;
    FakeReply(std::vector<std::uint8_t> data, int nMs = kGapMs) : bytes(std::move(data)), nReadMs(nMs) {}

    std::vector<std::uint8_t> bytes;
    int nReadMs = kGapMs;
};

struct CFakeSerialLine {
    // What the next transactions meet.
    bool bOpenFails = false;
    bool bQueueSizesFail = false;
    bool bLineSettingsFail = false;
    bool bTimeoutsFail = false;
    bool bWriteFails = false;
    int nWriteCount = -1;  // bytes the write reports; -1: all of them
    bool bReadFails = false;
    std::deque<FakeReply> replies;  // one per read; none left (or empty bytes): silence
    // Bytes already in the input queue (a late reply to an earlier request):
    // a purge drops them, else the next read returns them.
    std::vector<std::uint8_t> waiting;

    // What the master did, in order ("open", "queues 32768 9216", "line 19200 0",
    // "timeouts", "purge", "write", "read 256", "close").
    std::vector<std::string> events;
    std::vector<std::string> openedPaths;
    std::vector<std::vector<std::uint8_t>> requests;
    std::vector<SerialTimeouts> timeouts;
    int nOpenPorts = 0;

    void Install();
    static void Uninstall()
    {
        SetSerialPortFactory(nullptr);
        SetSteadyClockHook(nullptr);
    }

    // The fake steady clock (milliseconds), shared by every line.
    static std::int64_t& Now()
    {
        static std::int64_t nNow = 0;
        return nNow;
    }
    static std::int64_t ReadNow() { return Now(); }

    // How long a read that meets silence waits under the time-outs.
    static int SilentReadMs(const SerialTimeouts& t, int nMaxBytes)
    {
        if (t.nReadInterval == kSerialMaxTimeout && t.nReadTotalMultiplier == kSerialMaxTimeout)
            return static_cast<int>(t.nReadTotalConstant);
        return static_cast<int>(t.nReadTotalMultiplier * static_cast<std::uint32_t>(nMaxBytes) + t.nReadTotalConstant);
    }

    int CountEvents(const std::string& strPrefix) const
    {
        int n = 0;
        for (const std::string& e : events)
            n += e.compare(0, strPrefix.size(), strPrefix) == 0 ? 1 : 0;
        return n;
    }
};

class CFakeSerialPort : public CSerialPort {
public:
    explicit CFakeSerialPort(CFakeSerialLine& line) : m_line(line) {}
    ~CFakeSerialPort() override { Close(); }

    bool Open(const CString& strPortPath, bool bReadOnly) override
    {
        m_line.events.push_back(bReadOnly ? "open-read" : "open");
        m_line.openedPaths.push_back(strPortPath.GetString());
        if (m_line.bOpenFails)
            return false;
        m_bOpen = true;
        ++m_line.nOpenPorts;
        return true;
    }

    bool SetQueueSizes(int nInputBytes, int nOutputBytes) override
    {
        m_line.events.push_back("queues " + std::to_string(nInputBytes) + " " + std::to_string(nOutputBytes));
        return m_bOpen && !m_line.bQueueSizesFail;
    }

    bool SetLineSettings(int nBaudRate, int nParity) override
    {
        m_line.events.push_back("line " + std::to_string(nBaudRate) + " " + std::to_string(nParity));
        return m_bOpen && !m_line.bLineSettingsFail;
    }

    bool SetTimeouts(const SerialTimeouts& timeouts) override
    {
        m_line.events.push_back("timeouts");
        m_line.timeouts.push_back(timeouts);
        return m_bOpen && !m_line.bTimeoutsFail;
    }

    bool Purge() override
    {
        m_line.events.push_back("purge");
        if (m_bOpen)
            m_line.waiting.clear();
        return m_bOpen;
    }

    bool Write(const std::uint8_t* pData, int nLength, int& nWritten) override
    {
        m_line.events.push_back("write");
        m_line.requests.emplace_back(pData, pData + nLength);
        nWritten = m_line.nWriteCount < 0 ? nLength : m_line.nWriteCount;
        return m_bOpen && !m_line.bWriteFails;
    }

    bool Read(std::uint8_t* pBuffer, int nMaxBytes, int& nRead) override
    {
        m_line.events.push_back("read " + std::to_string(nMaxBytes));
        nRead = 0;
        if (!m_bOpen || m_line.bReadFails)
            return false;
        FakeReply reply;
        if (!m_line.waiting.empty()) {
            reply.bytes.swap(m_line.waiting);
        } else if (!m_line.replies.empty()) {
            reply = std::move(m_line.replies.front());
            m_line.replies.pop_front();
        }
        const SerialTimeouts timeouts = m_line.timeouts.empty() ? SerialTimeouts{} : m_line.timeouts.back();
        CFakeSerialLine::Now() += reply.bytes.empty() ? CFakeSerialLine::SilentReadMs(timeouts, nMaxBytes) : reply.nReadMs;
        for (std::uint8_t b : reply.bytes) {
            if (nRead >= nMaxBytes)
                break;
            pBuffer[nRead++] = b;
        }
        return true;
    }

    void Close() override
    {
        if (!m_bOpen)
            return;
        m_bOpen = false;
        --m_line.nOpenPorts;
        m_line.events.push_back("close");
    }

private:
    CFakeSerialLine& m_line;
    bool m_bOpen = false;
};

inline void CFakeSerialLine::Install()
{
    SetSerialPortFactory([this]() { return std::unique_ptr<CSerialPort>(new CFakeSerialPort(*this)); });
    SetSteadyClockHook(&CFakeSerialLine::ReadNow);
}

// CRC-16/MODBUS of a frame body, appended low byte first.
inline std::vector<std::uint8_t> WithModbusCrc(std::vector<std::uint8_t> frame)
{
    std::uint16_t wCrc = 0xFFFF;
    for (std::uint8_t b : frame) {
        wCrc ^= b;
        for (int i = 0; i < 8; ++i)
            wCrc = (wCrc & 1) ? static_cast<std::uint16_t>((wCrc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(wCrc >> 1);
    }
    frame.push_back(static_cast<std::uint8_t>(wCrc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(wCrc >> 8));
    return frame;
}
