// Small helpers for tests of the console printers: build a text list and
// capture what a call writes to standard output.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/strings.h"

inline CStringArray MakeList(std::initializer_list<const char*> items)
{
    CStringArray arr;
    for (const char* psz : items)
        arr.Add(psz);
    return arr;
}

template <typename F>
std::string CaptureOutput(F&& print)
{
    testing::internal::CaptureStdout();
    print();
    return testing::internal::GetCapturedStdout();
}
