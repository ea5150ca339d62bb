// The Modbus/TCP master against a fake socket layer: frames, reply checks,
// status numbers, sockets closed on every path, retries and value slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_tcp_client.h"
#include "fakes/sleep_recorder.h"
#include "modbus/tcp_master.h"
#include "platform/socket_address.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TcpSession Replying(const Bytes& reply)
{
    TcpSession s;
    s.reply = reply;
    return s;
}

class TcpMasterTest : public ::testing::Test {
protected:
    void SetUp() override { client.Install(); }
    void TearDown() override
    {
        CFakeTcpClient::Uninstall();
        SetHostLookUpHook(nullptr);
    }

    void ConfigureRead(int nFirst, int nCount) { tcp.Configure("192.168.1.10", 255, 3, nFirst, nCount, 0); }
    void ConfigureWrite(int nRegister) { tcp.Configure("192.168.1.10", 255, 6, nRegister, 1, 0); }

    CFakeTcpClient client;
    CSleepRecorder sleeps;
    CTcpMaster tcp;
};

TEST_F(TcpMasterTest, ConstructedEmpty)
{
    CTcpMaster fresh;
    EXPECT_TRUE(fresh.m_strAddress.IsEmpty());
    EXPECT_EQ(fresh.m_nLastError, 0);
    for (int n : fresh.m_anValues)
        EXPECT_EQ(n, 0);
}

TEST_F(TcpMasterTest, ConfigureResetsStatusValueAndSlots)
{
    for (int& n : tcp.m_anValues)
        n = 9;
    tcp.m_nValue = 5;
    tcp.m_nLastError = 10061;
    tcp.Configure("10.0.0.1", 255, 3, 8, 2, 4);
    EXPECT_EQ(tcp.m_strAddress, "10.0.0.1");
    EXPECT_EQ(tcp.m_nUnit, 255);
    EXPECT_EQ(tcp.m_nFunction, 3);
    EXPECT_EQ(tcp.m_nStartAddress, 7);
    EXPECT_EQ(tcp.m_nCount, 2);
    EXPECT_EQ(tcp.m_nAddressOffset, 4);
    EXPECT_EQ(tcp.m_nLastError, 0);
    EXPECT_EQ(tcp.m_nValue, 0);
    for (int n : tcp.m_anValues)
        EXPECT_EQ(n, 0);
}

TEST_F(TcpMasterTest, RequestFrames)
{
    ConfigureRead(8, 1);
    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 5, 0xFF, 0x03, 0x02, 0x00, 0x2A}));
    ASSERT_TRUE(tcp.RunReadTransaction());
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x00, 0x07, 0x00, 0x01}));
    EXPECT_EQ(client.connectAddresses.back(), 0xC0A8010Au);
    EXPECT_EQ(client.connectPorts.back(), 502);
    EXPECT_EQ(client.LastWaitMs(), 3000);
    ASSERT_TRUE(tcp.GetValue(8));
    EXPECT_EQ(tcp.m_nValue, 42);

    ConfigureWrite(13);
    client.sessions.push_back(Replying({0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    ASSERT_TRUE(tcp.RunWriteTransaction(6, true));
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}));
    EXPECT_EQ(client.connectPorts.back(), 502);

    // Low bytes of unit and function, the 16-bit sum of start and offset,
    // bits 15-0 of the count and of the value.
    tcp.Configure("192.168.1.10", 0x1FE, 0x203, 65536, 0x10203, 2);
    client.sessions.push_back(TcpSession());
    tcp.RunReadTransaction();
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFE, 0x03, 0x00, 0x01, 0x02, 0x03}));
    client.sessions.push_back(TcpSession());
    tcp.RunWriteTransaction(0x1ABCD, false);
    EXPECT_EQ(client.requests.back(), (Bytes{0, 0, 0, 0, 0, 6, 0xFE, 0x03, 0x00, 0x01, 0xAB, 0xCD}));
}

Bytes ReadReply(std::uint8_t nFunction, std::uint8_t nByteCount, int nDataBytes)
{
    Bytes reply = {0, 0, 0, 0, 0, 0, 0xFF, nFunction, nByteCount};
    for (int i = 0; i < nDataBytes; ++i)
        reply.push_back(static_cast<std::uint8_t>(i + 1));
    return reply;
}

struct ReadReplyCase {
    const char* pszName;
    Bytes reply;
    int nStatus;
    int nDecoded;  // values expected in slots 0.. (1-based byte counter pattern)
};

TEST_F(TcpMasterTest, ReadReplyChecks)
{
    Bytes tid = ReadReply(3, 2, 2);
    tid[1] = 1;
    Bytes protocol = ReadReply(3, 2, 2);
    protocol[3] = 1;
    Bytes lengthHigh = ReadReply(3, 2, 2);
    lengthHigh[4] = 1;
    Bytes lengthLow = ReadReply(3, 2, 2);
    lengthLow[5] = 0x77;
    Bytes otherUnit = ReadReply(3, 2, 2);
    otherUnit[6] = 1;
    const ReadReplyCase cases[] = {
        {"one register", ReadReply(3, 2, 2), 0, 1},
        {"transaction identifier not 0", tid, 10061, 0},
        {"protocol identifier not 0", protocol, 10061, 0},
        {"length high byte not 0", lengthHigh, 10061, 0},
        {"length low byte not examined", lengthLow, 0, 1},
        {"unit not examined", otherUnit, 0, 1},
        {"exception", ReadReply(0x83, 2, 0), 10053, 0},
        {"other function", ReadReply(4, 2, 2), 10061, 0},
        {"eight bytes", Bytes{0, 0, 0, 0, 0, 3, 0xFF, 3}, 10061, 0},
        {"peer closed", Bytes{}, 10061, 0},
        {"byte count 0", ReadReply(3, 0, 0), 0, 0},
        {"byte count larger than what arrived", ReadReply(3, 200, 41), 0, 20},
        {"odd byte count", ReadReply(3, 3, 3), 0, 1},
        {"byte count 0x80 is positive", ReadReply(3, 0x80, 128), 0, 64},
        {"byte count 0xFF fills 128 slots", ReadReply(3, 0xFF, 4096 - 9), 0, 128},
        {"more data than the byte count", ReadReply(3, 2, 40), 0, 1},
    };
    for (const ReadReplyCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ConfigureRead(1, 128);
        client.sessions.push_back(Replying(c.reply));
        EXPECT_EQ(tcp.RunReadTransaction(), c.nStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nStatus);
        for (int i = 0; i < CTcpMaster::kValueSlots; ++i) {
            const int nExpected = i < c.nDecoded ? ((2 * i + 1) & 0xFF) * 256 + ((2 * i + 2) & 0xFF) : 0;
            ASSERT_EQ(tcp.m_anValues[i], nExpected) << "slot " << i;
        }
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);
    }
}

TEST_F(TcpMasterTest, FewerValuesThanRequestedReadZero)
{
    ConfigureRead(100, 4);
    client.sessions.push_back(Replying(ReadReply(3, 8, 8)));
    ASSERT_TRUE(tcp.RunReadTransaction());
    ConfigureRead(100, 4);
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    ASSERT_TRUE(tcp.RunReadTransaction());
    ASSERT_TRUE(tcp.GetValue(100));
    EXPECT_EQ(tcp.m_nValue, 0x0102);
    for (int r = 101; r < 104; ++r) {
        ASSERT_TRUE(tcp.GetValue(r));
        EXPECT_EQ(tcp.m_nValue, 0);
    }
}

struct StatusCase {
    const char* pszName;
    TcpSession session;
    int nReadStatus;
    int nWriteStatus;  // with the reply read
};

TcpSession Session(void (*arrange)(TcpSession&))
{
    TcpSession s;
    s.reply = {0, 0, 0, 0, 0, 6, 0xFF, 0x03, 0x02, 0x00, 0x01, 0x00};
    arrange(s);
    return s;
}

TEST_F(TcpMasterTest, StatusNumbers)
{
    const StatusCase cases[] = {
        {"success", Session([](TcpSession&) {}), 0, 0},
        {"socket fails", Session([](TcpSession& s) { s.nCreateError = 10024; }), 10024, 10024},
        {"connection refused", Session([](TcpSession& s) { s.nConnectError = 10061; }), 10061, 10061},
        {"connect times out", Session([](TcpSession& s) { s.nConnectError = 10060; }), 10060, 10060},
        {"not writable in 3 s", Session([](TcpSession& s) { s.nWritable = 0; }), 10038, 10038},
        {"writable wait fails",
         Session([](TcpSession& s) {
             s.nWritable = -1;
             s.nWaitError = 10022;
         }),
         10022, 10022},
        {"send fails", Session([](TcpSession& s) { s.nSendError = 10054; }), 10054, 10054},
        {"short send", Session([](TcpSession& s) { s.nSendCount = 11; }), 10053, 10053},
        {"no reply in 3 s", Session([](TcpSession& s) { s.nReadable = 0; }), 10038, 10061},
        {"readable wait fails",
         Session([](TcpSession& s) {
             s.nReadable = -1;
             s.nWaitError = 10022;
         }),
         10022, 10061},
        {"recv fails", Session([](TcpSession& s) { s.nReceiveError = 10054; }), 10054, 10054},
        {"peer closed", Session([](TcpSession& s) { s.reply.clear(); }), 10061, 10054},
        {"eight bytes", Session([](TcpSession& s) { s.reply.resize(8); }), 10061, 10054},
        {"exception", Session([](TcpSession& s) { s.reply[7] = 0x86; }), 10053, 10053},
        {"header not zero", Session([](TcpSession& s) { s.reply[0] = 0x12; }), 10061, 0},
        {"other function", Session([](TcpSession& s) { s.reply[7] = 0x10; }), 10061, 0},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        ConfigureRead(1, 1);
        client.sessions.push_back(c.session);
        EXPECT_EQ(tcp.RunReadTransaction(), c.nReadStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nReadStatus);
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);

        ConfigureWrite(1);
        client.sessions.push_back(c.session);
        EXPECT_EQ(tcp.RunWriteTransaction(1, true), c.nWriteStatus == 0);
        EXPECT_EQ(tcp.m_nLastError, c.nWriteStatus);
        EXPECT_EQ(client.nSocketsClosed, client.nSocketsCreated);
    }
}

TEST_F(TcpMasterTest, WriteWithoutReadingTheReply)
{
    ConfigureWrite(5);
    TcpSession closed;  // the peer would close without replying
    client.sessions.push_back(closed);
    EXPECT_TRUE(tcp.RunWriteTransaction(1, false));
    EXPECT_EQ(client.nReceives, 0);
    EXPECT_EQ(client.nSocketsClosed, 1);

    TcpSession silent;
    silent.nReadable = 0;
    client.sessions.push_back(silent);
    EXPECT_FALSE(tcp.RunWriteTransaction(1, false));
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.nSocketsClosed, 2);
}

TEST_F(TcpMasterTest, WriteLeavesTheSlotsAlone)
{
    ConfigureRead(1, 1);
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    ASSERT_TRUE(tcp.RunReadTransaction());
    client.sessions.push_back(Replying(ReadReply(6, 4, 4)));
    ASSERT_TRUE(tcp.RunWriteTransaction(7, true));
    EXPECT_EQ(tcp.m_anValues[0], 0x0102);
    EXPECT_EQ(tcp.m_anValues[1], 0);
}

TEST_F(TcpMasterTest, ReadRetriesUseANewConnectionEachWithoutPause)
{
    ConfigureRead(1, 1);
    EXPECT_FALSE(tcp.ReadWithRetries(3));
    EXPECT_EQ(client.nSocketsCreated, 3);
    EXPECT_EQ(client.nSocketsClosed, 3);
    client.sessions.push_back(TcpSession{});
    client.sessions.push_back(Replying(ReadReply(3, 2, 2)));
    EXPECT_TRUE(tcp.ReadWithRetries(3));
    EXPECT_EQ(client.nSocketsCreated, 5);
    EXPECT_TRUE(sleeps.Sleeps().empty());
    for (int nTries : {0, -1})
        EXPECT_FALSE(tcp.ReadWithRetries(nTries));
    EXPECT_EQ(client.nSocketsCreated, 5);
}

TEST_F(TcpMasterTest, WriteRetries)
{
    ConfigureWrite(1);
    // 0 tries: one unread write, true even when nothing answers.
    EXPECT_TRUE(tcp.WriteWithRetries(1, 0));
    EXPECT_EQ(tcp.m_nLastError, 10061);
    EXPECT_EQ(client.connectPorts.size(), 1u);
    EXPECT_EQ(client.nReceives, 0);

    EXPECT_FALSE(tcp.WriteWithRetries(1, 2));
    EXPECT_EQ(client.connectPorts.size(), 3u);

    client.sessions.push_back(Replying(ReadReply(6, 0, 3)));
    EXPECT_TRUE(tcp.WriteWithRetries(1, 2));
    EXPECT_EQ(client.connectPorts.size(), 4u);
    EXPECT_EQ(client.nReceives, 1);

    EXPECT_FALSE(tcp.WriteWithRetries(1, -1));
    EXPECT_EQ(client.connectPorts.size(), 4u);
    EXPECT_TRUE(sleeps.Sleeps().empty());
}

TEST_F(TcpMasterTest, GetValueCoversTheSlotRangeOnly)
{
    ConfigureRead(50, 1);
    for (int i = 0; i < CTcpMaster::kValueSlots; ++i)
        tcp.m_anValues[i] = 1000 + i;
    tcp.m_nValue = -1;
    EXPECT_FALSE(tcp.GetValue(49));
    EXPECT_EQ(tcp.m_nValue, -1);
    ASSERT_TRUE(tcp.GetValue(50 + 127));
    EXPECT_EQ(tcp.m_nValue, 1127);
    EXPECT_FALSE(tcp.GetValue(50 + 128));
    EXPECT_EQ(tcp.m_nValue, 1127);
}

int LookUpModule(const CString& strName, CString& strAddress)
{
    if (strName == "module.local") {
        strAddress = "10.0.0.5";
        return 0;
    }
    if (strName == "empty.local")
        return 0;
    return 11001;
}

TEST_F(TcpMasterTest, ConnectTcpLooksNamesUp)
{
    SetHostLookUpHook(LookUpModule);
    SocketHandle sock = kInvalidSocket;
    client.sessions.push_back(TcpSession{});
    EXPECT_EQ(ConnectTcp(sock, "module.local", 502), 0);
    EXPECT_EQ(client.connectAddresses.back(), 0x0A000005u);
    EXPECT_NE(sock, kInvalidSocket);

    sock = kInvalidSocket;
    EXPECT_EQ(ConnectTcp(sock, "nowhere.local", 502), 11001);
    EXPECT_EQ(ConnectTcp(sock, "empty.local", 502), 11004);
    EXPECT_EQ(sock, kInvalidSocket);
    EXPECT_EQ(client.nSocketsCreated, 1);

    // A refused connection leaves the socket for the caller to close.
    TcpSession refused;
    refused.nConnectError = 10061;
    client.sessions.push_back(refused);
    EXPECT_EQ(ConnectTcp(sock, "127.0.0.1", 1502), 10061);
    EXPECT_NE(sock, kInvalidSocket);
    EXPECT_EQ(client.connectAddresses.back(), 0x7F000001u);
    EXPECT_EQ(client.connectPorts.back(), 1502);
}

TEST_F(TcpMasterTest, WriteWithAFailedLookUpHasNothingToClose)
{
    SetHostLookUpHook(LookUpModule);
    tcp.Configure("nowhere.local", 255, 6, 1, 1, 0);
    EXPECT_FALSE(tcp.RunWriteTransaction(1, true));
    EXPECT_EQ(tcp.m_nLastError, 11001);
    EXPECT_EQ(client.nSocketsCreated, 0);
    EXPECT_EQ(client.nSocketsClosed, 0);
}

TEST_F(TcpMasterTest, ReadDoesNotLookNamesUp)
{
    SetHostLookUpHook(LookUpModule);
    tcp.Configure("module.local", 255, 3, 1, 1, 0);
    EXPECT_FALSE(tcp.RunReadTransaction());
    EXPECT_EQ(client.connectAddresses.back(), 0xFFFFFFFFu);
}

TEST_F(TcpMasterTest, CloseSocket)
{
    TcpSession failingClose;
    failingClose.nCloseError = 10038;
    client.sessions.push_back(failingClose);
    SocketHandle sock = kInvalidSocket;
    ASSERT_EQ(client.CreateSocket(sock), 0);
    const SocketHandle opened = sock;
    EXPECT_EQ(CloseSocket(sock), 10038);
    EXPECT_EQ(sock, opened);

    client.sessions.push_back(TcpSession{});
    ASSERT_EQ(client.CreateSocket(sock), 0);
    EXPECT_EQ(CloseSocket(sock), 0);
    EXPECT_EQ(sock, kInvalidSocket);
}

}  // namespace
