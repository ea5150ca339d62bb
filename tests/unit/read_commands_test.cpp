// The version and configuration read steps over a scripted Modbus/TCP link:
// which registers they ask for, in which order, what they print, and how the
// catalogue decides what counts as supported.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fakes/fake_tcp_client.h"
#include "printer_test_support.h"
#include "tool/context/module_link.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

using Reads = std::vector<std::pair<int, int>>;

// A function-3 reply carrying nCount registers, all holding nValue.
TcpSession ReplyOf(int nCount, int nValue)
{
    TcpSession s;
    // Header of transaction 0, protocol 0 and a length of 3 + 2n, counting the unit 0xFF, the
    // function, the byte count and the data; for nCount 2 the length is 7 and the byte count 4.
    s.reply = {0, 0, 0, 0, 0, static_cast<std::uint8_t>(3 + 2 * nCount), 0xFF, 0x03,
               static_cast<std::uint8_t>(2 * nCount)};
    for (int i = 0; i < nCount; ++i) {
        // Each register is sent high byte first, so 65535 gives 0xFF 0xFF.
        s.reply.push_back(static_cast<std::uint8_t>(nValue >> 8));
        s.reply.push_back(static_cast<std::uint8_t>(nValue & 0xFF));
    }
    return s;
}

class ReadCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        LoadToolConfiguration();
        client.Install();
    }
    void TearDown() override
    {
        CFakeTcpClient::Uninstall();
        g_toolContext.DeleteRegistryTree();
        LoadToolConfiguration();
        // Deleted again after the reload, so the test leaves no tree behind even if the reload
        // writes one.
        g_toolContext.DeleteRegistryTree();
    }

    void Script(const Reads& replies)
    {
        for (const auto& reply : replies)
            client.sessions.push_back(ReplyOf(reply.first, reply.second));
    }

    // (first register, count) of every request the master sent.
    Reads SentReads() const
    {
        Reads reads;
        for (const auto& r : client.requests)
            reads.emplace_back((r[8] << 8 | r[9]) + 1, r[10] << 8 | r[11]);
        return reads;
    }

    CFakeTcpClient client;
    CModuleLink link{g_toolContext, CString("10.0.0.1")};
};

// Each reply pairs with the read at the same index in kIpAndModbusReads.
const Reads kIpAndModbusReplies = {{13, 0}, {1, 2}, {1, 6}, {1, 1}, {1, 6}, {1, 2}};
const Reads kIpAndModbusReads = {{107, 13}, {7, 1}, {13, 1}, {60, 1}, {20, 1}, {62, 1}};
const char* const kIpAndModbusLines =
    "\nIP Mode: STATIC\nIP Address: 0.0.0.0\nNetmask: 0.0.0.0\nGateway: 0.0.0.0\n"
    "\nModbus/BACnet MSTP Address: 2\nBaud Rate0: 19200\nProtocol0: BACnet MSTP\n"
    "Baud Rate1: 19200\nProtocol1: Modbus/RTU\n";

TEST_F(ReadCommandsTest, CountsBelowOneSkipTheirGroupsWithoutAMessage)
{
    // "0", "-1" and "none" all count as below one, so the output holds only the IP and Modbus
    // lines.
    g_toolContext.m_strInputCount = "0";
    g_toolContext.m_strAnalogOutputCount = "-1";
    g_toolContext.m_strDigitalOutputCount = "none";
    Script(kIpAndModbusReplies);
    std::string strOut = CaptureOutput([&] { EXPECT_TRUE(ReadConfigurationOver(link)); });
    EXPECT_EQ(kIpAndModbusLines, strOut);
    EXPECT_EQ(kIpAndModbusReads, SentReads());
}

TEST_F(ReadCommandsTest, EachGroupReadsItsOwnCountAndPairsTwiceAsMany)
{
    g_toolContext.m_strInputCount = "2";
    g_toolContext.m_strAnalogOutputCount = "0";
    // The leading space still parses as 1. Two inputs read 2, 2 and then 4 registers as pairs, the
    // analog outputs are skipped, and one digital output reads 1, 1, 1 and then 2 as a pair; its
    // {0xFFFF, 0xFFFF} pair prints as -1.
    g_toolContext.m_strDigitalOutputCount = " 1";
    Script(kIpAndModbusReplies);
    Script({{2, 12}, {2, 1}, {4, 0}, {1, 1}, {1, 12}, {1, 0}, {2, 65535}});
    std::string strOut = CaptureOutput([&] { EXPECT_TRUE(ReadConfigurationOver(link)); });
    EXPECT_EQ(std::string(kIpAndModbusLines) +
                  "\nInput 1 Digital, Dry Contact Normally Open, Software Switch Manual\n"
                  "Input 2 Digital, Dry Contact Normally Open, Software Switch Manual\n"
                  "\nInput 1 = 0\nInput 2 = 0\n"
                  "\nDigital Output 1 Digital, Dry Contact Normally Closed, Hardware Switch Auto, "
                  "Software Switch Auto\n"
                  "\nDigital Output 1 = -1\n",
              strOut);
    Reads expected = kIpAndModbusReads;
    expected.insert(expected.end(), {{7805, 2}, {7869, 2}, {7485, 4}, {7229, 1}, {7293, 1}, {7357, 1}, {7101, 2}});
    EXPECT_EQ(expected, SentReads());
}

TEST_F(ReadCommandsTest, FirstFailedStepIsReportedAndEndsTheSequence)
{
    // No scripted reply: every connection is refused.
    std::string strOut = CaptureOutput([&] { EXPECT_TRUE(ReadConfigurationOver(link)); });
    // Only the first step's message is printed, and the call still returns true.
    EXPECT_EQ("\n\nFailed to get module IP configuration\n", strOut);
}

TEST_F(ReadCommandsTest, FirmwareCountOfOneReadsOneRegisterWithoutDot)
{
    g_toolContext.m_nFirmwareVersionCount = 1;
    Script({{1, 61}});
    std::string strOut = CaptureOutput([&] { EXPECT_TRUE(g_toolContext.IpReadFirmwareVersion("10.0.0.1")); });
    EXPECT_EQ("Firmware Version: 61  WARNING:  Untested Firmware Version.  Obtain latest tool\n", strOut);
    // A count of 1 reads register 5 only and prints the value without a dot.
    EXPECT_EQ((Reads{{5, 1}}), SentReads());
}

TEST_F(ReadCommandsTest, ModelCheckNeedsTheCatalogueKey)
{
    Script({{1, 74}, {1, 10}});
    EXPECT_EQ("Model: DX72R Series (74-10)\n",
              CaptureOutput([&] { EXPECT_TRUE(g_toolContext.IpCheckModel("10.0.0.1")); }));

    // Without the tree the same reply prints the same line but the check fails.
    g_toolContext.DeleteRegistryTree();
    Script({{1, 74}, {1, 10}});
    EXPECT_EQ("Model: DX72R Series (74-10)\n",
              CaptureOutput([&] { EXPECT_FALSE(g_toolContext.IpCheckModel("10.0.0.1")); }));
}

TEST_F(ReadCommandsTest, RevisionWithoutItsHardwareKeyFailsAfterItsLine)
{
    CString strPath;
    // Only the model key is created, so the model check passes while the hardware version read
    // prints its warning line and then fails.
    ASSERT_TRUE(EnsureMachineKey(JoinKeyPath(strPath, g_toolContext.m_strModelsKey, "74-11")));
    Script({{1, 74}, {1, 11}, {1, 11}});
    EXPECT_EQ("Model: DX72R Series (74-11)\n",
              CaptureOutput([&] { EXPECT_TRUE(g_toolContext.IpCheckModel("10.0.0.1")); }));
    EXPECT_EQ("Hardware Version: 11  WARNING:  Untested Hardware Version.  Obtain latest tool\n",
              CaptureOutput([&] { EXPECT_FALSE(g_toolContext.IpReadHardwareVersion("10.0.0.1")); }));
}

}  // namespace
