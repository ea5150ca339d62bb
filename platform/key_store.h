// Key store: a tree of named keys holding named text and number values.
//
// The tool keeps its catalogue here and reads the operating system's serial
// device keys from here. Keys are named by paths relative to a root: the key
// names from the root down joined with one backslash, no backslash at either
// end ("SOFTWARE\KVL\Services"). Key and value names are matched without
// regard to case; a key keeps the spelling it was created with.
//
// The store is a tree in memory, private to the run, under the one root
// kStoreLocalMachine: the catalogue needs nothing more lasting, and the
// system's own registry would need administrator rights. The serial device
// keys below "SYSTEM" (the ports the system knows: on Linux built from
// /sys/class/tty, on Windows copied from the registry) are added the first
// time anything below "SYSTEM" is opened, created or deleted, or the root's
// subkeys are listed or counted.
//
// Every operation returns 0 on success and a non-zero status otherwise.
#pragma once

#include <cstdint>

// A handle of an open key, or a root. Handles are released with
// StoreCloseKey; a root needs no closing.
struct StoreKeyHandle;
using StoreKey = StoreKeyHandle*;

// The root under which the catalogue and the device keys live.
extern StoreKey const kStoreLocalMachine;

// Value kinds: text (stored without a terminating zero) and a 32-bit number
// (4 bytes, little-endian).
inline constexpr std::uint32_t kStoreValueText = 1;
inline constexpr std::uint32_t kStoreValueNumber = 4;

// Non-zero statuses.
inline constexpr long kStoreNotFound = 2;
inline constexpr long kStoreInvalidHandle = 6;
inline constexpr long kStoreBadPath = 161;
inline constexpr long kStoreMoreData = 234;
inline constexpr long kStoreNoMoreItems = 259;
inline constexpr long kStoreHasSubkeys = 5;

// Opens an existing key. A path with an empty name in it (a leading, trailing
// or doubled backslash) names no key.
long StoreOpenKey(StoreKey root, const char* pszPath, StoreKey* phKey);

// Opens a key, creating it first, together with every missing key above it,
// when it does not exist.
long StoreCreateKey(StoreKey root, const char* pszPath, StoreKey* phKey);

// Copies the name of the subkey at nIndex (from 0, in ascending order of
// name compared without regard to case) with its terminating zero into
// pszName. Fails with kStoreNoMoreItems past the last subkey and with
// kStoreMoreData when the name and its zero do not fit in nNameSize bytes.
long StoreEnumKey(StoreKey hKey, std::uint32_t nIndex, char* pszName, std::uint32_t nNameSize);

// Gives the number of direct subkeys.
long StoreQuerySubkeyCount(StoreKey hKey, std::uint32_t* pnSubkeys);

// Copies a value's data into pData, whose size in bytes is *pnSize. Text
// stored without a terminating zero comes back with one, which must fit too.
// On success *pnSize is the number of bytes copied; with kStoreMoreData it
// is the size that was needed and nothing is copied. pnKind may be null.
long StoreQueryValue(StoreKey hKey, const char* pszValueName, std::uint32_t* pnKind,
                     unsigned char* pData, std::uint32_t* pnSize);

// Stores a value, replacing one of the same name.
long StoreSetValue(StoreKey hKey, const char* pszValueName, std::uint32_t nKind,
                   const unsigned char* pData, std::uint32_t nLength);

// Deletes a key that has no subkeys (kStoreHasSubkeys otherwise). Handles
// still open on it stay valid to close but no longer reach the tree.
long StoreDeleteKey(StoreKey root, const char* pszPath);

// Releases a handle.
long StoreCloseKey(StoreKey hKey);

// ---- test support ----

// Empties the store and closes every handle; the device keys are added
// again on their next use.
void ResetKeyStore();

// Whether the device keys are added on first use below "SYSTEM" (true by
// default). Tests that lay out their own device keys turn it off.
void SetDeviceKeysEnabled(bool bEnabled);
