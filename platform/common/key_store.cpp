// The key store as a tree in memory, private to the run; the device keys
// are copied into it from the system on first use.
#include "platform/key_store.h"

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/common/device_key_writer.h"

namespace {

// Names are ordered as the registry orders them: character by character,
// letters folded to upper case.
char FoldCase(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Folds only ASCII a to z, so every other byte compares by raw value; a name that is a prefix of
// another sorts first, e.g. "USB" before "usb1".
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            unsigned char ca = static_cast<unsigned char>(FoldCase(a[i]));
            unsigned char cb = static_cast<unsigned char>(FoldCase(b[i]));
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

// Two names are equal when neither sorts before the other, e.g. "system" and "SYSTEM".
bool EqualNoCase(const std::string& a, const std::string& b)
{
    NoCaseLess less;
    return !less(a, b) && !less(b, a);
}

// nKind holds whatever kind the caller passed; only kStoreValueText gets special handling, in
// StoreQueryValue.
struct StoredValue {
    std::uint32_t nKind = 0;
    std::vector<unsigned char> data;
};

// Subkeys and values are looked up without regard to letter case, so setting "PortName" and then
// "PORTNAME" writes one value. The parent's map owns the child through shared_ptr, and pParent is
// a plain pointer back to that parent.
struct KeyNode {
    std::string strName;
    KeyNode* pParent = nullptr;
    // Set when the key is deleted; handles that still hold the node then get kStoreKeyDeleted from
    // every call.
    bool bDeleted = false;
    std::map<std::string, std::shared_ptr<KeyNode>, NoCaseLess> subkeys;
    std::map<std::string, StoredValue, NoCaseLess> values;
};

const long kStoreKeyDeleted = 1018;
const char* const kDeviceRootName = "SYSTEM";

}  // namespace

// A handle shares ownership of its node, so a node removed from the tree stays valid for as long
// as a handle to it exists.
struct StoreKeyHandle {
    std::shared_ptr<KeyNode> node;
};

namespace {

StoreKeyHandle g_rootHandle{std::make_shared<KeyNode>()};
// Every handle NewHandle made and not yet closed; NodeOf accepts only these and the root handle,
// which is never in the set and never deleted.
std::set<StoreKeyHandle*> g_openHandles;
bool g_bDeviceKeysEnabled = true;
// Set once population has run, so it runs at most once until ResetKeyStore clears it.
bool g_bDeviceKeysAdded = false;

// Splits a path into its names; false when a name is empty (a leading,
// trailing or doubled backslash). An empty path gives no names.
bool SplitPath(const char* pszPath, std::vector<std::string>& names)
{
    names.clear();
    if (!pszPath || !*pszPath)
        return true;
    std::string strPath(pszPath);
    size_t start = 0;
    for (;;) {
        size_t end = strPath.find('\\', start);
        std::string strName = strPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (strName.empty())
            return false;
        names.push_back(strName);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

KeyNode* FindChild(KeyNode& node, const std::string& strName)
{
    auto it = node.subkeys.find(strName);
    return it == node.subkeys.end() ? nullptr : it->second.get();
}

// Returns the existing child if one matches in any letter case, otherwise adds one; it never
// fails.
KeyNode* AddChild(KeyNode& node, const std::string& strName)
{
    KeyNode* pChild = FindChild(node, strName);
    if (pChild)
        return pChild;
    auto child = std::make_shared<KeyNode>();
    child->strName = strName;
    child->pParent = &node;
    pChild = child.get();
    node.subkeys.emplace(strName, std::move(child));
    return pChild;
}

// With bCreate every missing name is added, so the walk cannot fail; without it the first missing
// name gives nullptr. An empty name list gives start itself.
KeyNode* WalkPath(KeyNode& start, const std::vector<std::string>& names, bool bCreate)
{
    KeyNode* pNode = &start;
    for (const std::string& strName : names) {
        KeyNode* pNext = bCreate ? AddChild(*pNode, strName) : FindChild(*pNode, strName);
        if (!pNext)
            return nullptr;
        pNode = pNext;
    }
    return pNode;
}

// Finds the node's own shared_ptr in its parent's map, so a new handle shares ownership with the
// tree; the node must still sit in that map.
std::shared_ptr<KeyNode> SharedOf(KeyNode* pNode)
{
    if (!pNode->pParent)
        return g_rootHandle.node;
    return pNode->pParent->subkeys.find(pNode->strName)->second;
}

// Writes the device keys straight into the tree.
class CTreeDeviceKeyWriter : public CDeviceKeyWriter {
public:
    bool AddKey(const std::string& strPath) override { return Reach(strPath) != nullptr; }

    bool SetText(const std::string& strPath, const std::string& strValueName, const std::string& strText) override
    {
        KeyNode* pNode = Reach(strPath);
        if (!pNode)
            return false;
        // operator[] adds the value if it is missing and replaces kind and bytes if present; the
        // text is stored without a terminating zero, which StoreQueryValue adds back.
        StoredValue& value = pNode->values[strValueName];
        value.nKind = kStoreValueText;
        value.data.assign(strText.begin(), strText.end());
        return true;
    }

private:
    static KeyNode* Reach(const std::string& strPath)
    {
        std::vector<std::string> names;
        // An empty path or one with an empty name fails; otherwise every missing key on the path
        // is created.
        if (!SplitPath(strPath.c_str(), names) || names.empty())
            return nullptr;
        return WalkPath(*g_rootHandle.node, names, true);
    }
};

// The device keys appear the first time the root is looked into or anything
// below "SYSTEM" is reached, so a run that never lists ports never looks
// for them.
void AddDeviceKeysOnFirstUse(const KeyNode* pStart, const std::vector<std::string>* pNames)
{
    // Only operations that start at the store's root count; a path opened from a subkey handle
    // never triggers population.
    if (g_bDeviceKeysAdded || !g_bDeviceKeysEnabled || pStart != g_rootHandle.node.get())
        return;
    // A null name list (listing or counting the root) or an empty path (the root itself) triggers
    // population too; a first name other than SYSTEM, in any letter case, does not.
    if (pNames && !pNames->empty() && !EqualNoCase((*pNames)[0], kDeviceRootName))
        return;
    // The flag is set before PopulateDeviceKeys runs, so it is not run again even if the writer's
    // calls fail.
    g_bDeviceKeysAdded = true;
    CTreeDeviceKeyWriter writer;
    PopulateDeviceKeys(writer);
}

KeyNode* NodeOf(StoreKey hKey)
{
    if (!hKey)
        return nullptr;
    // A pointer that is neither the root handle nor an open handle, such as one already closed,
    // gives nullptr and so kStoreInvalidHandle; it is only compared, never followed.
    if (hKey != &g_rootHandle && g_openHandles.count(hKey) == 0)
        return nullptr;
    return hKey->node.get();
}

long HandleStatus(KeyNode* pNode)
{
    if (!pNode)
        return kStoreInvalidHandle;
    return pNode->bDeleted ? kStoreKeyDeleted : 0;
}

StoreKey NewHandle(KeyNode* pNode)
{
    // Each call allocates a fresh handle, even for a key already open; the caller owns it until
    // StoreCloseKey or ResetKeyStore.
    StoreKey hKey = new StoreKeyHandle{SharedOf(pNode)};
    g_openHandles.insert(hKey);
    return hKey;
}

// *phKey is cleared first, so it is null after every failure. Opening never creates keys, while
// creating adds every missing key on the path, and an empty path gives a new handle to the start
// key itself.
long OpenOrCreate(StoreKey root, const char* pszPath, StoreKey* phKey, bool bCreate)
{
    if (!phKey)
        return kStoreInvalidHandle;
    *phKey = nullptr;
    KeyNode* pStart = NodeOf(root);
    if (long nStatus = HandleStatus(pStart))
        return nStatus;
    std::vector<std::string> names;
    if (!SplitPath(pszPath, names))
        return kStoreBadPath;
    // Population runs before the walk, so the first open of a path under SYSTEM already finds the
    // device keys.
    AddDeviceKeysOnFirstUse(pStart, &names);
    KeyNode* pNode = WalkPath(*pStart, names, bCreate);
    if (!pNode)
        return kStoreNotFound;
    *phKey = NewHandle(pNode);
    return 0;
}

}  // namespace

// The root is offered as a handle that StoreCloseKey accepts but never frees.
StoreKey const kStoreLocalMachine = &g_rootHandle;

long StoreOpenKey(StoreKey root, const char* pszPath, StoreKey* phKey)
{
    return OpenOrCreate(root, pszPath, phKey, false);
}

long StoreCreateKey(StoreKey root, const char* pszPath, StoreKey* phKey)
{
    return OpenOrCreate(root, pszPath, phKey, true);
}

// Subkeys come in NoCaseLess order; each call steps through the map from its start, so listing n
// subkeys takes about n squared over two steps.
long StoreEnumKey(StoreKey hKey, std::uint32_t nIndex, char* pszName, std::uint32_t nNameSize)
{
    KeyNode* pNode = NodeOf(hKey);
    if (long nStatus = HandleStatus(pNode))
        return nStatus;
    AddDeviceKeysOnFirstUse(pNode, nullptr);
    if (nIndex >= pNode->subkeys.size())
        return kStoreNoMoreItems;
    auto it = pNode->subkeys.begin();
    std::advance(it, nIndex);
    const std::string& strName = it->second->strName;
    // The buffer must hold the name and its zero: a 4-character name needs nNameSize 5. A smaller
    // buffer gets kStoreMoreData and is left untouched.
    if (!pszName || strName.size() + 1 > nNameSize)
        return kStoreMoreData;
    std::memcpy(pszName, strName.c_str(), strName.size() + 1);
    return 0;
}

long StoreQuerySubkeyCount(StoreKey hKey, std::uint32_t* pnSubkeys)
{
    KeyNode* pNode = NodeOf(hKey);
    if (long nStatus = HandleStatus(pNode))
        return nStatus;
    AddDeviceKeysOnFirstUse(pNode, nullptr);
    if (pnSubkeys)
        *pnSubkeys = static_cast<std::uint32_t>(pNode->subkeys.size());
    return 0;
}

long StoreQueryValue(StoreKey hKey, const char* pszValueName, std::uint32_t* pnKind, unsigned char* pData,
                     std::uint32_t* pnSize)
{
    KeyNode* pNode = NodeOf(hKey);
    if (long nStatus = HandleStatus(pNode))
        return nStatus;
    auto it = pNode->values.find(pszValueName ? pszValueName : "");
    if (it == pNode->values.end())
        return kStoreNotFound;
    const StoredValue& value = it->second;
    if (pnKind)
        *pnKind = value.nKind;
    // Text stored without its terminating zero is handed back with one.
    bool bAddZero = value.nKind == kStoreValueText && (value.data.empty() || value.data.back() != 0);
    // Example: the text "COM3" stored as 4 bytes needs 5, while a text that already ends in zero
    // needs only its own size.
    std::uint32_t nNeeded = static_cast<std::uint32_t>(value.data.size() + (bAddZero ? 1 : 0));
    // Without a size pointer, only a call with no data pointer succeeds, as a bare check that the
    // value exists.
    if (!pnSize)
        return pData ? kStoreMoreData : 0;
    // A null data pointer asks for the size: the needed size is reported and the call succeeds.
    if (!pData) {
        *pnSize = nNeeded;
        return 0;
    }
    // Too small a buffer gets the needed size and no bytes, so the caller can retry with that
    // size.
    if (nNeeded > *pnSize) {
        *pnSize = nNeeded;
        return kStoreMoreData;
    }
    if (!value.data.empty())
        std::memcpy(pData, value.data.data(), value.data.size());
    if (bAddZero)
        pData[value.data.size()] = 0;
    *pnSize = nNeeded;
    return 0;
}

long StoreSetValue(StoreKey hKey, const char* pszValueName, std::uint32_t nKind, const unsigned char* pData,
                   std::uint32_t nLength)
{
    KeyNode* pNode = NodeOf(hKey);
    if (long nStatus = HandleStatus(pNode))
        return nStatus;
    // A null pointer is accepted only with length zero, which stores an empty value.
    if (!pData && nLength > 0)
        return kStoreMoreData;
    // A null name stands for the empty name; an existing value is replaced, kind included.
    StoredValue& value = pNode->values[pszValueName ? pszValueName : ""];
    value.nKind = nKind;
    value.data.assign(pData, pData + nLength);
    return 0;
}

long StoreDeleteKey(StoreKey root, const char* pszPath)
{
    KeyNode* pStart = NodeOf(root);
    if (long nStatus = HandleStatus(pStart))
        return nStatus;
    std::vector<std::string> names;
    if (!SplitPath(pszPath, names) || names.empty())
        return kStoreBadPath;
    AddDeviceKeysOnFirstUse(pStart, &names);
    KeyNode* pNode = WalkPath(*pStart, names, false);
    if (!pNode)
        return kStoreNotFound;
    // Only a key without subkeys can be deleted; otherwise the key stays and the call fails.
    if (!pNode->subkeys.empty())
        return kStoreHasSubkeys;
    // Open handles keep the node alive; they see it as deleted.
    pNode->bDeleted = true;
    KeyNode* pParent = pNode->pParent;
    pNode->pParent = nullptr;
    // The name is copied before erase, because erasing can drop the node's last shared_ptr and
    // free the node together with its strName.
    std::string strName = pNode->strName;
    pParent->subkeys.erase(strName);
    return 0;
}

long StoreCloseKey(StoreKey hKey)
{
    // Closing the root always succeeds and frees nothing; any other handle is freed once, and a
    // second close no longer finds it in g_openHandles and fails.
    if (hKey == &g_rootHandle)
        return 0;
    if (!hKey || g_openHandles.erase(hKey) == 0)
        return kStoreInvalidHandle;
    delete hKey;
    return 0;
}

// Every open handle is freed, so handles still held by callers become invalid; the tree becomes
// one empty root, the device keys are added again on next use, and g_bDeviceKeysEnabled keeps its
// value.
void ResetKeyStore()
{
    for (StoreKeyHandle* hKey : g_openHandles)
        delete hKey;
    g_openHandles.clear();
    g_rootHandle.node = std::make_shared<KeyNode>();
    g_bDeviceKeysAdded = false;
}

void SetDeviceKeysEnabled(bool bEnabled)
{
    g_bDeviceKeysEnabled = bEnabled;
}
