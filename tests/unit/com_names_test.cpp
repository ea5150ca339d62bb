// The one rule between COM numbers and Linux serial devices, both ways.
#include <gtest/gtest.h>

#include "platform/posix/com_names.h"

namespace {

struct ComCase {
    int nCom;
    const char* pszDevice;
};

// COM 1–32 maps to ttyS0–31, COM 33–64 to ttyUSB0–31, and COM 65–96 to ttyACM0–31. For example,
// COM 34 gives ttyUSB1.
TEST(ComNames, NumbersAndDevicesBothWays)
{
    const ComCase cases[] = {
        {1, "/dev/ttyS0"},    {32, "/dev/ttyS31"},   {33, "/dev/ttyUSB0"}, {34, "/dev/ttyUSB1"},
        {64, "/dev/ttyUSB31"}, {65, "/dev/ttyACM0"}, {96, "/dev/ttyACM31"},
    };
    for (const ComCase& c : cases) {
        EXPECT_EQ(ComNumberToDevice(c.nCom), c.pszDevice);
        EXPECT_EQ(DeviceToComNumber(c.pszDevice), c.nCom);
        // Mid(5) drops "/dev/", so a bare device name maps to the same number.
        EXPECT_EQ(DeviceToComNumber(CString(c.pszDevice).Mid(5)), c.nCom);
    }
}

TEST(ComNames, NumbersWithoutADevice)
{
    // Only 1 to 96 have a device; anything else gives an empty name.
    for (int n : {0, -1, 97, 1000})
        EXPECT_TRUE(ComNumberToDevice(n).IsEmpty()) << n;
}

TEST(ComNames, DevicesWithoutANumber)
{
    // Rejected are indexes past 31, leading zeros, signs, trailing characters, other device
    // families and other directories.
    for (const char* psz : {"/dev/ttyS32", "/dev/ttyUSB32", "ttyACM99", "/dev/ttyS", "/dev/ttyS01", "/dev/ttyS-1",
                            "/dev/ttyAMA0", "/dev/pts/3", "/dev/tty", "", "/dev/ttyUSB0x", "/tmp/ttyS0"})
        EXPECT_EQ(DeviceToComNumber(psz), 0) << psz;
}

TEST(ComNames, PortPathsToDevices)
{
    // Both the "\\\\.\\COMn" form and the bare "COMn" form are accepted, in any case. A path
    // already naming a device, as /dev/pts/4, comes back unchanged.
    EXPECT_EQ(ComPortPathToDevice("\\\\.\\COM3"), "/dev/ttyS2");
    EXPECT_EQ(ComPortPathToDevice("\\\\.\\COM33"), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortPathToDevice("COM65"), "/dev/ttyACM0");
    EXPECT_EQ(ComPortPathToDevice("com2"), "/dev/ttyS1");
    EXPECT_EQ(ComPortPathToDevice("/dev/pts/4"), "/dev/pts/4");
    for (const char* psz : {"\\\\.\\COM0", "\\\\.\\COM97", "\\\\.\\COM", "\\\\.\\COM-1", "\\\\.\\COM03", "COM3x",
                            "LPT1", "", "\\\\.\\"})
        EXPECT_TRUE(ComPortPathToDevice(psz).IsEmpty()) << psz;
}

}  // namespace
