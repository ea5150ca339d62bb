#include "platform/clock.h"

#include <time.h>

#include <cerrno>
#include <clocale>

namespace {

void RealSleep(int nMilliseconds)
{
    if (nMilliseconds <= 0)
        return;
    struct timespec request;
    request.tv_sec = nMilliseconds / 1000;
    request.tv_nsec = static_cast<long>(nMilliseconds % 1000) * 1000000L;
    while (nanosleep(&request, &request) == -1 && errno == EINTR) {
    }
}

SleepHook g_sleepHook = nullptr;

}  // namespace

void Sleep(int nMilliseconds)
{
    if (g_sleepHook)
        g_sleepHook(nMilliseconds);
    else
        RealSleep(nMilliseconds);
}

void SetSleepHook(SleepHook hook)
{
    g_sleepHook = hook;
}

void GetLocalTimeFields(SystemTimeFields& fields)
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    fields.nYear = local.tm_year + 1900;
    fields.nMonth = local.tm_mon + 1;
    fields.nDayOfWeek = local.tm_wday;
    fields.nDay = local.tm_mday;
    fields.nHour = local.tm_hour;
    fields.nMinute = local.tm_min;
    fields.nSecond = local.tm_sec;
}

std::int64_t GetCurrentTimeValue()
{
    return static_cast<std::int64_t>(time(nullptr));
}

bool MakeLocalTimeValue(const SystemTimeFields& fields, std::int64_t& nTime)
{
    struct tm local {};
    local.tm_year = fields.nYear - 1900;
    local.tm_mon = fields.nMonth - 1;
    local.tm_mday = fields.nDay;
    local.tm_hour = fields.nHour;
    local.tm_min = fields.nMinute;
    local.tm_sec = fields.nSecond;
    local.tm_isdst = -1;
    errno = 0;
    time_t t = mktime(&local);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    nTime = static_cast<std::int64_t>(t);
    return true;
}

bool FormatLocalTime(std::int64_t nTime, const char* pszPattern, CString& strText)
{
    strText.Empty();
    time_t t = static_cast<time_t>(nTime);
    struct tm local {};
    if (!localtime_r(&t, &local))
        return false;
    // Weekday and month names always in the C locale, whatever the user's.
    locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char buffer[128];
    size_t n = 0;
    if (cLocale) {
        n = strftime_l(buffer, sizeof buffer, pszPattern, &local, cLocale);
        freelocale(cLocale);
    } else {
        n = strftime(buffer, sizeof buffer, pszPattern, &local);
    }
    if (n == 0)
        return false;
    strText = CString(buffer, static_cast<int>(n));
    return true;
}
