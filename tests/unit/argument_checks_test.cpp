/*
 * Unit tests for the command-line argument parsers and the integer reader they rely on. Each
 * parser case gives a text, the value the parser must return and the exact text it must print,
 * captured through CaptureOutput. A refusal returns 0 and prints one line ending in a newline,
 * while an acceptance prints nothing. The IP configuration tests also check that the parser
 * appends to the caller's list only when every part is accepted.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tool/checks/argument_checks.h"
#include "tool/checks/atoi_rules.h"
#include "unit/printer_test_support.h"

namespace {

// A parser call: the text, what it must give and the exact output.
struct SParseCase {
    const char* pszText;
    int nExpected;
    // Compared exactly, trailing newline included; an empty string means the parser must print
    // nothing.
    const char* pszOutput;
};

// Runs the parser inside CaptureOutput so that its return value and its printed message are both
// checked for each row. Failure messages name the parser and the quoted text, so a failing row can
// be found in the table.
template <typename F>
void CheckParseCases(const char* pszParser, const SParseCase* pCases, size_t nCount, F parse)
{
    for (size_t i = 0; i < nCount; ++i) {
        const SParseCase& c = pCases[i];
        int nResult = 0;
        std::string strOutput = CaptureOutput([&] { nResult = parse(CString(c.pszText)); });
        EXPECT_EQ(nResult, c.nExpected) << pszParser << " \"" << c.pszText << "\"";
        EXPECT_EQ(strOutput, c.pszOutput) << pszParser << " \"" << c.pszText << "\"";
    }
}

// AtoiText skips leading whitespace, takes at most one sign and then decimal digits up to the
// first non-digit. Leading zeros are plain decimal ("010" gives 10), "0x1A" stops at the x and
// gives 0, and values beyond int clamp to INT_MAX or INT_MIN rather than wrapping.
TEST(AtoiTextTest, FollowsTheClassicRulesAndSaturates)
{
    const struct {
        const char* pszText;
        int nValue;
    } cases[] = {
        {"42", 42},
        {" \t\n\v\f\r42", 42},
        {"+7", 7},
        {"-13", -13},
        {"3rd", 3},
        {"7x9", 7},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"010", 10},
        {"0x1A", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtoiText(c.pszText), c.nValue) << "\"" << c.pszText << "\"";
}

// The "COM" prefix must start the text, in any letter case; without it the parser prints a
// message. The rest is read like AtoiText, so "COM 12" gives 12 and "COM3X" gives 3, while "COM",
// "COM0" and "COM-1" return 0 without printing anything.
TEST(ArgumentChecksTest, ParseComPort)
{
    const SParseCase cases[] = {
        {"COM3", 3, ""},
        {"com3", 3, ""},
        {"Com03", 3, ""},
        {"COM 12", 12, ""},
        {"COM3X", 3, ""},
        {"COM96", 96, ""},
        {"COM", 0, ""},
        {"COM0", 0, ""},
        {"COMX", 0, ""},
        {"COM-1", 0, ""},
        {"LPT1", 0, "Invalid COM port\n"},
        {"CO", 0, "Invalid COM port\n"},
        {"", 0, "Invalid COM port\n"},
        {" COM3", 0, "Invalid COM port\n"},
    };
    CheckParseCases("ParseComPort", cases, std::size(cases), [](const CString& s) { return ParseComPort(s); });
}

// Only the rates in the first five rows are accepted, so 57600 and 4800 are refused. The number is
// read like AtoiText, so leading blanks and trailing letters pass.
TEST(ArgumentChecksTest, ParseBaudRate)
{
    const SParseCase cases[] = {
        {"9600", 9600, ""},
        {"19200", 19200, ""},
        {"38400", 38400, ""},
        {"56000", 56000, ""},
        {"115200", 115200, ""},
        {"9600baud", 9600, ""},
        {" 19200", 19200, ""},
        {"57600", 0, "Invalid BAUD rate\n"},
        {"4800", 0, "Invalid BAUD rate\n"},
        {"0", 0, "Invalid BAUD rate\n"},
        {"", 0, "Invalid BAUD rate\n"},
        {"fast", 0, "Invalid BAUD rate\n"},
    };
    CheckParseCases("ParseBaudRate", cases, std::size(cases), [](const CString& s) { return ParseBaudRate(s); });
}

// The second argument is the highest input number allowed; with 8, both 0 and 9 are refused with
// the same message, and "3rd" gives 3.
TEST(ArgumentChecksTest, ParseInputNumberUpToTheMaximum)
{
    const SParseCase cases[] = {
        {"1", 1, ""},
        {"8", 8, ""},
        {"3rd", 3, ""},
        {"0", 0, "Invalid input\n"},
        {"9", 0, "Invalid input\n"},
        {"-1", 0, "Invalid input\n"},
        {"abc", 0, "Invalid input\n"},
        {"", 0, "Invalid input\n"},
    };
    CheckParseCases("ParseInputNumber", cases, std::size(cases),
                    [](const CString& s) { return ParseInputNumber(s, 8); });
}

// With a maximum of 0, no number can lie in the range 1 to 0, so even "1" is refused.
TEST(ArgumentChecksTest, ParseInputNumberWithNoInputsRefusesEverything)
{
    std::string strOutput = CaptureOutput([] { EXPECT_EQ(ParseInputNumber("1", 0), 0); });
    EXPECT_EQ(strOutput, "Invalid input\n");
}

// Letter case is ignored ("nc", "10v"), but the text must match in full: no blanks are trimmed,
// and "N0" with a zero digit is refused. The returned codes are the values in this table.
TEST(ArgumentChecksTest, ParseInputType)
{
    const SParseCase cases[] = {
        {"NO", 12, ""},
        {"NC", 1, ""},
        {"nc", 1, ""},
        {"10C", 259, ""},
        {"10f", 260, ""},
        {"5v", 267, ""},
        {"10V", 275, ""},
        {"10v", 275, ""},
        {"N0", 0, "Invalid input type - range\n"},
        {" NO", 0, "Invalid input type - range\n"},
        {"NO ", 0, "Invalid input type - range\n"},
        {"0-10V", 0, "Invalid input type - range\n"},
        {"", 0, "Invalid input type - range\n"},
    };
    CheckParseCases("ParseInputType", cases, std::size(cases), [](const CString& s) { return ParseInputType(s); });
}

TEST(ArgumentChecksTest, CheckIpArgument)
{
    const SParseCase cases[] = {
        {"1.2.3.4", 1, ""},
        {"192.168.1.10", 1, ""},
        {"0.0.0.0", 1, ""},
        {"1.2.3", 0, "Invalid IP Address\n"},
        {"255.255.255.255", 0, "Invalid IP Address\n"},
        {"1.2.3000", 0, "Invalid IP Address\n"},
        {"module.local", 0, "Invalid IP Address\n"},
        {"", 0, "Invalid IP Address\n"},
    };
    CheckParseCases("CheckIpArgument", cases, std::size(cases),
                    [](const CString& s) { return int(CheckIpArgument(s)); });
}

struct SIpConfigurationCase {
    const char* pszAddress;
    const char* pszMask;
    const char* pszGateway;
    const char* pszOutput;       // empty when accepted
    const char* arrOctets[12];   // when accepted
};

// The list is seeded with one entry so the tests can tell appending from replacing.
class ParseIpConfigurationTest : public testing::Test {
protected:
    // The list starts with one text of the caller's, which must survive.
    CStringArray m_arrOctets = MakeList({"earlier"});

    // Returns the parser's result and writes its printed text into strOutput.
    bool Parse(const SIpConfigurationCase& c, std::string& strOutput)
    {
        bool bResult = false;
        strOutput = CaptureOutput([&] { bResult = ParseIpConfiguration(c.pszAddress, c.pszMask, c.pszGateway, m_arrOctets); });
        return bResult;
    }
};

// An accepted call appends the address, mask and gateway as four octets each: 1 seeded entry + 12
// = 13.
TEST_F(ParseIpConfigurationTest, AcceptedConfigurationsAppendTwelveOctets)
{
    const SIpConfigurationCase cases[] = {
        {"192.168.1.10", "255.255.255.0", "192.168.1.1", "",
         {"192", "168", "1", "10", "255", "255", "255", "0", "192", "168", "1", "1"}},
        {"192.168.1.10", "255.255.255.0", "0.0.0.0", "",
         {"192", "168", "1", "10", "255", "255", "255", "0", "0", "0", "0", "0"}},
        {"10.1.2.3", "0.0.0.0", "0.0.0.0", "", {"10", "1", "2", "3", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"10.1.2.3", "255.0.0.0", "10.200.0.1", "",
         {"10", "1", "2", "3", "255", "0", "0", "0", "10", "200", "0", "1"}},
        // Blanks the address parser lets end a text are trimmed off the octet.
        {"10.1.2.3 ", "255.0.0.0 ", "10.200.0.1 ", "",
         {"10", "1", "2", "3", "255", "0", "0", "0", "10", "200", "0", "1"}},
    };
    for (const SIpConfigurationCase& c : cases) {
        // Reset before each row, because every accepted row appends twelve more entries.
        m_arrOctets = MakeList({"earlier"});
        std::string strOutput;
        ASSERT_TRUE(Parse(c, strOutput)) << c.pszAddress << " " << c.pszMask << " " << c.pszGateway;
        EXPECT_EQ(strOutput, "");
        ASSERT_EQ(m_arrOctets.GetSize(), 13);
        EXPECT_EQ(m_arrOctets.GetAt(0), "earlier");
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(m_arrOctets.GetAt(i + 1), c.arrOctets[i]) << c.pszAddress << " octet " << i;
    }
}

// Faults are checked in the order address, mask, gateway, and only the first one prints. Hex,
// leading zeros, non-contiguous masks, a gateway outside the address's subnet and trailing text
// are all refused.
TEST_F(ParseIpConfigurationTest, RefusedConfigurationsPrintOneMessageAndLeaveTheListAlone)
{
    const SIpConfigurationCase cases[] = {
        {"192.168.1", "255.255.255.0", "192.168.1.1", "Invalid IP Address\n", {}},
        {"255.255.255.255", "255.255.255.0", "0.0.0.0", "Invalid IP Address\n", {}},
        {"192.168.1.10", "255.255.0.255", "192.168.1.1", "Invalid subnet mask\n", {}},
        {"192.168.1.10", "255.255.255", "192.168.1.1", "Invalid subnet mask\n", {}},
        {"192.168.1.10", "255.255.255.1", "0.0.0.0", "Invalid subnet mask\n", {}},
        // A contiguous mask that the address parser cannot tell from a refusal.
        {"192.168.1.10", "255.255.255.255", "0.0.0.0", "Invalid subnet mask\n", {}},
        {"192.168.1.10", "255.255.255.0", "192.168.2.1", "Invalid Gateway for IP-Netmask combination\n", {}},
        {"192.168.1.10", "255.255.255.0", "gateway", "Invalid Gateway for IP-Netmask combination\n", {}},
        {"192.168.1.10", "255.255.255.0", "0.0.0.0 ", "Invalid Gateway for IP-Netmask combination\n", {}},
        {"192.168.1.10", "255.255.255.0", "", "Invalid Gateway for IP-Netmask combination\n", {}},
        // Forms the address parser reads otherwise than the octet writes do.
        {"0x0A.0.0.5", "255.0.0.0", "0.0.0.0", "Invalid IP Address\n", {}},
        {"10.0.0.010", "255.0.0.0", "0.0.0.0", "Invalid IP Address\n", {}},
        {"010.1.1.1", "255.255.255.0", "0.0.0.0", "Invalid IP Address\n", {}},
        {"10.1.2.3 x", "255.0.0.0", "0.0.0.0", "Invalid IP Address\n", {}},
        {"10.1.2.3", "0xff.0.0.0", "0.0.0.0", "Invalid subnet mask\n", {}},
        {"10.1.2.3", "255.255.255.000", "0.0.0.0", "Invalid subnet mask\n", {}},
        {"10.1.2.3", "255.0.0.0", "10.0.0.01", "Invalid Gateway for IP-Netmask combination\n", {}},
        {"10.1.2.3", "255.0.0.0", "0xa.0.0.1", "Invalid Gateway for IP-Netmask combination\n", {}},
        {"10.1.2.3", "255.0.0.0", "012.0.0.1", "Invalid Gateway for IP-Netmask combination\n", {}},
        // Only the first fault is reported.
        {"bad", "255.255.0.255", "bad", "Invalid IP Address\n", {}},
        {"0x0A.0.0.5", "0xff.0.0.0", "0xa.0.0.1", "Invalid IP Address\n", {}},
    };
    // The list is not reset between rows here, so a row that wrongly appended would stop the test
    // at the size check.
    for (const SIpConfigurationCase& c : cases) {
        std::string strOutput;
        EXPECT_FALSE(Parse(c, strOutput)) << c.pszAddress << " " << c.pszMask << " " << c.pszGateway;
        EXPECT_EQ(strOutput, c.pszOutput) << c.pszAddress << " " << c.pszMask << " " << c.pszGateway;
        ASSERT_EQ(m_arrOctets.GetSize(), 1);
        EXPECT_EQ(m_arrOctets.GetAt(0), "earlier");
    }
}

}  // namespace
