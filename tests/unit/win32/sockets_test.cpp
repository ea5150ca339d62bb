// Windows Sockets on loopback: the error numbers come straight from the
// system, and a discovery socket cuts a datagram longer than its buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/socket_address.h"
#include "platform/socket_errors.h"
#include "platform/tcp_client.h"
#include "platform/udp_socket.h"

namespace {

// A port on loopback that no test of this program listens on.
constexpr int kUnusedPort = 47391;
constexpr int kDatagramPort = 47392;

class WindowsSocketsTest : public testing::Test {
protected:
    // Every test starts the socket layer and stops it again in TearDown; a nonzero start fails the
    // test at once.
    void SetUp() override { ASSERT_EQ(StartSocketLayer(), 0); }
    void TearDown() override { StopSocketLayer(); }
};

TEST_F(WindowsSocketsTest, ConnectToAClosedPortIsRefused)
{
    CTcpClient& client = GetTcpClient();
    SocketHandle sock = kInvalidSocket;
    ASSERT_EQ(client.CreateSocket(sock), kNetSuccess);
    EXPECT_NE(sock, kInvalidSocket);
    // Nothing listens on kUnusedPort, so loopback refuses the connection and Connect hands back
    // the refusal's error number.
    EXPECT_EQ(client.Connect(sock, InetAddr("127.0.0.1"), kUnusedPort), kWsaeConnRefused);
    EXPECT_EQ(client.Close(sock), kNetSuccess);
}

TEST_F(WindowsSocketsTest, DatagramIsReceivedWholeOrCutToTheBuffer)
{
    CUdpSocket receiver;
    ASSERT_EQ(receiver.Open(), kNetSuccess);
    ASSERT_EQ(receiver.Bind("127.0.0.1", kDatagramPort), kNetSuccess);
    // Two seconds bound the wait, so a lost datagram fails the test instead of hanging it.
    ASSERT_EQ(receiver.SetReceiveTimeout(2000), kNetSuccess);
    CUdpSocket sender;
    ASSERT_EQ(sender.Open(), kNetSuccess);

    const std::vector<unsigned char> shortDatagram = {1, 2, 3};
    const std::vector<unsigned char> longDatagram(300, 0x5A);
    ASSERT_EQ(sender.SendTo("127.0.0.1", kDatagramPort, shortDatagram.data(), 3), kNetSuccess);
    // Both datagrams are sent before either is received, and the test expects them back in the
    // order sent.
    ASSERT_EQ(sender.SendTo("127.0.0.1", kDatagramPort, longDatagram.data(), 300), kNetSuccess);

    // The buffer holds 255 bytes, so the 300-byte datagram is cut to fit. ReceiveFrom returns 255
    // rather than 300, and buffer[254] is the last byte kept.
    unsigned char buffer[255] = {};
    CString strSender;
    EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, strSender), 3);
    EXPECT_EQ(strSender, "127.0.0.1");
    EXPECT_EQ(std::vector<unsigned char>(buffer, buffer + 3), shortDatagram);
    EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, strSender), 255);
    EXPECT_EQ(buffer[254], 0x5A);
}

TEST_F(WindowsSocketsTest, ReceiveEndsAfterTheTimeOut)
{
    CUdpSocket receiver;
    ASSERT_EQ(receiver.Open(), kNetSuccess);
    ASSERT_EQ(receiver.Bind("127.0.0.1", kDatagramPort), kNetSuccess);
    ASSERT_EQ(receiver.SetReceiveTimeout(200), kNetSuccess);
    unsigned char buffer[16];
    CString strSender;
    // Nothing is sent, so after 200 ms ReceiveFrom gives -1.
    EXPECT_EQ(receiver.ReceiveFrom(buffer, sizeof buffer, strSender), -1);
    receiver.Close();
    EXPECT_FALSE(receiver.IsOpen());
}

TEST(WindowsAddressTextTest, AddressParserFollowsInetAddr)
{
    EXPECT_EQ(InetAddr("192.168.1.2"), 0xC0A80102u);
    // As with inet_addr, the last part fills all the lower bytes: "10.1" puts 10 in the top byte
    // and 1 in the low 24 bits, giving 0x0A000001. In "0x7f" the part is read as hexadecimal.
    EXPECT_EQ(InetAddr("10.1"), 0x0A000001u);
    EXPECT_EQ(InetAddr("0x7f.1"), 0x7F000001u);
    EXPECT_EQ(InetAddr("1.2.3.4.5"), kInaddrNone);
    // A valid broadcast address returns kInaddrNone too, the same value as the five-part error
    // above.
    EXPECT_EQ(InetAddr("255.255.255.255"), kInaddrNone);
}

}  // namespace
