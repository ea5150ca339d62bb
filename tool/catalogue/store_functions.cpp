/*
 * Wraps a key store's open, create, enumerate, query, set and delete calls into functions that
 * each open the key they need, do one thing and close it again, reporting only by their result.
 * Writes go through StoreValue, which creates the key as needed and refuses paths beginning with
 * two backslashes. Reads and listings copy through fixed 260-byte buffers. DeleteKeyTree walks
 * down through ListSubkeys and BuildKeyPath, deleting children before the key itself. The Machine
 * forms pass kStoreLocalMachine as the root and only forward, except DeleteMachineKeyTree and
 * EnsureMachineKey, which check for the key first.
 */
#include "tool/catalogue/store_functions.h"

namespace {

// A listed name and a read text value fit a 260-byte buffer with their
// terminating zero; a written text fits 272 bytes with its zero.
const std::uint32_t kNameBufferSize = 260;
const std::uint32_t kValueBufferSize = 260;
const int kWriteBufferSize = 272;

// A path that starts with two backslashes is not a key path of this store.
bool StartsWithDoubleBackslash(const CString& strPath)
{
    return strPath.GetAt(0) == '\\' && strPath.GetAt(1) == '\\';
}

bool StoreValue(StoreKey root, const CString& strPath, const CString& strValueName, std::uint32_t nKind,
                const unsigned char* pData, std::uint32_t nLength)
{
    if (StartsWithDoubleBackslash(strPath))
        return false;
    StoreKey hKey = nullptr;
    // A failed create ends the write before any value is set.
    if (StoreCreateKey(root, strPath, &hKey) != 0) {
        StoreCloseKey(hKey);
        return false;
    }
    bool bStored = StoreSetValue(hKey, strValueName, nKind, pData, nLength) == 0;
    StoreCloseKey(hKey);
    return bStored;
}

}  // namespace

bool DeleteKeyTree(StoreKey root, const CString& strPath)
{
    // All names are taken before anything goes, so the listing never shifts
    // under the deletion.
    CStringArray arrNames;
    ListSubkeys(root, strPath, arrNames);
    // Children are deleted first, so by the time the key itself goes it holds no subkeys. A child
    // that fails to delete is not reported, and the result speaks for this key alone.
    for (int i = 0; i < arrNames.GetSize(); ++i) {
        CString strChild;
        DeleteKeyTree(root, BuildKeyPath(strChild, strPath, arrNames.GetAt(i)));
    }

    StoreKey hKey = nullptr;
    // A key that will not open counts as already gone.
    if (StoreOpenKey(root, strPath, &hKey) != 0)
        return true;
    bool bDeleted = StoreDeleteKey(root, strPath) == 0;
    StoreCloseKey(hKey);
    return bDeleted;
}

bool KeyExists(StoreKey root, const CString& strPath)
{
    StoreKey hKey = nullptr;
    if (StoreOpenKey(root, strPath, &hKey) != 0)
        return false;
    StoreCloseKey(hKey);
    return true;
}

bool ListSubkeys(StoreKey root, const CString& strPath, CStringArray& arrNames)
{
    StoreKey hKey = nullptr;
    if (StoreOpenKey(root, strPath, &hKey) != 0)
        return false;
    char szName[kNameBufferSize];
    // Indices run from 0 until the first call that does not return 0, which ends the listing.
    for (std::uint32_t nIndex = 0; StoreEnumKey(hKey, nIndex, szName, kNameBufferSize) == 0; ++nIndex)
        arrNames.Add(CString(szName));
    StoreCloseKey(hKey);
    return true;
}

std::uint32_t CountSubkeys(StoreKey root, const CString& strPath)
{
    std::uint32_t nSubkeys = 0;
    StoreKey hKey = nullptr;
    if (StoreOpenKey(root, strPath, &hKey) == 0) {
        // A failed count query gives 0, the same as a key that does not open.
        if (StoreQuerySubkeyCount(hKey, &nSubkeys) != 0)
            nSubkeys = 0;
        StoreCloseKey(hKey);
    }
    return nSubkeys;
}

bool CreateKey(StoreKey root, const CString& strPath)
{
    if (StartsWithDoubleBackslash(strPath))
        return false;
    StoreKey hKey = nullptr;
    bool bCreated = StoreCreateKey(root, strPath, &hKey) == 0;
    // The handle is closed only when the create succeeded and so gave one.
    if (bCreated)
        StoreCloseKey(hKey);
    return bCreated;
}

CString BuildKeyPath(CString& strOut, const CString& strParent, const CString& strChild)
{
    strOut = strParent + "\\" + strChild;
    return strOut;
}

bool ReadKeyString(StoreKey root, const CString& strPath, const CString& strValueName, CString& strOut)
{
    StoreKey hKey = nullptr;
    if (StoreOpenKey(root, strPath, &hKey) != 0)
        return false;
    // Zero-filled, so data stored without any zero still ends inside the buffer.
    unsigned char buffer[kValueBufferSize + 1] = {};
    // The store is told 260 bytes, one less than the buffer, so the last byte stays zero. A
    // 260-byte value stored with no zero of its own still ends as a text, and "COM5" stored as 4
    // bytes reads back as "COM5".
    std::uint32_t nSize = kValueBufferSize;
    bool bRead = StoreQueryValue(hKey, strValueName, nullptr, buffer, &nSize) == 0;
    StoreCloseKey(hKey);
    if (!bRead)
        return false;
    // The text ends at the first zero byte of the data.
    strOut = CString(reinterpret_cast<const char*>(buffer));
    return true;
}

bool ReadKeyStringTrimmed(StoreKey root, const CString& strPath, const CString& strValueName, CString& strOut)
{
    // The read's result is not used: on failure strOut keeps what the caller put in it, trimmed.
    ReadKeyString(root, strPath, strValueName, strOut);
    strOut.Trim();
    return !strOut.IsEmpty();
}

bool WriteKeyString(StoreKey root, const CString& strPath, const CString& strValueName, const CString& strText)
{
    // A longer text would not fit the write buffer; it is refused whole
    // rather than cut short.
    if (strText.GetLength() >= kWriteBufferSize)
        return false;
    // For example, 271 characters are written and 272 are refused. The length leaves out the zero,
    // so none is stored.
    return StoreValue(root, strPath, strValueName, kStoreValueText,
                      reinterpret_cast<const unsigned char*>(strText.GetString()),
                      static_cast<std::uint32_t>(strText.GetLength()));
}

bool WriteKeyDword(StoreKey root, const CString& strPath, const CString& strValueName, std::uint32_t nValue)
{
    // The bytes are little-endian: 0x12345678 is stored as 78, 56, 34, 12.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(nValue & 0xFF),
        static_cast<unsigned char>((nValue >> 8) & 0xFF),
        static_cast<unsigned char>((nValue >> 16) & 0xFF),
        static_cast<unsigned char>((nValue >> 24) & 0xFF),
    };
    return StoreValue(root, strPath, strValueName, kStoreValueNumber, bytes, sizeof bytes);
}

bool DeleteMachineKeyTree(const CString& strPath)
{
    // An absent key gives true without listing anything.
    if (!KeyExists(kStoreLocalMachine, strPath))
        return true;
    return DeleteKeyTree(kStoreLocalMachine, strPath);
}

bool MachineKeyExists(const CString& strPath)
{
    return KeyExists(kStoreLocalMachine, strPath);
}

bool ListMachineSubkeys(const CString& strPath, CStringArray& arrNames)
{
    return ListSubkeys(kStoreLocalMachine, strPath, arrNames);
}

std::uint32_t CountMachineSubkeys(const CString& strPath)
{
    return CountSubkeys(kStoreLocalMachine, strPath);
}

bool EnsureMachineKey(const CString& strPath)
{
    if (KeyExists(kStoreLocalMachine, strPath))
        return true;
    return CreateKey(kStoreLocalMachine, strPath);
}

CString JoinKeyPath(CString& strOut, const CString& strParent, const CString& strChild)
{
    return BuildKeyPath(strOut, strParent, strChild);
}

bool ReadMachineStringTrimmed(const CString& strPath, const CString& strValueName, CString& strOut)
{
    return ReadKeyStringTrimmed(kStoreLocalMachine, strPath, strValueName, strOut);
}

bool ReadMachineString(const CString& strPath, const CString& strValueName, CString& strOut)
{
    return ReadKeyString(kStoreLocalMachine, strPath, strValueName, strOut);
}

bool WriteMachineString(const CString& strPath, const CString& strValueName, const CString& strText)
{
    return WriteKeyString(kStoreLocalMachine, strPath, strValueName, strText);
}

bool WriteMachineDword(const CString& strPath, const CString& strValueName, std::uint32_t nValue)
{
    return WriteKeyDword(kStoreLocalMachine, strPath, strValueName, nValue);
}
