// The serial device keys on Windows, copied from the registry (see
// platform/common/device_key_writer.h for what the keys hold and when the
// key store asks for them).
#pragma once

#include <windows.h>

#include "platform/common/device_key_writer.h"

// The same from another registry key laid out like
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum (for tests): its FTDIBUS,
// ACPI and USB subkeys are copied below the store's
// "SYSTEM\CurrentControlSet\Enum".
void PopulateDeviceKeysFrom(HKEY hRoot, const char* pszEnumPath, CDeviceKeyWriter& writer);
