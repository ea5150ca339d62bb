// The store functions on the in-memory key store.
#include <gtest/gtest.h>

#include <vector>

#include "platform/key_store.h"
#include "tool/catalogue/store_functions.h"

namespace {

class StoreFunctionsTest : public ::testing::Test {
protected:
    // Each test starts from an empty store with SetDeviceKeysEnabled(false); TearDown empties the
    // store again and sets it back to true, so no test sees another's keys.
    void SetUp() override
    {
        ResetKeyStore();
        SetDeviceKeysEnabled(false);
    }
    void TearDown() override
    {
        ResetKeyStore();
        SetDeviceKeysEnabled(true);
    }

    // Copies the array into a vector so a whole listing compares in one EXPECT_EQ.
    static std::vector<CString> Names(const CStringArray& arr)
    {
        std::vector<CString> names;
        for (int i = 0; i < arr.GetSize(); ++i)
            names.push_back(arr.GetAt(i));
        return names;
    }
};

TEST_F(StoreFunctionsTest, DeletingAMissingTreeSucceedsAndTouchesNothing)
{
    ASSERT_TRUE(EnsureMachineKey("A\\B"));
    // Both the machine wrapper and the general call with kStoreLocalMachine report success for a
    // path that is not there, and A\\B is left in place.
    EXPECT_TRUE(DeleteMachineKeyTree("A\\Missing"));
    EXPECT_TRUE(DeleteKeyTree(kStoreLocalMachine, "A\\Missing"));
    EXPECT_TRUE(MachineKeyExists("A\\B"));
}

TEST_F(StoreFunctionsTest, TreeIsDeletedLeavesFirstAndItsParentStays)
{
    ASSERT_TRUE(EnsureMachineKey("Top\\Tree\\L1a\\L2a\\L3"));
    ASSERT_TRUE(EnsureMachineKey("Top\\Tree\\L1a\\L2b"));
    ASSERT_TRUE(EnsureMachineKey("Top\\Tree\\L1b"));
    ASSERT_TRUE(WriteMachineString("Top\\Tree\\L1a\\L2a\\L3", "V", "x"));

    // Deletion takes the nested keys and their values at any depth below Tree, and Tree itself,
    // but stops there, so Top remains with no subkeys.
    EXPECT_TRUE(DeleteMachineKeyTree("Top\\Tree"));
    EXPECT_FALSE(MachineKeyExists("Top\\Tree"));
    EXPECT_FALSE(MachineKeyExists("Top\\Tree\\L1a\\L2a\\L3"));
    EXPECT_TRUE(MachineKeyExists("Top"));
    EXPECT_EQ(CountMachineSubkeys("Top"), 0u);
}

TEST_F(StoreFunctionsTest, AKeyWithSubkeysCannotBeDeletedOnItsOwn)
{
    ASSERT_TRUE(EnsureMachineKey("P\\C"));
    // Deleting a key that still has a child returns a nonzero status and leaves the child in
    // place.
    EXPECT_NE(StoreDeleteKey(kStoreLocalMachine, "P"), 0);
    EXPECT_TRUE(MachineKeyExists("P\\C"));
}

TEST_F(StoreFunctionsTest, SubkeysAreListedByNameWithoutRegardToCase)
{
    for (const char* pszName : {"DI01", "BO01", "AO01", "ao02", "13", "10A", "03", "02B", "02A", "01"})
        ASSERT_TRUE(EnsureMachineKey(CString("K\\") + pszName));

    CStringArray arr;
    // The listing appends, so an entry already in the array stays first.
    arr.Add("held");
    ASSERT_TRUE(ListMachineSubkeys("K", arr));
    // The order ignores case and compares character by character, so digits come before letters,
    // 02A comes before 02B, and AO01, ao02 and BO01 sort as if they were all one case.
    std::vector<CString> expected = {"held", "01", "02A", "02B", "03", "10A", "13", "AO01", "ao02", "BO01", "DI01"};
    EXPECT_EQ(Names(arr), expected);
}

TEST_F(StoreFunctionsTest, KeysAreFoundWithoutRegardToCaseAndKeepTheirSpelling)
{
    ASSERT_TRUE(EnsureMachineKey("Root\\MixedCase"));
    EXPECT_TRUE(MachineKeyExists("ROOT\\mixedcase"));
    // Ensuring a key under another spelling neither fails nor adds a second key; the single subkey
    // keeps the spelling it was created with.
    EXPECT_TRUE(EnsureMachineKey("root\\MIXEDCASE"));
    CStringArray arr;
    ListMachineSubkeys("root", arr);
    ASSERT_EQ(arr.GetSize(), 1);
    EXPECT_EQ(arr.GetAt(0), "MixedCase");
}

TEST_F(StoreFunctionsTest, MissingKeysReportByTheirResultOnly)
{
    CStringArray arr;
    arr.Add("keep");
    EXPECT_FALSE(ListMachineSubkeys("Nowhere", arr));
    // A failed listing leaves the array as it was, a failed read leaves the output text as it was,
    // and a missing key counts 0 subkeys.
    EXPECT_EQ(arr.GetSize(), 1);
    EXPECT_EQ(CountMachineSubkeys("Nowhere"), 0u);
    EXPECT_FALSE(MachineKeyExists("Nowhere"));

    CString strOut = "unchanged";
    EXPECT_FALSE(ReadMachineString("Nowhere", "V", strOut));
    EXPECT_EQ(strOut, "unchanged");
}

TEST_F(StoreFunctionsTest, CountsDirectSubkeysOnly)
{
    for (const char* pszPath : {"C\\1", "C\\2", "C\\3\\deeper"})
        ASSERT_TRUE(EnsureMachineKey(pszPath));
    // Only direct children count: C\\3 is one of C's three, and deeper counts only under C\\3.
    EXPECT_EQ(CountMachineSubkeys("C"), 3u);
    EXPECT_EQ(CountSubkeys(kStoreLocalMachine, "C\\3"), 1u);
}

TEST_F(StoreFunctionsTest, PathsBeginningWithTwoBackslashesAreRefused)
{
    EXPECT_FALSE(CreateKey(kStoreLocalMachine, "\\\\Server\\Key"));
    EXPECT_FALSE(WriteKeyString(kStoreLocalMachine, "\\\\Server\\Key", "V", "x"));
    EXPECT_FALSE(WriteKeyDword(kStoreLocalMachine, "\\\\Server\\Key", "V", 1));
    EXPECT_FALSE(EnsureMachineKey("\\\\Server\\Key"));
    EXPECT_EQ(CountMachineSubkeys(""), 0u);
}

TEST_F(StoreFunctionsTest, PathsWithAnEmptyNameNameNoKey)
{
    // A join with an empty parent or child, or a doubled backslash inside.
    for (const char* pszPath : {"\\Child", "Parent\\", "A\\\\B"}) {
        SCOPED_TRACE(pszPath);
        EXPECT_FALSE(CreateKey(kStoreLocalMachine, pszPath));
        EXPECT_FALSE(WriteMachineString(pszPath, "V", "x"));
        EXPECT_FALSE(MachineKeyExists(pszPath));
    }
    EXPECT_EQ(CountMachineSubkeys(""), 0u);
}

TEST_F(StoreFunctionsTest, EmptyTextIsStoredAndReadBackEmpty)
{
    ASSERT_TRUE(WriteMachineString("V", "Empty", ""));
    CString strOut = "before";
    EXPECT_TRUE(ReadMachineString("V", "Empty", strOut));
    EXPECT_EQ(strOut, "");
    CString strTrimmed;
    // The plain read succeeds with empty text, while the trimmed read of the same value reports
    // false.
    EXPECT_FALSE(ReadMachineStringTrimmed("V", "Empty", strTrimmed));

    // The stored data is the text alone, without a terminating zero.
    StoreKey hKey = nullptr;
    ASSERT_EQ(StoreOpenKey(kStoreLocalMachine, "V", &hKey), 0);
    std::uint32_t nSize = 0;
    std::uint32_t nKind = 0;
    // A null data pointer asks only for the kind and the size.
    ASSERT_EQ(StoreQueryValue(hKey, "Empty", &nKind, nullptr, &nSize), 0);
    EXPECT_EQ(nKind, kStoreValueText);
    EXPECT_EQ(nSize, 1u);  // the zero added on reading
    StoreCloseKey(hKey);
}

TEST_F(StoreFunctionsTest, TextOf259CharactersReadsAnd260Fails)
{
    CString str259(static_cast<char>('x'), 259);
    CString str260(static_cast<char>('y'), 260);
    ASSERT_TRUE(WriteMachineString("L", "A", str259));
    ASSERT_TRUE(WriteMachineString("L", "B", str260));

    CString strOut;
    // A 259-character text reads back whole. One of 260 was stored but fails to read and leaves
    // the output alone, so reading has a lower limit than writing.
    EXPECT_TRUE(ReadMachineString("L", "A", strOut));
    EXPECT_EQ(strOut, str259);

    strOut = "unchanged";
    EXPECT_FALSE(ReadMachineString("L", "B", strOut));
    EXPECT_EQ(strOut, "unchanged");
}

TEST_F(StoreFunctionsTest, TextLongerThanTheWriteBufferIsRefusedWhole)
{
    // Writing has its own limit: 271 characters are stored, while 272 are refused and no value is
    // left behind to read.
    EXPECT_TRUE(WriteMachineString("W", "Fits", CString('a', 271)));
    EXPECT_FALSE(WriteMachineString("W", "TooLong", CString('b', 272)));
    CString strOut;
    EXPECT_FALSE(ReadMachineString("W", "TooLong", strOut));
}

TEST_F(StoreFunctionsTest, SubkeyNameOf260CharactersEndsTheListing)
{
    CString strLong(static_cast<char>('Z'), 260);
    // A name of 259 characters is listed; one of 260 ends the listing, yet the call still returns
    // true with what came before it.
    ASSERT_TRUE(EnsureMachineKey("N\\A" + CString('x', 258)));  // 259 characters
    ASSERT_TRUE(EnsureMachineKey("N\\" + strLong));
    ASSERT_TRUE(EnsureMachineKey("N\\~after"));  // listed after the long name: not reached

    CStringArray arr;
    EXPECT_TRUE(ListMachineSubkeys("N", arr));
    ASSERT_EQ(arr.GetSize(), 1);
    EXPECT_EQ(arr.GetAt(0).GetLength(), 259);
}

TEST_F(StoreFunctionsTest, SecondWriteOfAValueReplacesTheFirst)
{
    ASSERT_TRUE(WriteMachineString("R", "V", "first"));
    // Value names ignore case as key names do, so writing v replaces V.
    ASSERT_TRUE(WriteMachineString("R", "v", "second"));
    CString strOut;
    EXPECT_TRUE(ReadMachineString("R", "V", strOut));
    EXPECT_EQ(strOut, "second");
}

TEST_F(StoreFunctionsTest, NumberIsStoredAsFourLittleEndianBytes)
{
    // -1 cast to 32 bits unsigned is all ones, so each of the four stored bytes should be 0xFF.
    ASSERT_TRUE(WriteMachineDword("D", "Minus one", static_cast<std::uint32_t>(-1)));
    ASSERT_TRUE(WriteMachineDword("D", "Reg", 7485));

    StoreKey hKey = nullptr;
    ASSERT_EQ(StoreOpenKey(kStoreLocalMachine, "D", &hKey), 0);
    unsigned char data[8] = {};
    std::uint32_t nSize = sizeof data;
    std::uint32_t nKind = 0;
    ASSERT_EQ(StoreQueryValue(hKey, "Reg", &nKind, data, &nSize), 0);
    EXPECT_EQ(nKind, kStoreValueNumber);
    ASSERT_EQ(nSize, 4u);
    // Rebuilding the number low byte first gives back 7485, so the bytes are stored in
    // little-endian order.
    EXPECT_EQ(data[0] | (data[1] << 8) | (data[2] << 16) | (data[3] << 24), 7485);
    // The size is passed in and out: after a query it holds the data length, so it is reset to the
    // buffer's room before the next query.
    nSize = sizeof data;
    // The kind may be null when only the data is wanted.
    ASSERT_EQ(StoreQueryValue(hKey, "Minus one", nullptr, data, &nSize), 0);
    EXPECT_EQ(data[0] & data[1] & data[2] & data[3], 0xFF);
    StoreCloseKey(hKey);
}

TEST_F(StoreFunctionsTest, JoinPutsOneBackslashBetweenTheNames)
{
    CString strOut;
    EXPECT_EQ(JoinKeyPath(strOut, "Modbus", "Help"), "Modbus\\Help");
    EXPECT_EQ(strOut, "Modbus\\Help");
    // An empty name still gets the backslash, which gives the kind of path that
    // PathsWithAnEmptyNameNameNoKey shows names no key.
    EXPECT_EQ(JoinKeyPath(strOut, "", "Child"), "\\Child");
    EXPECT_EQ(BuildKeyPath(strOut, "Parent", ""), "Parent\\");
}

TEST_F(StoreFunctionsTest, TrimmedReadDropsWhiteSpace)
{
    ASSERT_TRUE(WriteMachineString("T", "Port", " COM3\t"));
    ASSERT_TRUE(WriteMachineString("T", "Blank", " \t \t"));
    CString strOut;
    EXPECT_TRUE(ReadMachineStringTrimmed("T", "Port", strOut));
    EXPECT_EQ(strOut, "COM3");
    CString strBlank;
    // Text made only of spaces and tabs trims to empty, so the read reports false and leaves the
    // output empty.
    EXPECT_FALSE(ReadMachineStringTrimmed("T", "Blank", strBlank));
    EXPECT_EQ(strBlank, "");
}

TEST_F(StoreFunctionsTest, EnsureDoesNotDisturbAnExistingKey)
{
    // The write creates E\\K on the way, and ensuring the key again keeps its value.
    ASSERT_TRUE(WriteMachineString("E\\K", "V", "kept"));
    EXPECT_TRUE(EnsureMachineKey("E\\K"));
    CString strOut;
    EXPECT_TRUE(ReadMachineString("E\\K", "V", strOut));
    EXPECT_EQ(strOut, "kept");
}

TEST_F(StoreFunctionsTest, HandleOfADeletedKeyNoLongerReachesTheTree)
{
    ASSERT_TRUE(EnsureMachineKey("H\\K"));
    StoreKey hKey = nullptr;
    ASSERT_EQ(StoreOpenKey(kStoreLocalMachine, "H\\K", &hKey), 0);
    ASSERT_EQ(StoreDeleteKey(kStoreLocalMachine, "H\\K"), 0);
    const unsigned char data[] = {'x'};
    // The handle opened before the delete can no longer add values or child keys, so nothing
    // brings H\\K back, yet closing it still succeeds once.
    EXPECT_NE(StoreSetValue(hKey, "V", kStoreValueText, data, 1), 0);
    StoreKey hChild = nullptr;
    EXPECT_NE(StoreCreateKey(hKey, "Child", &hChild), 0);
    EXPECT_EQ(StoreCloseKey(hKey), 0);
    EXPECT_FALSE(MachineKeyExists("H\\K"));
    EXPECT_NE(StoreCloseKey(hKey), 0);  // closed already
}

}  // namespace
