// Store functions: every key store access of the program goes through these.
//
// Each opens what it needs, does one thing, closes what it opened and
// reports only by its result; none prints or keeps state. The Machine forms
// work on the root kStoreLocalMachine, the only root the program uses.
#pragma once

#include <cstdint>

#include "platform/key_store.h"
#include "platform/strings.h"

// ---- working functions, on any root ----

// True when the key is deleted, with everything below it, or does not open.
bool DeleteKeyTree(StoreKey root, const CString& strPath);
// True when the key opens.
bool KeyExists(StoreKey root, const CString& strPath);
// Appends the names of the direct subkeys in ascending order of name (without
// regard to case); false, the list unchanged, when the key does not open.
bool ListSubkeys(StoreKey root, const CString& strPath, CStringArray& arrNames);
// The number of direct subkeys; 0 when the key does not open.
std::uint32_t CountSubkeys(StoreKey root, const CString& strPath);
// True when the key exists afterwards (created with any missing keys above
// it, or there before). A path beginning with two backslashes is refused.
bool CreateKey(StoreKey root, const CString& strPath);
// strOut = parent, one backslash, child; returns strOut.
CString BuildKeyPath(CString& strOut, const CString& strParent, const CString& strChild);
// Reads a text value of up to 259 characters; false, strOut unchanged, when
// the key or value cannot be read or the value is longer.
bool ReadKeyString(StoreKey root, const CString& strPath, const CString& strValueName, CString& strOut);
// ReadKeyString, then trims strOut; true when it is not empty.
bool ReadKeyStringTrimmed(StoreKey root, const CString& strPath, const CString& strValueName, CString& strOut);
// Stores a text value (without terminating zero), creating the key.
bool WriteKeyString(StoreKey root, const CString& strPath, const CString& strValueName, const CString& strText);
// Stores a 32-bit number value, creating the key.
bool WriteKeyDword(StoreKey root, const CString& strPath, const CString& strValueName, std::uint32_t nValue);

// ---- the same on kStoreLocalMachine ----

// Deletes the tree when the key exists; true for a key that does not.
bool DeleteMachineKeyTree(const CString& strPath);
bool MachineKeyExists(const CString& strPath);
bool ListMachineSubkeys(const CString& strPath, CStringArray& arrNames);
std::uint32_t CountMachineSubkeys(const CString& strPath);
// An existing key is only opened, never created again.
bool EnsureMachineKey(const CString& strPath);
CString JoinKeyPath(CString& strOut, const CString& strParent, const CString& strChild);
bool ReadMachineStringTrimmed(const CString& strPath, const CString& strValueName, CString& strOut);
bool ReadMachineString(const CString& strPath, const CString& strValueName, CString& strOut);
bool WriteMachineString(const CString& strPath, const CString& strValueName, const CString& strText);
bool WriteMachineDword(const CString& strPath, const CString& strValueName, std::uint32_t nValue);
