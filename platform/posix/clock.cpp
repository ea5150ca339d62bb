/*
 * Wraps the POSIX clock for the tool: sleeping for a number of milliseconds, reading the local
 * date and time into separate fields, and turning a time value into text with a strftime pattern.
 */
#include "platform/clock.h"

#include "platform/common/system_sleep.h"

#include <time.h>

#include <cerrno>
#include <clocale>

void SleepBySystem(int nMilliseconds)
{
    struct timespec request;
    request.tv_sec = nMilliseconds / 1000;
    request.tv_nsec = static_cast<long>(nMilliseconds % 1000) * 1000000L;
    // nanosleep writes the time still left back into request, so a sleep cut short by a signal
    // resumes for only the rest; 1500 ms becomes 1 s plus 500000000 ns.
    while (nanosleep(&request, &request) == -1 && errno == EINTR) {
    }
}

void GetLocalTimeFields(SystemTimeFields& fields)
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0.
    fields.nYear = local.tm_year + 1900;
    fields.nMonth = local.tm_mon + 1;
    fields.nDayOfWeek = local.tm_wday;
    fields.nDay = local.tm_mday;
    fields.nHour = local.tm_hour;
    fields.nMinute = local.tm_min;
    fields.nSecond = local.tm_sec;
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
    // strftime gives 0 when the text does not fit the 128 bytes, which is taken as failure.
    if (n == 0)
        return false;
    strText = CString(buffer, static_cast<int>(n));
    return true;
}
