// Records the program's sleeps instead of sleeping, for unit tests.
#pragma once

#include <vector>

#include "platform/clock.h"

inline std::vector<int>& RecordedSleeps()
{
    static std::vector<int> sleeps;
    return sleeps;
}

inline void RecordSleep(int nMilliseconds)
{
    RecordedSleeps().push_back(nMilliseconds);
}

// Installs the recorder for the life of the object.
class CSleepRecorder {
public:
    CSleepRecorder()
    {
        RecordedSleeps().clear();
        SetSleepHook(RecordSleep);
    }
    ~CSleepRecorder() { SetSleepHook(nullptr); }
    const std::vector<int>& Sleeps() const { return RecordedSleeps(); }
};
