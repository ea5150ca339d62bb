// The ping after an address change, with the echo facility, the clock and
// the sleep replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

#include "fakes/time_zone.h"
#include "net/ping.h"
#include "platform/clock.h"
#include "platform/icmp_echo.h"

namespace {

constexpr IcmpHandle kFakeHandle = 42;

// What the fake facility answers to one request: the return value of the
// send and the status it reports.
struct FakeAnswer {
    int nReplies;
    int nStatus;
};

struct FakeEcho {
    bool bOpenFails = false;
    std::vector<FakeAnswer> arrAnswers;
    std::size_t nNextAnswer = 0;
    int nOpened = 0;
    int nClosed = 0;
    int nSent = 0;
    std::uint32_t nLastAddress = 0;
    std::vector<unsigned char> arrLastData;
    int nLastTimeout = 0;
};

FakeEcho g_fake;
std::vector<int> g_arrSleeps;

IcmpHandle FakeOpen()
{
    ++g_fake.nOpened;
    return g_fake.bOpenFails ? kInvalidIcmpHandle : kFakeHandle;
}

void FakeClose(IcmpHandle hIcmp)
{
    EXPECT_EQ(hIcmp, kFakeHandle);
    ++g_fake.nClosed;
}

int FakeSend(IcmpHandle hIcmp, std::uint32_t nAddress, const void* pData, int nDataSize, int nTimeoutMs,
             int& nStatus)
{
    EXPECT_EQ(hIcmp, kFakeHandle);
    ++g_fake.nSent;
    g_fake.nLastAddress = nAddress;
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    g_fake.arrLastData.assign(p, p + nDataSize);
    g_fake.nLastTimeout = nTimeoutMs;
    FakeAnswer answer = g_fake.arrAnswers.at(g_fake.nNextAnswer++ % g_fake.arrAnswers.size());
    nStatus = answer.nStatus;
    return answer.nReplies;
}

const IcmpEchoHooks kFakeHooks = {FakeOpen, FakeClose, FakeSend};

std::int64_t FixedClock()
{
    return 1646557507;  // 2022-03-06 09:05:07 UTC
}

void RecordSleep(int nMilliseconds)
{
    g_arrSleeps.push_back(nMilliseconds);
}

class PingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fake = FakeEcho();
        g_arrSleeps.clear();
        SetIcmpEchoHooks(&kFakeHooks);
        SetPingClockHook(FixedClock);
        SetSleepHook(RecordSleep);
    }
    void TearDown() override
    {
        SetIcmpEchoHooks(nullptr);
        SetPingClockHook(nullptr);
        SetSleepHook(nullptr);
    }

private:
    CUtcTimeZone m_zone;
};

struct EchoCase {
    const char* pszName;
    FakeAnswer answer;
    int nExpected;
};

const EchoCase kEchoCases[] = {
    {"echo reply", {1, 0}, 0},
    {"host unreachable", {1, 11003}, -4},
    {"network unreachable", {1, 11002}, -5},
    {"timed-out status", {1, 11010}, -6},
    {"ttl expired counts as answered", {1, 11013}, 0},
    {"port unreachable counts as answered", {1, 11005}, 0},
    {"no reply within the time-out", {0, 11010}, 11010},
    {"request could not be sent", {0, 11050}, 11050},
};

TEST_F(PingTest, SendIcmpEchoMapsEachOutcomeAndClosesTheHandle)
{
    for (const EchoCase& c : kEchoCases) {
        g_fake = FakeEcho();
        g_fake.arrAnswers = {c.answer};
        EXPECT_EQ(SendIcmpEcho("10.1.2.3"), c.nExpected) << c.pszName;
        EXPECT_EQ(g_fake.nSent, 1) << c.pszName;
        EXPECT_EQ(g_fake.nOpened, 1) << c.pszName;
        EXPECT_EQ(g_fake.nClosed, 1) << c.pszName;
    }
}

TEST_F(PingTest, SendIcmpEchoSendsOneZeroByteWithTwoSecondTimeOut)
{
    g_fake.arrAnswers = {{1, 0}};
    SendIcmpEcho("10.1.2.3");
    const unsigned char expected[4] = {10, 1, 2, 3};
    EXPECT_EQ(std::memcmp(&g_fake.nLastAddress, expected, 4), 0);
    EXPECT_EQ(g_fake.arrLastData, std::vector<unsigned char>{0});
    EXPECT_EQ(g_fake.nLastTimeout, 2000);
}

TEST_F(PingTest, SendIcmpEchoRefusesNonAddressTextsBeforeLookingAtTheHandle)
{
    for (const char* pszText : {"1.2.3", "module", "", "1.2.3.4 ", "256.1.1.1"}) {
        for (bool bOpenFails : {false, true}) {
            g_fake = FakeEcho();
            g_fake.bOpenFails = bOpenFails;
            EXPECT_EQ(SendIcmpEcho(pszText), -1) << pszText;
            EXPECT_EQ(g_fake.nSent, 0);
            EXPECT_EQ(g_fake.nClosed, bOpenFails ? 0 : 1);
        }
    }
}

TEST_F(PingTest, SendIcmpEchoWithoutHandleGivesMinusTwo)
{
    g_fake.bOpenFails = true;
    EXPECT_EQ(SendIcmpEcho("10.1.2.3"), -2);
    EXPECT_EQ(g_fake.nSent, 0);
    EXPECT_EQ(g_fake.nClosed, 0);
}

struct PingCase {
    const char* pszName;
    const char* pszAddress;
    bool bOpenFails;
    std::vector<FakeAnswer> arrAnswers;
    std::vector<const char*> arrTexts;
    int nExpected;
};

TEST_F(PingTest, PingModulePrintsThreeDatedLinesAndReturnsTheLastResult)
{
    const FakeAnswer kOk = {1, 0};
    const FakeAnswer kSilent = {0, 11010};
    const char* kOkText = "Operation completed successfully.";
    const char* kTimedOut = "The request timed out.";
    const char* kUnknown = "Unknown network error.";
    const PingCase cases[] = {
        {"every echo answered", "10.0.0.5", false, {kOk}, {kOkText, kOkText, kOkText}, 0},
        {"silent module", "10.0.0.5", false, {kSilent}, {kTimedOut, kTimedOut, kTimedOut}, 11010},
        {"not an address", "10.0.0", false, {kOk}, {kUnknown, kUnknown, kUnknown}, -1},
        {"no echo facility", "10.0.0.5", true, {kOk}, {kUnknown, kUnknown, kUnknown}, -2},
        {"host unreachable", "10.0.0.5", false, {{1, 11003}}, {kUnknown, kUnknown, kUnknown}, -4},
        {"ttl expired", "10.0.0.5", false, {{1, 11013}}, {kOkText, kOkText, kOkText}, 0},
        {"last echo answered", "10.0.0.5", false, {kSilent, kSilent, kOk}, {kTimedOut, kTimedOut, kOkText}, 0},
        {"last echo lost", "10.0.0.5", false, {kOk, kOk, kSilent}, {kOkText, kOkText, kTimedOut}, 11010},
    };
    for (const PingCase& c : cases) {
        g_fake = FakeEcho();
        g_fake.bOpenFails = c.bOpenFails;
        g_fake.arrAnswers = c.arrAnswers;
        g_arrSleeps.clear();
        std::string expected = "\n\nPinging module...\n";
        for (const char* pszText : c.arrTexts)
            expected += std::string("03-06-2022 09:05:07\t") + c.pszAddress + "\t" + pszText + "\n";
        ::testing::internal::CaptureStdout();
        int nResult = PingModule(c.pszAddress);
        std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(nResult, c.nExpected) << c.pszName;
        EXPECT_EQ(output, expected) << c.pszName;
        EXPECT_EQ(g_arrSleeps, (std::vector<int>{1000, 1000, 1000})) << c.pszName;
    }
}

}  // namespace
