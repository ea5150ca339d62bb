/*
 * Checks each message printer in one table: every case wraps a call in a lambda returning an int,
 * CaptureOutput records what it writes, and both the text and the result are compared.
 * FailWithMessage and ReportAndSucceed put an empty line before the text, while the PrintMessage
 * family does not. Text containing tabs or format signs is printed as given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tool/printers/message_printers.h"
#include "unit/printer_test_support.h"

namespace {

struct SPrinterCase {
    const char* pszName;
    // PrintMessage returns nothing, so its lambdas return -1 as a fixed value for the comparison.
    std::function<int()> call;  // the printer's result as a number (bool as 0/1)
    std::string strOutput;
    int nResult;
};

TEST(MessagePrintersTest, PrintTheirLinesAndReturnWhatTheyAreGiven)
{
    const SPrinterCase cases[] = {
        {"FailWithMessage", [] { return int(FailWithMessage("Failed to set")); }, "\nFailed to set\n", 0},
        {"FailWithMessage empty", [] { return int(FailWithMessage("")); }, "\n\n", 0},
        {"ReportAndSucceed", [] { return int(ReportAndSucceed("Done")); }, "\nDone\n", 1},
        {"PrintMessage", [] { PrintMessage("Invalid input"); return -1; }, "Invalid input\n", -1},
        {"PrintMessage empty", [] { PrintMessage(""); return -1; }, "\n", -1},
        {"PrintMessageReturn true", [] { return int(PrintMessageReturn("a", true)); }, "a\n", 1},
        {"PrintMessageReturn false", [] { return int(PrintMessageReturn("b", false)); }, "b\n", 0},
        {"PrintMessageReturnInt 0", [] { return PrintMessageReturnInt("c", 0); }, "c\n", 0},
        {"PrintMessageReturnInt negative", [] { return PrintMessageReturnInt("d", -7); }, "d\n", -7},
        {"text kept as is", [] { return PrintMessageReturnInt("\tTab %s %d ", 3); }, "\tTab %s %d \n", 3},
    };
    for (const SPrinterCase& c : cases) {
        int nResult = 0;
        // nResult is set inside the capture so that the output and the result come from the same
        // call.
        std::string strOutput = CaptureOutput([&] { nResult = c.call(); });
        EXPECT_EQ(strOutput, c.strOutput) << c.pszName;
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
    }
}

}  // namespace
