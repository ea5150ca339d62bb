// The operating system's serial device keys, as the key store shows them.
//
// The COM port listing reads the serial devices from the key store, below
//   SYSTEM\CurrentControlSet\Enum\FTDIBUS
//   SYSTEM\CurrentControlSet\Enum\ACPI
//   SYSTEM\CurrentControlSet\Enum\USB
// (device key, then one key per device instance carrying "FriendlyName",
// with a subkey "Device Parameters" carrying "PortName"). Each side of the
// platform layer supplies them its own way: Linux builds them from
// /sys/class/tty, Windows copies them from its registry.
//
// The key store calls PopulateDeviceKeys once per run (and again after
// ResetKeyStore), the first time anything below "SYSTEM" is opened, created
// or deleted, or the root's subkeys are listed or counted, before it carries
// out that operation. SetDeviceKeysEnabled(false) (platform/key_store.h)
// keeps it from being called. The function adds the keys through the writer,
// which works on the store directly (no handles, no recursion into the lazy
// population).
#pragma once

#include <string>

class CDeviceKeyWriter {
public:
    virtual ~CDeviceKeyWriter() = default;

    // Creates the key with every missing key above it; the path is relative
    // to the store's root, e.g. "SYSTEM\\CurrentControlSet\\Enum\\USB".
    // False when the path names no key (empty name in it).
    virtual bool AddKey(const std::string& strPath) = 0;

    // Sets a text value on the key, creating the key first when missing.
    virtual bool SetText(const std::string& strPath, const std::string& strValueName,
                         const std::string& strText) = 0;
};

// Adds the device keys of the serial ports the system knows.
void PopulateDeviceKeys(CDeviceKeyWriter& writer);
