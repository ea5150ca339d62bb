// CRC-16/MODBUS of the serial master against published check values.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "modbus/rtu_master.h"

namespace {

struct CrcCase {
    std::vector<BYTE> body;  // the frame without its two CRC bytes
    WORD wExpected;
};

TEST(CalcCrc16, KnownVectors)
{
    const CrcCase cases[] = {
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},  // the standard check value
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x0A84},           // on the wire: 84 0A
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A}, 0xCDC5},           // on the wire: C5 CD
        {{0xFF, 0x03, 0x00, 0x07, 0x00, 0x01}, 0x1520},
        {{0xFF, 0x06, 0x00, 0x0C, 0x00, 0x06}, 0x15DC},
        {{0x00}, 0x40BF},
    };
    for (const CrcCase& c : cases) {
        std::vector<BYTE> frame = c.body;
        frame.push_back(0xAA);  // the CRC bytes themselves are not covered
        frame.push_back(0x55);
        EXPECT_EQ(CRtuMaster::CalcCrc16(0xFFFF, frame.data(), static_cast<int>(frame.size())), c.wExpected);
    }
}

TEST(CalcCrc16, LengthOfTwoOrLessGivesTheStartValue)
{
    const BYTE frame[] = {0x12, 0x34, 0x56};
    for (int nLength : {-5, 0, 1, 2})
        EXPECT_EQ(CRtuMaster::CalcCrc16(0xFFFF, frame, nLength), 0xFFFF) << nLength;
    EXPECT_EQ(CRtuMaster::CalcCrc16(0x1234, frame, 2), 0x1234);
}

TEST(CalcCrc16, FrameWithItsOwnCrcChecksOut)
{
    // A frame followed by its CRC, low byte first, gives a remainder of 0.
    BYTE frame[10] = {0xFF, 0x03, 0x02, 0x00, 0x4A, 0, 0, 0, 0, 0};
    const WORD wCrc = CRtuMaster::CalcCrc16(0xFFFF, frame, 7);
    frame[5] = static_cast<BYTE>(wCrc & 0xFF);
    frame[6] = static_cast<BYTE>(wCrc >> 8);
    EXPECT_EQ(CRtuMaster::CalcCrc16(0xFFFF, frame, 9), 0);
}

}  // namespace
