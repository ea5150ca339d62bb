// The owed-reply list of the serial master: which reply answers the request
// sent last, told by shape, order and time, and how requests whose replies
// never came stop being owed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "modbus/owed_replies.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kPrompt = 160;  // a reply read complete 160 ms after the reply delay
constexpr int kLate = 2400;   // a reply that came seconds into the wait
constexpr int kSilentRead = 5580;

// One line of a scenario: a request sent at nAtMs, or a reply (to a request
// of the given shape) read complete at nAtMs after nWaitedMs of waiting,
// with whether it is the answer to the request sent last.
struct Step {
    enum Kind { kSend, kReply } kind;
    bool bWrite;
    int nAddress;
    int nWord;  // read: register count; write: value
    std::int64_t nAtMs;
    int nWaitedMs;
    bool bAnswer;
};

Step Read(int nAddress, std::int64_t nAtMs)
{
    return {Step::kSend, false, nAddress, 1, nAtMs, 0, false};
}

Step Write(int nAddress, int nValue, std::int64_t nAtMs)
{
    return {Step::kSend, true, nAddress, nValue, nAtMs, 0, false};
}

// A one-register read reply (every one fits every one-register read).
Step ReadReply(std::int64_t nAtMs, int nWaitedMs, bool bAnswer)
{
    return {Step::kReply, false, 0, 1, nAtMs, nWaitedMs, bAnswer};
}

Step Echo(int nAddress, int nValue, std::int64_t nAtMs, int nWaitedMs, bool bAnswer)
{
    return {Step::kReply, true, nAddress, nValue, nAtMs, nWaitedMs, bAnswer};
}

Bytes Pdu(const Step& s)
{
    if (s.bWrite)
        return {0x06, static_cast<std::uint8_t>(s.nAddress >> 8), static_cast<std::uint8_t>(s.nAddress & 0xFF),
                static_cast<std::uint8_t>(s.nWord >> 8), static_cast<std::uint8_t>(s.nWord & 0xFF)};
    return {0x03, 0x02, 0x00, 0x2A};
}

void Play(COwedReplies& owed, const std::vector<Step>& steps, const char* pszPort = "\\\\.\\COM3")
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind == Step::kSend) {
            owed.Sent(pszPort, s.bWrite, s.bWrite ? 6 : 3, s.nAddress, s.nWord, s.nAtMs);
            continue;
        }
        const Bytes pdu = Pdu(s);
        EXPECT_EQ(owed.SettlesLast(pdu.data(), static_cast<int>(pdu.size()), s.nAtMs, s.nWaitedMs), s.bAnswer)
            << "step " << i << " at " << s.nAtMs << " ms";
    }
}

struct Scenario {
    const char* pszName;
    std::vector<Step> steps;
};

// Each try follows the one before by a serial read's time: a prompt reply
// ends a try ~0.3 s after it began, a lost one after ~5.6 s.
TEST(OwedRepliesTest, LostRepliesCostOneTryOfTheirOwnRequestOnly)
{
    const Scenario scenarios[] = {
        {"a loss, a retry, then reads of the same shape at other addresses",
         {Read(7, 0), Read(7, kSilentRead), ReadReply(kSilentRead + 260, kPrompt, true),
          Read(8, 6000), ReadReply(6260, kPrompt, true),
          Read(0, 6300), ReadReply(6560, kPrompt, true),
          Read(12, 6600), ReadReply(6860, kPrompt, true)}},
        {"losses on three requests of the same shape, one after the other",
         {Read(7, 0), Read(7, 5600), ReadReply(5860, kPrompt, true),
          Read(8, 5900), Read(8, 11500), ReadReply(11760, kPrompt, true),
          Read(12, 11800), Read(12, 17400), ReadReply(17660, kPrompt, true),
          Read(19, 17700), ReadReply(17960, kPrompt, true),
          Read(59, 18000), ReadReply(18260, kPrompt, true)}},
        {"two losses of one request, the third try answered",
         {Read(7, 0), Read(7, 5600), Read(7, 11200), ReadReply(11460, kPrompt, true),
          Read(8, 11500), ReadReply(11760, kPrompt, true)}},
        {"a lost echo, the write's second try answered, then other writes",
         {Write(12, 6, 0), Write(12, 6, 3100), Echo(12, 6, 3300, kPrompt, true),
          Write(6, 2, 3400), Echo(6, 2, 3600, kPrompt, true),
          Read(12, 3900), ReadReply(4160, kPrompt, true)}},
        // Under Wine every write's reply read waits out the whole 3 s.
        {"the same with every echo read after the whole write wait",
         {Write(12, 6, 0), Write(12, 6, 3100), Echo(12, 6, 6200, 3000, true),
          Write(6, 2, 6300), Echo(6, 2, 9400, 3000, true),
          Write(12, 7, 9500), Echo(12, 7, 12600, 3000, true)}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.pszName);
        COwedReplies owed;
        Play(owed, s.steps);
    }
}

TEST(OwedRepliesTest, LateReplyOfAnEarlierRequestIsNeverTheAnswer)
{
    const Scenario scenarios[] = {
        // The model read's first reply comes 8 s late, during its second
        // try (its own answer), and the second try's reply during the
        // hardware read: refused, and the hardware's retry is answered.
        {"late from the start",
         {Read(7, 0), Read(7, 5600), ReadReply(8000, kLate, true),
          Read(8, 8200), Read(8, 13800), ReadReply(16000, kLate, false),
          Read(8, 16200), ReadReply(16460, kPrompt, true)}},
        {"a late reply of another shape, however prompt",
         {Read(7, 0), Read(7, 5600), ReadReply(5860, kPrompt, true),
          Write(12, 6, 5900), ReadReply(6100, kPrompt, false),
          Write(12, 6, 6200), Echo(12, 6, 6400, kPrompt, true)}},
        // The module answers in order: the echo's late arrival tells that
        // the read before it will not be answered any more.
        {"a late reply settles the requests before the one it answers",
         {Read(7, 0), Write(12, 6, 5600), Read(8, 8700), Echo(12, 6, 10000, kLate, false),
          ReadReply(10500, kLate, true)}},
        {"a reply that fits nothing owed",
         {Read(7, 0), Echo(12, 6, 200, kPrompt, false)}},
        {"nothing owed", {ReadReply(200, kPrompt, false)}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.pszName);
        COwedReplies owed;
        Play(owed, s.steps);
    }
}

TEST(OwedRepliesTest, ARequestStopsBeingOwedWhenNoReplyCanBeThatLate)
{
    const std::int64_t nOwed = COwedReplies::kOwedMs;
    // A lost reply, then a read answered slowly (not promptly), at the last
    // moment the lost one is owed and just after it.
    for (std::int64_t nAfter : {nOwed, nOwed + 1}) {
        SCOPED_TRACE(std::to_string(nAfter) + " ms after the lost request");
        COwedReplies owed;
        Play(owed, {Read(7, 0), Read(7, 5600), ReadReply(5860, kPrompt, true), Read(8, nAfter - 1500),
                    ReadReply(nAfter, 1400, nAfter > nOwed)});
    }
}

TEST(OwedRepliesTest, AnotherPortOwesNothingOfTheFirstOnes)
{
    COwedReplies owed;
    Play(owed, {Read(7, 0), Read(7, 5600), ReadReply(5860, kPrompt, true)});
    Play(owed, {Read(8, 5900), ReadReply(8300, kLate, true)}, "\\\\.\\COM4");
}

}  // namespace
