// Clock: sleeping, a steady millisecond count, the local time fields and
// local time formatting.
#pragma once

#include <cstdint>

#include "platform/strings.h"

// Sleeps the given number of milliseconds (through the sleep hook).
void Sleep(int nMilliseconds);

// Replaces the sleep, for tests; nullptr restores the real one.
using SleepHook = void (*)(int nMilliseconds);
void SetSleepHook(SleepHook hook);

// Milliseconds from a fixed point in the past, never going back (not the
// time of day): for measuring how long something took.
std::int64_t GetSteadyMilliseconds();

// Replaces the steady count, for tests; nullptr restores the real one.
using SteadyClockHook = std::int64_t (*)();
void SetSteadyClockHook(SteadyClockHook hook);

// Local date and time, as the system's time-of-day record holds it.
struct SystemTimeFields {
    int nYear = 0;
    int nMonth = 0;      // 1..12
    int nDayOfWeek = 0;  // 0 = Sunday
    int nDay = 0;        // 1..31
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
};

// The computer's local date and time now.
void GetLocalTimeFields(SystemTimeFields& fields);

// Seconds since 1970-01-01 UTC, now.
std::int64_t GetCurrentTimeValue();

// Turns local fields (year, month, day, hour, minute, second; day of week
// ignored) into a calendar time, daylight saving decided by the system and
// out-of-range days rolling over. False when the system cannot represent it.
bool MakeLocalTimeValue(const SystemTimeFields& fields, std::int64_t& nTime);

// Formats a calendar time as local time with a strftime pattern in the C
// locale. False, with the text empty, when formatting fails.
bool FormatLocalTime(std::int64_t nTime, const char* pszPattern, CString& strText);
