// The usage text and command help on catalogues that the built-in tables do
// not give: empty groups, missing values, rows without syntax or example.
#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "platform/key_store.h"
#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

// Each test starts from the catalogue the fixture gives, which holds no help or option rows until
// a test adds them through m_context.
class UsageHelpTest : public CatalogueFixture {
protected:
    template <typename Print>
    std::string Capture(Print print, bool* pbResult = nullptr)
    {
        ::testing::internal::CaptureStdout();
        bool bResult = print();
        std::string strOut = ::testing::internal::GetCapturedStdout();
        if (pbResult)
            *pbResult = bResult;
        return strOut;
    }

    std::string UsageHead() const
    {
        // The fixed head that every PrintUsage output begins with; the general command rows come
        // right after it, before the Options section.
        return std::string("\nKVL DX72R NLW88 Tools v4\n") + kUsageSupportLine +
               "\n\nSyntax:  KVR_DX72R_NLW88_Tools <commands> <<options>>\n\n";
    }

};

TEST_F(UsageHelpTest, EmptyCatalogueLeavesOnlyTheFixedLines)
{
    bool bResult = false;
    // With no rows at all, usage and group help still succeed and print only their fixed headings.
    EXPECT_EQ(Capture([&] { return m_context.PrintUsage(); }, &bResult), UsageHead() + "\nOptions:\n\n");
    EXPECT_TRUE(bResult);
    EXPECT_EQ(Capture([&] { return m_context.ShowHelp("COM"); }, &bResult), "Options:\n\nExamples:\n\n");
    EXPECT_TRUE(bResult);
}

TEST_F(UsageHelpTest, MissingCatalogueReadsAsEmpty)
{
    // With the whole registry tree removed, the output is the same as for an empty catalogue.
    m_context.DeleteRegistryTree();
    EXPECT_EQ(Capture([&] { return m_context.PrintUsage(); }), UsageHead() + "\nOptions:\n\n");
    EXPECT_EQ(Capture([&] { return m_context.ShowHelp("ip"); }), "Options:\n\nExamples:\n\n");
}

TEST_F(UsageHelpTest, UnknownGroupPrintsNothingAndFails)
{
    m_context.AddHelpRow("COM,01,COMPORTS,Show available serial ports");
    // "COMX" starts with the known group COM, so a group has to match by its whole name, not by
    // prefix.
    for (const char* pszGroup : {"XYZ", "", "COMX", "SYNT"}) {
        SCOPED_TRACE(pszGroup);
        bool bResult = true;
        EXPECT_EQ(Capture([&] { return m_context.ShowHelp(pszGroup); }, &bResult), "");
        EXPECT_FALSE(bResult);
        EXPECT_EQ(Capture([&] { return m_context.PrintCommandList(pszGroup, true); }, &bResult), "");
        EXPECT_FALSE(bResult);
        EXPECT_EQ(Capture([&] { return m_context.PrintExamples(pszGroup); }, &bResult), "");
        EXPECT_FALSE(bResult);
    }
}

TEST_F(UsageHelpTest, RowsPrintByKeyWithSyntaxDescriptionAndExampleOnlyWhereGiven)
{
    // The rows give the group as "ip" and "IP" and help is asked for "Ip", yet all three print
    // under one "IP Commands" heading.
    m_context.AddHelpRow("ip,20,IPLATE,Loaded first,<ip_address>,1.2.3.4");
    // Keys sort as text, "02A" < "02B" < "20", so the row added first prints last.
    m_context.AddHelpRow("IP,02A,IPNOSYNTAX,No syntax here");
    // A row without a description still prints an empty tab-indented description line.
    m_context.AddHelpRow("IP,02B,IPNODESCRIPTION");
    bool bResult = false;
    EXPECT_EQ(Capture([&] { return m_context.ShowHelp("Ip"); }, &bResult),
              "IP Commands:\n"
              "\tIPNOSYNTAX\n\t\tNo syntax here\n"
              "\tIPNODESCRIPTION\n\t\t\n"
              "\tIPLATE <ip_address>\n\t\tLoaded first\n"
              "\n"
              "Options:\n\n"
              "Examples:\n"
              "\tIPLATE 1.2.3.4\n"
              "\n");
    EXPECT_TRUE(bResult);
    // Without descriptions the list keeps each command's syntax.
    EXPECT_EQ(Capture([&] { return m_context.PrintCommandList("IP", false); }),
              "IP Commands:\n\tIPNOSYNTAX\n\tIPNODESCRIPTION\n\tIPLATE <ip_address>\n\n");
}

TEST_F(UsageHelpTest, GeneralRowsShowCommandAndSyntaxOnly)
{
    // Added out of key order; usage lists FIRST (01) before SECOND (02) and drops the description
    // and example.
    m_context.AddHelpRow("SYNT,02,SECOND,Described,<arg>,example");
    m_context.AddHelpRow("SYNT,01,FIRST,Described too");
    EXPECT_EQ(Capture([&] { return m_context.PrintUsage(); }),
              UsageHead() + "\tFIRST\n\tSECOND <arg>\n\nOptions:\n\n");
}

TEST_F(UsageHelpTest, OptionLineEndsInABlankAndListsItsDescriptions)
{
    // "0=Disable 1=Enable" is one field and prints as one line, while "NO=Open,NC=Closed" splits
    // into two.
    m_context.AddOptionRow("13,enable-disable,0=Disable 1=Enable");
    m_context.AddOptionRow("04A,input_type,NO=Open,NC=Closed");
    // An option without descriptions, as an older catalogue might hold it.
    CString strBare = m_context.m_strHelpsOptsKey + "\\20";
    EnsureMachineKey(strBare);
    // Only the option value is written, so <bare> prints with no description lines after it.
    WriteMachineString(strBare, kValueOption, "bare");
    EXPECT_EQ(Capture([&] { return m_context.PrintOptions(); }),
              "Options:\n"
              "\t<input_type> \n\t\tNO=Open\n\t\tNC=Closed\n"
              "\t<enable-disable> \n\t\t0=Disable 1=Enable\n"
              "\t<bare> \n"
              "\n");
}

}  // namespace
