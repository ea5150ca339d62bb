// The serial device keys on Linux, built from /sys/class/tty (see
// platform/common/device_key_writer.h for what the keys hold and when the
// key store asks for them).
#pragma once

#include <string>

#include "platform/common/device_key_writer.h"

// The same from another folder laid out like /sys/class/tty (for tests).
void PopulateDeviceKeysFrom(const std::string& strTtyClassDir, CDeviceKeyWriter& writer);
