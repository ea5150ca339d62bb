// The register and object listings on catalogues that the built-in tables
// do not give: empty tables, missing values, legends without values.
#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "platform/key_store.h"
#include "tool/constants/constants.h"
#include "tool/catalogue/store_functions.h"
#include "tool/context/tool_context.h"

namespace {

// Both helpers capture standard output around one listing call and also expect that call to report
// success.
class ListingsTest : public CatalogueFixture {
protected:
    std::string CaptureRegisters()
    {
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(m_context.ShowModbusRegisters());
        return ::testing::internal::GetCapturedStdout();
    }

    std::string CaptureObjects()
    {
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(m_context.ShowBacnetObjects());
        return ::testing::internal::GetCapturedStdout();
    }

};

// Both listings print their header followed by an empty line even with no rows, and they still do
// so after DeleteRegistryTree.
TEST_F(ListingsTest, EmptyTablesPrintTheirHeaderBetweenEmptyLines)
{
    EXPECT_EQ(CaptureObjects(), "\nInstance\tDefault\tDescription\n\n");
    EXPECT_EQ(CaptureRegisters(), "\nRegister\tDefault\tDescription\n\n");
    m_context.DeleteRegistryTree();
    EXPECT_EQ(CaptureObjects(), "\nInstance\tDefault\tDescription\n\n");
    EXPECT_EQ(CaptureRegisters(), "\nRegister\tDefault\tDescription\n\n");
}

// Rows come out ordered by key (AO01, BO08, DI01) rather than by insertion order, with type and
// instance joined, as in AO1. The ZZ key created without values prints tabs only.
TEST_F(ListingsTest, ObjectsSortByKeyAndJoinTypeWithInstance)
{
    m_context.AddBacnetObjectRow("DI01,DI,1,0,Binary Input 1 Value");
    m_context.AddBacnetObjectRow("BO08,BO,8,0,Binary Output 8 Value");
    m_context.AddBacnetObjectRow("AO01,AO,1,0,Analog Output 1 Value");
    // A row whose values went missing still prints its line.
    EnsureMachineKey(m_context.m_strBacnetKey + "\\ZZ");
    EXPECT_EQ(CaptureObjects(),
              "\nInstance\tDefault\tDescription\n"
              "AO1\t\t0\tAnalog Output 1 Value\n"
              "BO8\t\t0\tBinary Output 8 Value\n"
              "DI1\t\t0\tBinary Input 1 Value\n"
              "\t\t\t\n"
              "\n");
}

// Registers sort by number. Each legend title then prints with its values in ascending order (00
// before 01), followed by an empty line. A title with no values gives the title and an empty line,
// and a value with no title gives an empty title line.
TEST_F(ListingsTest, LegendsFollowTheRegistersEachEndingInAnEmptyLine)
{
    m_context.AddModbusRegisterRow("40013,1,Baud Rate0");
    m_context.AddModbusRegisterRow("40007,2,Address");
    m_context.AddModbusHelpRow("05,Switch Values");
    m_context.AddModbusHelpRow("05,01,1,Auto");
    m_context.AddModbusHelpRow("05,00,0,Off");
    m_context.AddModbusHelpRow("06,Title Without Values");
    m_context.AddModbusHelpRow("07,00,0,Value Without Title");
    EXPECT_EQ(CaptureRegisters(),
              "\nRegister\tDefault\tDescription\n"
              "40007\t\t2\tAddress\n"
              "40013\t\t1\tBaud Rate0\n"
              "\n"
              "Switch Values\n0\t\tOff\n1\t\tAuto\n\n"
              "Title Without Values\n\n"
              "\n0\t\tValue Without Title\n\n");
}

}  // namespace
