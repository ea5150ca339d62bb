// What a device line shows for a discovery reply.
#include <gtest/gtest.h>

#include <string>

#include "net/discovery.h"

namespace {

// A reply as the modules send it: 14 header bytes, the Modbus address at
// offset 14, then the model text.
std::string MakeReply(const std::string& strModel, unsigned char nAddress)
{
    // The bytes are 0x65 and 13 zero bytes as the header, then the address byte at offset 14, then
    // the model text.
    return std::string("\x65", 1) + std::string(13, '\0') + std::string(1, static_cast<char>(nAddress)) + strModel;
}

std::string Describe(const std::string& strReply)
{
    // The explicit length lets the zero bytes inside a reply reach the decoder.
    return DescribeDiscoveryReply(reinterpret_cast<const unsigned char*>(strReply.data()),
                                  static_cast<int>(strReply.size()))
        .GetString();
}

struct ReplyCase {
    const char* pszName;
    std::string strReply;
    std::string strLine;
};

TEST(DiscoveryReplyTest, LabelAndAddressFollowTheModelTable)
{
    // The match ignores case and drops control bytes, and the table's row order decides the
    // winner. DX72R5 is checked before DX72R. A 14-byte reply prints no address, while a 15th byte
    // of 0x2a prints 42. An unknown model prints no address at all.
    const ReplyCase cases[] = {
        {"DX71E by name", MakeReply("VOREX DX71E", 1), "\tDX71E\t Modbus 1"},
        {"DX71E by code, lower case", MakeReply("xx gq_22ai yy", 7), "\tDX71E\t Modbus 7"},
        {"DX72E by code", MakeReply("GQ_8AO6DO", 12), "\tDX72E\t Modbus 12"},
        {"DX72E by name, mixed case", MakeReply("Vorex Dx72e", 254), "\tDX72E\t Modbus 254"},
        {"DX72R5 before DX72R", MakeReply("vorex dx72r5", 5), "\tDX72R5\t Modbus 5"},
        {"DX72R", MakeReply("VOREX DX72R", 2), "\tDX72R\t Modbus 2"},
        {"rename module", MakeReply("GQ-TB", 0), "\tDX72R Rename Module\t Modbus 0"},
        {"unnamed module", MakeReply("BrixoPanel", 255), "\tDX72 Unnamed R-Module\t Modbus 255"},
        {"two texts: the earlier row wins", MakeReply("VOREX DX72E GQ_22AI", 3), "\tDX71E\t Modbus 3"},
        {"controls inside the text vanish", MakeReply(std::string("VOR\0EX\x07 DX\x7f" "72\xffR", 15), 9),
         "\tDX72R\t Modbus 9"},
        {"14 bytes: no address", "VOREX DX72R" + std::string(3, '\0'), "\tDX72R\t Modbus "},
        {"15 bytes: address byte", "VOREX DX72E" + std::string(3, '\0') + "\x2a", "\tDX72E\t Modbus 42"},
        {"unknown model", MakeReply("SOMETHING", 4), "\tUnknown Module"},
        {"empty", "", "\tUnknown Module"},
        {"a text split by a blank is no match", MakeReply("VOREX DX7 2R", 4), "\tUnknown Module"},
    };
    for (const ReplyCase& c : cases)
        EXPECT_EQ(Describe(c.strReply), c.strLine) << c.pszName;
}

}  // namespace
