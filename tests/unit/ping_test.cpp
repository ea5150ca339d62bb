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

// The handle the fake open gives out; FakeClose and FakeSend expect exactly this value back, so a
// test fails if the code under test uses any other handle.
constexpr IcmpHandle kFakeHandle = 42;

// What the fake facility answers to one request: the return value of the
// send and the status it reports.
struct FakeAnswer {
    // What the fake send returns as the reply count; 0 plays a send that got no reply at all.
    int nReplies;
    // Handed back through the send's status out-parameter, whether or not a reply came.
    int nStatus;
};

// Plays the echo facility and records how the code under test used it; each case resets it by
// assigning a fresh FakeEcho, so the counters below are per case.
struct FakeEcho {
    bool bOpenFails = false;
    std::vector<FakeAnswer> arrAnswers;
    // Index of the next answer. FakeSend takes it modulo the list size, so a one-answer list
    // answers every send alike and a three-answer list gives one answer per ping line.
    std::size_t nNextAnswer = 0;
    int nOpened = 0;
    int nClosed = 0;
    int nSent = 0;
    std::uint32_t nLastAddress = 0;
    std::vector<unsigned char> arrLastData;
    int nLastTimeout = 0;
};

// Kept global because the hooks are plain function pointers with no context argument to reach a
// fixture member.
FakeEcho g_fake;
std::vector<int> g_arrSleeps;

IcmpHandle FakeOpen()
{
    ++g_fake.nOpened;
    // The open is counted even when it fails, so a test can tell an attempt was made.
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
    // Copies the payload bytes so the test can still inspect them after the call has returned.
    g_fake.arrLastData.assign(p, p + nDataSize);
    g_fake.nLastTimeout = nTimeoutMs;
    // With {kSilent, kTtlExpired, kOk}, the first, second and third sends get those answers in
    // turn.
    FakeAnswer answer = g_fake.arrAnswers.at(g_fake.nNextAnswer++ % g_fake.arrAnswers.size());
    nStatus = answer.nStatus;
    return answer.nReplies;
}

// Listed in the field order of IcmpEchoHooks: open, close, send.
const IcmpEchoHooks kFakeHooks = {FakeOpen, FakeClose, FakeSend};

std::int64_t FixedClock()
{
    return 1646557507;  // 2022-03-06 09:05:07 UTC
}

// Records the pause instead of waiting, so the pauses between pings cost no time and can be
// compared.
void RecordSleep(int nMilliseconds)
{
    g_arrSleeps.push_back(nMilliseconds);
}

class PingTest : public ::testing::Test {
protected:
    // Installs all three hooks before any test body runs, so no call reaches the real facility,
    // clock or sleep.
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
    // Held for the whole test; the expected stamps in PingOutput are the fixed clock's UTC time.
    CUtcTimeZone m_zone;
};

const char* const kAnsweredText = "Operation completed successfully.";
// Shown only for a send that returned no reply; a reply carrying the timed-out status shows
// kUnknownText instead.
const char* const kTimedOutText = "The request timed out.";
// Shown for every negative result: the three mapped statuses, a text that is not an address (-1)
// and a failed open (-2).
const char* const kUnknownText = "Unknown network error.";

// The status of an answer that came, the echo result it gives and the text
// its ping line shows. Only an echo reply is an answer from the module;
// every ICMP error either side of the layer reports is a failed echo.
struct ReplyStatusCase {
    const char* pszName;
    int nStatus;
    // What both SendIcmpEcho and PingModule return: 11002, 11003 and 11010 become -5, -4 and -6,
    // and every other status is returned as it is.
    int nResult;
    const char* pszText;
};

const ReplyStatusCase kReplyStatusCases[] = {
    {"echo reply", 0, 0, kAnsweredText},
    {"network unreachable", 11002, -5, kUnknownText},
    {"host unreachable", 11003, -4, kUnknownText},
    {"timed-out status", 11010, -6, kUnknownText},
    // 11001 to 11004 carry the host look-up texts.
    {"protocol unreachable", 11004, 11004, "Valid hostname, no data record of requested type."},
    {"port unreachable", 11005, 11005, "The destination port was unreachable."},
    {"no resources", 11006, 11006, "Insufficient IP resources were available."},
    {"bad option", 11007, 11007, "A bad IP option was specified."},
    {"hardware error", 11008, 11008, "A hardware error occurred."},
    {"packet too big", 11009, 11009, "The packet was too big."},
    {"bad request", 11011, 11011, "A bad request."},
    {"bad route", 11012, 11012, "A bad route."},
    {"ttl expired in transit", 11013, 11013, "The time to live (TTL) expired in transit."},
    {"ttl expired during reassembly", 11014, 11014, "The time to live expired during fragment reassembly."},
    {"parameter problem", 11015, 11015, "A parameter problem."},
    {"source quench", 11016, 11016,
     "Datagrams are arriving too fast to be processed and datagrams may have been discarded."},
    {"option too big", 11017, 11017, "An IP option was too big."},
    {"bad destination", 11018, 11018, "A bad destination."},
    {"general failure", 11050, 11050, "A general failure."},
};

// For example, three texts give the header followed by three tab-separated lines, each stamped
// with the fixed clock's time and the address.
std::string PingOutput(const char* pszAddress, const std::vector<const char*>& arrTexts)
{
    std::string output = "\n\nPinging module...\n";
    for (const char* pszText : arrTexts)
        output += std::string("03-06-2022 09:05:07\t") + pszAddress + "\t" + pszText + "\n";
    return output;
}

TEST_F(PingTest, OnlyAnEchoReplyIsAnAnswer)
{
    for (const ReplyStatusCase& c : kReplyStatusCases) {
        g_fake = FakeEcho();
        // A single answer, so all three of PingModule's sends get the same status and print the
        // same text.
        g_fake.arrAnswers = {{1, c.nStatus}};
        EXPECT_EQ(SendIcmpEcho("10.1.2.3"), c.nResult) << c.pszName;
        EXPECT_EQ(g_fake.nSent, 1) << c.pszName;
        EXPECT_EQ(g_fake.nOpened, 1) << c.pszName;
        // One open and one close per echo, even when the status is a failure.
        EXPECT_EQ(g_fake.nClosed, 1) << c.pszName;

        ::testing::internal::CaptureStdout();
        const int nResult = PingModule("10.1.2.3");
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  PingOutput("10.1.2.3", {c.pszText, c.pszText, c.pszText}))
            << c.pszName;
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
    }
}

TEST_F(PingTest, AnEchoWithoutAnswerGivesTheFailureNumber)
{
    const FakeAnswer kNoReply[] = {{0, 11010}, {0, 11050}};
    for (const FakeAnswer& answer : kNoReply) {
        g_fake = FakeEcho();
        g_fake.arrAnswers = {answer};
        // Without a reply the status itself comes back unmapped: 11010 stays 11010 here, although
        // with a reply it gives -6.
        EXPECT_EQ(SendIcmpEcho("10.1.2.3"), answer.nStatus);
        EXPECT_EQ(g_fake.nClosed, 1);
    }
}

TEST_F(PingTest, SendIcmpEchoSendsOneZeroByteWithTwoSecondTimeOut)
{
    g_fake.arrAnswers = {{1, 0}};
    SendIcmpEcho("10.1.2.3");
    const unsigned char expected[4] = {10, 1, 2, 3};
    EXPECT_EQ(std::memcmp(&g_fake.nLastAddress, expected, 4), 0);
    // The payload is a single byte of value zero.
    EXPECT_EQ(g_fake.arrLastData, std::vector<unsigned char>{0});
    EXPECT_EQ(g_fake.nLastTimeout, 2000);
}

TEST_F(PingTest, SendIcmpEchoRefusesNonAddressTextsBeforeLookingAtTheHandle)
{
    // Too few parts, a name, an empty text, a trailing space and a part above 255.
    for (const char* pszText : {"1.2.3", "module", "", "1.2.3.4 ", "256.1.1.1"}) {
        for (bool bOpenFails : {false, true}) {
            g_fake = FakeEcho();
            g_fake.bOpenFails = bOpenFails;
            EXPECT_EQ(SendIcmpEcho(pszText), -1) << pszText;
            EXPECT_EQ(g_fake.nSent, 0);
            // -1 comes back even when the open fails, so the text is judged first; a handle that
            // did open is still closed once, with nothing sent.
            EXPECT_EQ(g_fake.nClosed, bOpenFails ? 0 : 1);
        }
    }
}

TEST_F(PingTest, SendIcmpEchoWithoutHandleGivesMinusTwo)
{
    g_fake.bOpenFails = true;
    EXPECT_EQ(SendIcmpEcho("10.1.2.3"), -2);
    EXPECT_EQ(g_fake.nSent, 0);
    // A failed open is never followed by a close.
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
    const FakeAnswer kTtlExpired = {1, 11013};
    const char* kTtlText = "The time to live (TTL) expired in transit.";
    const PingCase cases[] = {
        {"every echo answered", "10.0.0.5", false, {kOk}, {kAnsweredText, kAnsweredText, kAnsweredText}, 0},
        {"silent module", "10.0.0.5", false, {kSilent}, {kTimedOutText, kTimedOutText, kTimedOutText}, 11010},
        {"not an address", "10.0.0", false, {kOk}, {kUnknownText, kUnknownText, kUnknownText}, -1},
        {"no echo facility", "10.0.0.5", true, {kOk}, {kUnknownText, kUnknownText, kUnknownText}, -2},
        {"last echo answered", "10.0.0.5", false, {kSilent, kTtlExpired, kOk},
         {kTimedOutText, kTtlText, kAnsweredText}, 0},
        {"last echo lost", "10.0.0.5", false, {kOk, kOk, kSilent}, {kAnsweredText, kAnsweredText, kTimedOutText},
         11010},
        {"last echo met an error", "10.0.0.5", false, {kOk, kOk, kTtlExpired},
         {kAnsweredText, kAnsweredText, kTtlText}, 11013},
    };
    for (const PingCase& c : cases) {
        g_fake = FakeEcho();
        g_fake.bOpenFails = c.bOpenFails;
        g_fake.arrAnswers = c.arrAnswers;
        g_arrSleeps.clear();
        ::testing::internal::CaptureStdout();
        int nResult = PingModule(c.pszAddress);
        std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(nResult, c.nExpected) << c.pszName;
        EXPECT_EQ(output, PingOutput(c.pszAddress, c.arrTexts)) << c.pszName;
        // One 1000 ms sleep per ping, even when every echo fails or nothing could be sent.
        EXPECT_EQ(g_arrSleeps, (std::vector<int>{1000, 1000, 1000})) << c.pszName;
    }
}

}  // namespace
