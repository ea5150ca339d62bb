#include <gtest/gtest.h>

#include <cstring>

#include "net/ipv4_checks.h"
#include "platform/socket_address.h"

namespace {

TEST(CheckIpv4TextTest, Table)
{
    const struct {
        const char* pszText;
        int nStatus;
    } cases[] = {
        {"1.2.3.4", 0},
        {"0.0.0.0", 0},
        {"192.168.1.10", 0},
        {"010.1.1.1", 0},           // octal first part
        {"0x7f.0.0.1", 0},          // hexadecimal first part
        {"1.2.3.4 ", 0},            // trailing white space ends the text
        {"1.2.3", 10049},           // shorter than 7 bytes
        {"", 10049},
        {"1.2.3000", 10049},        // three-part form: parsed, but only two dots
        {"16909060", 10049},        // one-part form
        {"255.255.255.255", 10014}, // the parser's refusal value
        {"1.2.3.4.5", 10014},
        {"256.1.1.1", 10014},
        {"1.2.3.256", 10014},
        {"08.1.1.1", 10014},        // 8 is no octal digit
        {" 1.2.3.4", 10014},
        {"a.b.c.d", 10014},
        {"localhost", 10014},
        {"1.2..3.4", 10014},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckIpv4Text(c.pszText), c.nStatus) << "\"" << c.pszText << "\"";
}

struct SSplitCase {
    const char* pszText;
    int nStatus;
    const char* arrOctets[4];  // expected octet texts; nullptr = left untouched
};

using SplitFunction = int (*)(const CString&, CString&, CString&, CString&, CString&);

// Runs a splitter over a table; octets the splitter must not reach keep a
// marker text.
template <size_t N>
void CheckSplitCases(const SSplitCase (&cases)[N], SplitFunction split)
{
    for (const SSplitCase& c : cases) {
        CString arrOctets[4] = {"untouched", "untouched", "untouched", "untouched"};
        EXPECT_EQ(split(c.pszText, arrOctets[0], arrOctets[1], arrOctets[2], arrOctets[3]), c.nStatus)
            << "\"" << c.pszText << "\"";
        for (int i = 0; i < 4; ++i) {
            const char* pszExpected = c.arrOctets[i] ? c.arrOctets[i] : "untouched";
            EXPECT_EQ(arrOctets[i], pszExpected) << "\"" << c.pszText << "\" octet " << i;
        }
    }
}

TEST(SplitDottedQuadTest, Table)
{
    const SSplitCase cases[] = {
        {"", 3, {nullptr, nullptr, nullptr, nullptr}},
        {"1", 3, {nullptr, nullptr, nullptr, nullptr}},
        {"1.2", 5, {"1", nullptr, nullptr, nullptr}},
        {"1.2.3", 7, {"1", "2", nullptr, nullptr}},
        {".2.3.4", 4, {"", nullptr, nullptr, nullptr}},
        {"1.2.3.", 9, {"1", "2", "3", ""}},
        {"1.-2.3.4", 6, {"1", "-2", nullptr, nullptr}},
        {"256.1.1.1", 4, {"256", nullptr, nullptr, nullptr}},
        {"1.2.300.4", 8, {"1", "2", "300", nullptr}},
        {"1.2.3. \t", 9, {"1", "2", "3", ""}},
        {" 1 . 2\t.\r3 .\n4 ", 0, {"1", "2", "3", "4"}},
        {"a.b.c.d", 0, {"a", "b", "c", "d"}},
        {"1.2.3.4.5", 0, {"1", "2", "3", "4.5"}},
        {"7x.+7.010.0x1", 0, {"7x", "+7", "010", "0x1"}},
        {"255.255.255.255", 0, {"255", "255", "255", "255"}},
        {"1.2.3.99999999999", 9, {"1", "2", "3", "99999999999"}},
    };
    CheckSplitCases(cases, SplitDottedQuad);
}

// The reading that the classic parser, the octet writes and the ping share:
// anything one of them would read differently is refused whole, and the
// octets are left alone.
TEST(SplitDecimalDottedQuadTest, Table)
{
    const SSplitCase cases[] = {
        {"1.2.3.4", 0, {"1", "2", "3", "4"}},
        {"0.0.0.0", 0, {"0", "0", "0", "0"}},
        {"255.255.255.255", 0, {"255", "255", "255", "255"}},
        {"192.168.100.200", 0, {"192", "168", "100", "200"}},
        {" 10 .\t0. 0\r.5 ", 0, {"10", "0", "0", "5"}},  // blanks around a part are trimmed
        {"127.0.0.9 ", 0, {"127", "0", "0", "9"}},
        {"0x0A.0.0.5", 10049, {nullptr, nullptr, nullptr, nullptr}},    // hexadecimal
        {"0x7f.0.0.9", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.0.010", 10049, {nullptr, nullptr, nullptr, nullptr}},    // octal to the classic parser
        {"010.1.1.1", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.0.00", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"255.255.255.000", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"+10.0.0.5", 10049, {nullptr, nullptr, nullptr, nullptr}},     // sign
        {"10.0.-0.5", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.0.256", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.0.1000", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.0.99999999999", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"10.0.5", 10049, {nullptr, nullptr, nullptr, nullptr}},        // three parts
        {"10.5", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"167772165", 10049, {nullptr, nullptr, nullptr, nullptr}},     // one part
        {"1.2.3.4.5", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"1.2.3.", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {".1.2.3", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"1..2.3", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"1.2.3.4x", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"1.2.3.4 x", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"1.2.3 4.5", 10049, {nullptr, nullptr, nullptr, nullptr}},     // blank inside a part
        {"a.b.c.d", 10049, {nullptr, nullptr, nullptr, nullptr}},
        {"", 10049, {nullptr, nullptr, nullptr, nullptr}},
    };
    CheckSplitCases(cases, SplitDecimalDottedQuad);
}

TEST(JoinDottedQuadTest, RebuildsTheAddressText)
{
    EXPECT_EQ(JoinDottedQuad("10", "0", "0", "5"), "10.0.0.5");
    EXPECT_EQ(JoinDottedQuad("255", "255", "255", "0"), "255.255.255.0");
}

TEST(CheckNetmaskTest, AcceptsEveryContiguousMask)
{
    for (int nOnes = 0; nOnes <= 32; ++nOnes) {
        unsigned int nMask = nOnes == 0 ? 0u : 0xFFFFFFFFu << (32 - nOnes);
        CString strMask = InetNtoa(nMask);
        EXPECT_EQ(CheckNetmask(strMask), 0) << strMask.GetString();
    }
}

TEST(CheckNetmaskTest, RefusesMasksWithAHole)
{
    // A contiguous mask with its lowest bit set, or its highest bit cleared,
    // has a hole as long as it keeps a one-bit and a zero-bit apart.
    for (int nOnes = 2; nOnes <= 30; ++nOnes) {
        unsigned int nMask = 0xFFFFFFFFu << (32 - nOnes);
        unsigned int arrBroken[] = {nMask | 1u, nMask & ~(1u << 31)};
        for (unsigned int nBroken : arrBroken) {
            CString strMask = InetNtoa(nBroken);
            EXPECT_EQ(CheckNetmask(strMask), 1) << strMask.GetString();
        }
    }
}

TEST(CheckNetmaskTest, Table)
{
    const struct {
        const char* pszMask;
        int nStatus;
    } cases[] = {
        {"255.255.255.0", 0},
        {"255.255.255.255", 0},
        {"0.0.0.0", 0},
        {"255.255.255.0.1", 0},  // the fourth dot stays in octet 3, read as 0
        {" 255 .255.255. 0", 0},
        {"255.255.0.255", 1},
        {"255.255.255.1", 1},
        {"0.255.255.255", 1},
        {"255.255.255", 10049},
        {"255.255.255.256", 10049},
        {"", 10049},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckNetmask(c.pszMask), c.nStatus) << "\"" << c.pszMask << "\"";
}

// Look-ups are replaced so the tests never depend on a name service.
int FakeLookUp(const CString& strName, CString& strAddress)
{
    if (strName == "failing.host")
        return 11001;
    if (strName == "empty.host")
        return 0;
    if (strName == "255.255.255.255")
        strAddress = "255.255.255.255";
    else if (strName == "odd.host")
        strAddress = "10.0";
    else
        strAddress = "10.0.0.1";
    return 0;
}

class ResolveAndSplitIpv4Test : public testing::Test {
protected:
    void SetUp() override { SetHostLookUpHook(FakeLookUp); }
    void TearDown() override { SetHostLookUpHook(nullptr); }
};

TEST_F(ResolveAndSplitIpv4Test, Table)
{
    const SSplitCase cases[] = {
        {"192.168.1.10", 0, {"192", "168", "1", "10"}},
        {"010.1.1.1", 0, {"010", "1", "1", "1"}},
        {"failing.host", 1, {nullptr, nullptr, nullptr, nullptr}},
        {"empty.host", 2, {nullptr, nullptr, nullptr, nullptr}},
        {"odd.host", 2, {nullptr, nullptr, nullptr, nullptr}},
        {"255.255.255.255", 2, {nullptr, nullptr, nullptr, nullptr}},
        // A resolvable name is split as typed.
        {"a.b.c.d", 0, {"a", "b", "c", "d"}},
        {"gateway", 3, {nullptr, nullptr, nullptr, nullptr}},
        {"my.gate", 5, {"my", nullptr, nullptr, nullptr}},
    };
    CheckSplitCases(cases, ResolveAndSplitIpv4);
}

TEST(ResolveAndSplitIpv4SystemTest, LooksUpLocalNamesWithTheSystem)
{
    // The look-up needs the socket layer started, as the program does first.
    ASSERT_EQ(StartSocketLayer(), 0);
    CString arrOctets[4];
    // The names above go through a look-up the test controls; this one asks
    // the system, which knows "localhost" only where it is configured (a
    // minimal system without /etc/hosts does not).
    CString strFound;
    if (LookUpHostIpv4("localhost", strFound) != 0 || strFound.IsEmpty())
        GTEST_SKIP() << "the system does not resolve \"localhost\" here";
    // localhost resolves, so the re-test passes and the name itself is split.
    EXPECT_EQ(ResolveAndSplitIpv4("localhost", arrOctets[0], arrOctets[1], arrOctets[2], arrOctets[3]), 3);
    // The all-ones text resolves to itself, which the re-test refuses.
    EXPECT_EQ(ResolveAndSplitIpv4("255.255.255.255", arrOctets[0], arrOctets[1], arrOctets[2], arrOctets[3]), 2);
    StopSocketLayer();
}

TEST(CheckSameSubnetTest, Table)
{
    const struct {
        const char* pszAddress;
        const char* pszGateway;
        const char* pszMask;
        int nStatus;
    } cases[] = {
        {"192.168.1.10", "192.168.1.1", "255.255.255.0", 0},
        {"192.168.1.10", "192.168.2.1", "255.255.255.0", 1},
        {"192.168.1.10", "192.168.1.1", "255.255.255.255", 10049},
        {"192.168.1.10", "10.9.8.7", "0.0.0.0", 0},
        {"10.1.2.3", "10.200.0.1", "255.0.0.0", 0},
        {"10.1.2.3", "11.1.2.3", "255.0.0.0", 1},
        {"192.168.1.10", "192.168.1.200", "255.255.255.128", 1},
        {"192.168.1.10", "192.168.1.100", "255.255.255.128", 0},
        {"192.168.1", "192.168.1.1", "255.255.255.0", 10049},
        {"192.168.1.10", "gateway", "255.255.255.0", 10049},
        {"192.168.1.10", "192.168.1.1", "255.255.255", 10049},
        {"192.168.1.10", "255.255.255.255", "255.255.255.0", 10049},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckSameSubnet(c.pszAddress, c.pszGateway, c.pszMask), c.nStatus)
            << c.pszAddress << " " << c.pszGateway << " " << c.pszMask;
}

TEST(SocketLayerTest, StartAndCleanUpSucceed)
{
    EXPECT_EQ(StartupSockets(), 0);
    EXPECT_EQ(CleanupSockets(), 0);
}

TEST(SocketAddressTest, InetAddrAndInetNtoaRoundTrip)
{
    const struct {
        const char* pszText;
        unsigned int nAddress;
    } cases[] = {
        {"1.2.3.4", 0x01020304u},
        {"0.0.0.0", 0u},
        {"010.0x10.0.1", 0x08100001u},
        {"1.2.3000", 0x01020BB8u},
        {"16909060", 0x01020304u},
        {"255.255.255.255", kInaddrNone},
        {"1.2.3.4.5", kInaddrNone},
        {"", kInaddrNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InetAddr(c.pszText), c.nAddress) << c.pszText;
    EXPECT_EQ(InetNtoa(0xC0A8010Au), "192.168.1.10");
    EXPECT_EQ(InetNtoa(0u), "0.0.0.0");
}

}  // namespace
