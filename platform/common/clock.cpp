// The clock functions that the C++ standard library gives the same way on
// every system, and the sleep and steady clock hooks.
#include "platform/clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/common/system_sleep.h"

namespace {

// Both hooks stay null until a test installs one, and null means the real sleep or clock is used.
SleepHook g_sleepHook = nullptr;
SteadyClockHook g_steadyClockHook = nullptr;

}  // namespace

void Sleep(int nMilliseconds)
{
    // A hook receives every value, including zero and negative ones; the real sleep is skipped for
    // those, so Sleep(0) returns at once.
    if (g_sleepHook)
        g_sleepHook(nMilliseconds);
    else if (nMilliseconds > 0)
        SleepBySystem(nMilliseconds);
}

void SetSleepHook(SleepHook hook)
{
    g_sleepHook = hook;
}

std::int64_t GetSteadyMilliseconds()
{
    if (g_steadyClockHook)
        return g_steadyClockHook();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetSteadyClockHook(SteadyClockHook hook)
{
    g_steadyClockHook = hook;
}

std::int64_t GetCurrentTimeValue()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

bool MakeLocalTimeValue(const SystemTimeFields& fields, std::int64_t& nTime)
{
    std::tm local{};
    local.tm_year = fields.nYear - 1900;
    local.tm_mon = fields.nMonth - 1;
    local.tm_mday = fields.nDay;
    local.tm_hour = fields.nHour;
    local.tm_min = fields.nMinute;
    local.tm_sec = fields.nSecond;
    // Minus one lets mktime decide whether daylight saving applies to these fields.
    local.tm_isdst = -1;
    // A result of -1 is also a real time, one second before 1970, so only a set errno marks
    // failure; errno is cleared so that an earlier error is not taken for this one.
    errno = 0;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return false;
    nTime = static_cast<std::int64_t>(t);
    return true;
}
