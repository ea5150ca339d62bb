// Capturing the command line: every "NOWARN" is left out wherever it stands,
// and the disclaimer is shown only when none was met, also for a run that
// gets no argument at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/entry/arguments.h"

namespace {

// The disclaimer as it reaches a terminal: caption, empty line, the text
// with its typographic quotation marks in UTF-8.
const char* const kDisclaimerShown =
    "Acceptance of Use\n\n"
    "This sofware is provided on as \xE2\x80\x9C" "as is/ as available\xE2\x80\x9D"
    " basis. No representations or warranties expressed, written, hinted, or implied. Use at your own risk.\n";

struct SCaptureCase {
    const char* pszName;
    std::vector<const char*> argv;
    std::vector<const char*> expected;
    bool bDisclaimer;
};

class CaptureArgumentsTest : public testing::TestWithParam<SCaptureCase> {};

TEST_P(CaptureArgumentsTest, LeavesOutNowarnAndShowsTheDisclaimerOnlyWithoutIt)
{
    const SCaptureCase& c = GetParam();
    std::vector<char*> argv;
    for (const char* psz : c.argv)
        argv.push_back(const_cast<char*>(psz));
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    // A list that already holds an entry keeps it: the words are appended.
    CStringArray arrArguments;
    arrArguments.Add("earlier");
    testing::internal::CaptureStderr();
    CaptureArguments(arrArguments, argc, argv.data());
    std::string strShown = testing::internal::GetCapturedStderr();

    ASSERT_EQ(arrArguments.GetSize(), static_cast<int>(c.expected.size()) + 1);
    EXPECT_EQ(arrArguments.GetAt(0), "earlier");
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(arrArguments.GetAt(static_cast<int>(i) + 1), c.expected[i]) << i;
#ifdef _WIN32
    // Windows shows the disclaimer in a message box, never on a standard
    // stream (its return without a desktop is tested with the Windows side).
    EXPECT_EQ(strShown, "");
#else
    EXPECT_EQ(strShown, c.bDisclaimer ? kDisclaimerShown : "");
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureArgumentsTest,
    testing::Values(
        SCaptureCase{"NoArgumentCount", {}, {}, true},
        SCaptureCase{"ProgramPathAlone", {"tool"}, {"tool"}, true},
        SCaptureCase{"CommandWithoutNowarn", {"tool", "COMHELP"}, {"tool", "COMHELP"}, true},
        SCaptureCase{"NowarnAlone", {"tool", "NOWARN"}, {"tool"}, false},
        SCaptureCase{"NowarnBetweenArguments", {"tool", "COMGETVERSION", "NOWARN", "COM1", "19200"},
                     {"tool", "COMGETVERSION", "COM1", "19200"}, false},
        SCaptureCase{"NowarnInAnyCaseAndOften", {"tool", "nowarn", "IPHELP", "NoWarn", "x", "nOwArN"},
                     {"tool", "IPHELP", "x"}, false},
        SCaptureCase{"ProgramPathEqualToNowarn", {"NoWarn", "a", "IPHELP"}, {"a", "IPHELP"}, false},
        SCaptureCase{"NearMissesStay", {"tool", "NOWARN ", "NOWARNX", "NO WARN"},
                     {"tool", "NOWARN ", "NOWARNX", "NO WARN"}, true}),
    [](const testing::TestParamInfo<SCaptureCase>& info) { return std::string(info.param.pszName); });

}  // namespace
