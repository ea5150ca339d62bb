/*
 * Tests the input and output configuration printers and the value-list printers by capturing what
 * they write and comparing it with whole expected text. Each case builds string lists with
 * MakeList or ListOfSize, calls one printer inside CaptureOutput, and checks the captured text,
 * which in every case here starts with an empty line. Input lines pair a range code with a
 * software switch. Output lines also carry a hardware switch and are limited to a count argument.
 * Before anything is printed, each output list's size is checked against that count.
 */
#include "printer_test_support.h"
#include "tool/printers/io_printers.h"

namespace {

// One row of the input table: the range and switch texts go in as one-element lists, and pszLine
// is the line expected between the leading newline and the trailing one.
struct SInputCase {
    const char* pszRange;
    const char* pszSwitch;
    const char* pszLine;
};

// Each row pairs a range text and a switch text with the words expected. Range codes outside the
// recognised ones, such as 300 or 65535, print "Raw Range" followed by the number as given. The
// last row shows the switch text matched as a whole: "00" gives Undefined, although "0" gives
// Auto.
TEST(IoPrintersTest, InputRangeAndSwitchWords)
{
    const SInputCase cases[] = {
        {"0", "0", "Input 1 Digital, Not Defined, Software Switch Auto"},
        {"1", "1", "Input 1 Digital, Dry Contact Normally Closed, Software Switch Manual"},
        {"12", "0", "Input 1 Digital, Dry Contact Normally Open, Software Switch Auto"},
        {"256", "2", "Input 1 Analog, Not Defined, Software Switch Undefined"},
        {"259", "0", "Input 1 Analog, 10K Thermistor C, Software Switch Auto"},
        {"260", "0", "Input 1 Analog, 10K Thermistor F, Software Switch Auto"},
        {"267", "0", "Input 1 Analog, 0-5VDC, Software Switch Auto"},
        {"275", "0", "Input 1 Analog, 0-10VDC, Software Switch Auto"},
        {"300", "1", "Input 1 Raw Range 300, Software Switch Manual"},
        {"65535", "3", "Input 1 Raw Range 65535, Software Switch Undefined"},
        {"12", "00", "Input 1 Digital, Dry Contact Normally Open, Software Switch Undefined"},
    };
    for (const SInputCase& c : cases) {
        std::string strOut = CaptureOutput(
            [&] { PrintInputsConfiguration(MakeList({c.pszRange}), MakeList({c.pszSwitch})); });
        // The range text is streamed on failure so a failing row can be told apart from the
        // others.
        EXPECT_EQ(std::string("\n") + c.pszLine + "\n", strOut) << c.pszRange;
    }
}

// Input numbers are the list position plus one, and empty lists still print the leading empty
// line. When the switch list is shorter than the range list, the missing switch prints Undefined.
TEST(IoPrintersTest, InputsNumberedFromOne)
{
    EXPECT_EQ("\nInput 1 Digital, Dry Contact Normally Open, Software Switch Auto\n"
              "Input 2 Analog, 0-10VDC, Software Switch Manual\n",
              CaptureOutput([] { PrintInputsConfiguration(MakeList({"12", "275"}), MakeList({"0", "1"})); }));
    EXPECT_EQ("\n", CaptureOutput([] { PrintInputsConfiguration(CStringArray(), CStringArray()); }));
    // A switch the list lacks reads as undefined rather than anything else.
    EXPECT_EQ("\nInput 1 Digital, Dry Contact Normally Open, Software Switch Auto\n"
              "Input 2 Digital, Dry Contact Normally Open, Software Switch Undefined\n",
              CaptureOutput([] { PrintInputsConfiguration(MakeList({"12", "12"}), MakeList({"0"})); }));
}

// One output row: the three list texts feed both printers, and pszAnalog and pszDigital are the
// lines each printer is expected to give.
struct SOutputCase {
    const char* pszHardware;
    const char* pszSoftware;
    const char* pszRange;
    const char* pszAnalog;
    const char* pszDigital;
};

// Both printers get the same texts, so the rows show how they read a range differently. "1" is
// 0-10VDC for analog but Normally Open for digital, and "12" is Normally Closed for digital but
// Not Defined for analog. Hardware 0, 1 and 2 read Off, Auto and Hand, and "3" reads Undefined; a
// non-numeric software text such as "x" is Undefined too.
TEST(IoPrintersTest, OutputRangeAndSwitchWords)
{
    const SOutputCase cases[] = {
        {"0", "0", "1", "Analog Output 1 Analog, 0-10VDC, Hardware Switch Off, Software Switch Auto",
         "Digital Output 1 Digital, Dry Contact Normally Open, Hardware Switch Off, Software Switch Auto"},
        {"1", "1", "12", "Analog Output 1 Analog, Not Defined, Hardware Switch Auto, Software Switch Manual",
         "Digital Output 1 Digital, Dry Contact Normally Closed, Hardware Switch Auto, Software Switch Manual"},
        {"2", "2", "275", "Analog Output 1 Analog, Not Defined, Hardware Switch Hand, Software Switch Undefined",
         "Digital Output 1 Digital, Not Defined, Hardware Switch Hand, Software Switch Undefined"},
        {"3", "x", "0", "Analog Output 1 Analog, Not Defined, Hardware Switch Undefined, Software Switch Undefined",
         "Digital Output 1 Digital, Not Defined, Hardware Switch Undefined, Software Switch Undefined"},
    };
    for (const SOutputCase& c : cases) {
        // The lists are built outside the lambdas, which capture them by reference, so one set of
        // lists serves both printer calls.
        CStringArray arrHardware = MakeList({c.pszHardware});
        CStringArray arrSoftware = MakeList({c.pszSoftware});
        CStringArray arrRange = MakeList({c.pszRange});
        EXPECT_EQ(std::string("\n") + c.pszAnalog + "\n",
                  CaptureOutput([&] { PrintAnalogOutputsConfiguration(arrHardware, arrSoftware, arrRange, 1); }));
        EXPECT_EQ(std::string("\n") + c.pszDigital + "\n",
                  CaptureOutput([&] { PrintDigitalOutputsConfiguration(arrHardware, arrSoftware, arrRange, 1); }));
    }
}

// Only the first count entries print, even though the lists hold three; a count of 0 or a negative
// count prints only the leading empty line.
TEST(IoPrintersTest, OutputsPrintOnlyCountAndTakeListsInArgumentOrder)
{
    // Hardware, software, ranges: a mix-up of the last two would show here.
    CStringArray arrHardware = MakeList({"1", "0", "2"});
    CStringArray arrSoftware = MakeList({"0", "1", "0"});
    CStringArray arrRange = MakeList({"1", "1", "1"});
    // Traced: position 1 has hardware "1" → Auto and software "0" → Auto, while position 2 has
    // hardware "0" → Off and software "1" → Manual. The third position is skipped because the
    // count is 2.
    EXPECT_EQ("\nAnalog Output 1 Analog, 0-10VDC, Hardware Switch Auto, Software Switch Auto\n"
              "Analog Output 2 Analog, 0-10VDC, Hardware Switch Off, Software Switch Manual\n",
              CaptureOutput([&] { PrintAnalogOutputsConfiguration(arrHardware, arrSoftware, arrRange, 2); }));
    EXPECT_EQ("\n", CaptureOutput([&] { PrintAnalogOutputsConfiguration(arrHardware, arrSoftware, arrRange, 0); }));
    EXPECT_EQ("\n", CaptureOutput([&] { PrintDigitalOutputsConfiguration(arrHardware, arrSoftware, arrRange, -3); }));
}

// One size row: the lengths of the hardware, software and range lists, each filled with "1", and
// the single message each printer is expected to give for count 6.
struct SSizeCase {
    int nHardware;
    int nSoftware;
    int nRange;
    const char* pszAnalog;
    const char* pszDigital;
};

// Builds a list of nSize copies of "1"; a zero or negative size gives an empty list.
CStringArray ListOfSize(int nSize)
{
    CStringArray arr;
    for (int i = 0; i < nSize; ++i)
        arr.Add("1");
    return arr;
}

// The sizes are checked hardware first, then software, then range, and only the first list shorter
// than the count is reported. With all three at 5, only the hardware message appears; with 6,0,0,
// only the software one. No output lines follow the message.
TEST(IoPrintersTest, ShortListsGiveTheFirstSizeMessageOnly)
{
    const SSizeCase cases[] = {
        {5, 6, 6, "Unable to display Analog Output status. Invalid analog hardware switch size",
         "Unable to display Digital Output status. Invalid digital hardware switch size"},
        {6, 5, 6, "Unable to display Analog Output status. Invalid analog software switch size",
         "Unable to display Digital Output status. Invalid digital software switch size"},
        {6, 6, 5, "Unable to display Analog Output status. Invalid analog type - range size",
         "Unable to display Digital Output status. Invalid digital type - range size"},
        {5, 5, 5, "Unable to display Analog Output status. Invalid analog hardware switch size",
         "Unable to display Digital Output status. Invalid digital hardware switch size"},
        {6, 0, 0, "Unable to display Analog Output status. Invalid analog software switch size",
         "Unable to display Digital Output status. Invalid digital software switch size"},
    };
    for (const SSizeCase& c : cases) {
        CStringArray arrHardware = ListOfSize(c.nHardware);
        CStringArray arrSoftware = ListOfSize(c.nSoftware);
        CStringArray arrRange = ListOfSize(c.nRange);
        EXPECT_EQ(std::string("\n") + c.pszAnalog + "\n",
                  CaptureOutput([&] { PrintAnalogOutputsConfiguration(arrHardware, arrSoftware, arrRange, 6); }));
        EXPECT_EQ(std::string("\n") + c.pszDigital + "\n",
                  CaptureOutput([&] { PrintDigitalOutputsConfiguration(arrHardware, arrSoftware, arrRange, 6); }));
    }
    // Longer lists than the count are fine; the extra positions are not shown.
    std::string strOut = CaptureOutput([] { PrintDigitalOutputsConfiguration(ListOfSize(9), ListOfSize(9), ListOfSize(9), 8); });
    // With count 8 and nine entries, output 8 is printed and output 9 is not.
    EXPECT_EQ(std::string::npos, strOut.find("Digital Output 9"));
    EXPECT_NE(std::string::npos, strOut.find("Digital Output 8 Digital"));
}

// Each value printer numbers entries from one under its own title and prints the texts unchanged,
// signs included. PrintValueList on an empty list prints only the empty line.
TEST(IoPrintersTest, ValueListsWithTheirTitles)
{
    CStringArray arrValues = MakeList({"0", "-1", "1000"});
    EXPECT_EQ("\nInput 1 = 0\nInput 2 = -1\nInput 3 = 1000\n", CaptureOutput([&] { PrintInputValues(arrValues); }));
    EXPECT_EQ("\nAnalog Output 1 = 0\nAnalog Output 2 = -1\nAnalog Output 3 = 1000\n",
              CaptureOutput([&] { PrintAnalogOutputValues(arrValues); }));
    EXPECT_EQ("\nDigital Output 1 = 0\nDigital Output 2 = -1\nDigital Output 3 = 1000\n",
              CaptureOutput([&] { PrintDigitalOutputValues(arrValues); }));
    EXPECT_EQ("\n", CaptureOutput([] { PrintValueList(CStringArray(), "Input"); }));
}

}  // namespace
