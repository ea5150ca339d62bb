// The clock on Windows: the system's local time record and its sleep.
#include "platform/clock.h"

#include <windows.h>

#include <ctime>

#include "platform/common/system_sleep.h"

void SleepBySystem(int nMilliseconds)
{
    ::Sleep(static_cast<DWORD>(nMilliseconds));
}

void GetLocalTimeFields(SystemTimeFields& fields)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    fields.nYear = now.wYear;
    fields.nMonth = now.wMonth;
    fields.nDayOfWeek = now.wDayOfWeek;
    fields.nDay = now.wDay;
    fields.nHour = now.wHour;
    fields.nMinute = now.wMinute;
    fields.nSecond = now.wSecond;
}

bool FormatLocalTime(std::int64_t nTime, const char* pszPattern, CString& strText)
{
    strText.Empty();
    const std::time_t t = static_cast<std::time_t>(nTime);
    std::tm local{};
    if (localtime_s(&local, &t) != 0)
        return false;
    // The program never changes its locale, so names come out in the C
    // locale whatever the user's.
    char buffer[128];
    const size_t n = std::strftime(buffer, sizeof buffer, pszPattern, &local);
    if (n == 0)
        return false;
    strText = CString(buffer, static_cast<int>(n));
    return true;
}
