// Runs a test in UTC, whatever the machine's zone, and restores the zone
// the run had afterwards. Each system's C library has its own calls for it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#ifndef _WIN32
#include <time.h>
#endif

class CUtcTimeZone {
public:
    CUtcTimeZone()
    {
        const char* pszOld = std::getenv("TZ");
        m_bHadZone = pszOld != nullptr;
        if (m_bHadZone)
            m_strOldZone = pszOld;
        // Zone name and offset: the form both C libraries read.
        Set("UTC0");
    }
    ~CUtcTimeZone() { Set(m_bHadZone ? m_strOldZone.c_str() : nullptr); }
    CUtcTimeZone(const CUtcTimeZone&) = delete;
    CUtcTimeZone& operator=(const CUtcTimeZone&) = delete;

private:
    // nullptr removes the variable.
    static void Set(const char* pszZone)
    {
#ifdef _WIN32
        _putenv_s("TZ", pszZone ? pszZone : "");
        _tzset();
#else
        if (pszZone)
            setenv("TZ", pszZone, 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }

    bool m_bHadZone = false;
    std::string m_strOldZone;
};
