/*
 * Checks the text helpers the tool relies on: tokenizing, trimming, clamped substrings, comparison
 * without regard to case, formatting, and array access past either end.
 */
#include <gtest/gtest.h>

#include "platform/strings.h"

namespace {

TEST(CStringTest, TokenizeSkipsDelimiterRunsAndEndsWithMinusOne)
{
    CString strText(",a,,b ,");
    int nPos = 0;
    EXPECT_EQ(strText.Tokenize(",", nPos), "a");
    // Runs of delimiters are skipped and text inside a token, such as the space after b, is kept.
    // Once no token is left, the call returns empty text and sets the position to -1.
    EXPECT_EQ(strText.Tokenize(",", nPos), "b ");
    EXPECT_EQ(strText.Tokenize(",", nPos), "");
    EXPECT_EQ(nPos, -1);
}

TEST(CStringTest, TrimRemovesTheSixWhiteSpaceKinds)
{
    CString strText(" \t\n\v\f\rCOM3\r\f\v\n\t ");
    EXPECT_EQ(strText.Trim(), "COM3");
}

TEST(CStringTest, SubTextsClampOutOfRangePositions)
{
    CString strText("COM12");
    EXPECT_EQ(strText.Mid(3), "12");
    EXPECT_EQ(strText.Mid(9), "");
    // A negative start counts as 0, so the three characters come from the front.
    EXPECT_EQ(strText.Mid(-2, 3), "COM");
    EXPECT_EQ(strText.Left(10), "COM12");
    EXPECT_EQ(strText.Right(2), "12");
    EXPECT_EQ(strText.Find("12"), 3);
    EXPECT_EQ(strText.Find('X'), -1);
}

TEST(CStringTest, CompareNoCaseIgnoresLetterCaseOnly)
{
    EXPECT_EQ(CString("nowarn").CompareNoCase("NOWARN"), 0);
    EXPECT_NE(CString("COMHELP ").CompareNoCase("COMHELP"), 0);
    EXPECT_LT(CString("AO01").CompareNoCase("bo01"), 0);
}

TEST(CStringTest, FormatHandlesTheTextsOfTheTool)
{
    CString strText;
    strText.Format("%s\\%.2d", "OPTS\\04A", 2);
    EXPECT_EQ(strText, "OPTS\\04A\\02");
    strText.Format("%02X", 7);
    EXPECT_EQ(strText, "07");
}

TEST(CStringArrayTest, GetAtOutsideTheListGivesEmptyText)
{
    CStringArray arr;
    arr.Add("a");
    EXPECT_EQ(arr.GetAt(1), "");
    EXPECT_EQ(arr.GetAt(-1), "");
    // SetAtGrow pads the gap with empty entries.
    arr.SetAtGrow(3, "d");
    EXPECT_EQ(arr.GetSize(), 4);
    EXPECT_EQ(arr.GetAt(2), "");
    EXPECT_EQ(arr.GetAt(3), "d");
}

}  // namespace
