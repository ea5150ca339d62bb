// The disclaimer box and the ICMP helper functions where no desktop and no
// network beyond loopback are at hand (the tests' Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/icmp_echo.h"
#include "platform/socket_errors.h"

namespace {

// Wine marks itself with this export of ntdll; without a display its message
// box cannot be shown and returns at once.
bool IsWineWithoutDisplay()
{
    const HMODULE hNtdll = ::GetModuleHandleA("ntdll.dll");
    const bool bWine = hNtdll && ::GetProcAddress(hNtdll, "wine_get_version");
    const char* pszDisplay = std::getenv("DISPLAY");
    return bWine && (pszDisplay == nullptr || *pszDisplay == '\0');
}

TEST(DisclaimerBoxTest, ReturnsWithoutADesktopAndWritesToNoStream)
{
    if (!IsWineWithoutDisplay())
        GTEST_SKIP() << "a desktop would show the box and wait for the user";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    ShowDisclaimerBox("Caption", "Text");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 10);
}

TEST(IcmpEchoTest, LoopbackAnswersAndBadHandleFails)
{
    const IcmpHandle hIcmp = OpenIcmpHandle();
    if (hIcmp == kInvalidIcmpHandle)
        GTEST_SKIP() << "the system gives this user no ICMP handle";
    std::uint32_t nAddress = 0;
    ASSERT_TRUE(ConvertIpv4Text("127.0.0.1", nAddress));
    const unsigned char data[1] = {0};
    int nStatus = -1;
    EXPECT_EQ(SendIcmpEchoRequest(hIcmp, nAddress, data, 1, 2000, nStatus), 1);
    EXPECT_EQ(nStatus, kIpSuccess);
    CloseIcmpHandle(hIcmp);

    // A failed call never reads as success.
    EXPECT_EQ(SendIcmpEchoRequest(kInvalidIcmpHandle, nAddress, data, 1, 2000, nStatus), 0);
    EXPECT_NE(nStatus, kIpSuccess);
}

}  // namespace
