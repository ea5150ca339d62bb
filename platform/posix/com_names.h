// COM port numbers and the Linux serial devices that stand for them (the
// Linux side only: on Windows a COM name is the system's own).
//
// One fixed rule, used both to open a port and to name the ports the listing
// finds:
//   COM1  to COM32  -> /dev/ttyS0   to /dev/ttyS31
//   COM33 to COM64  -> /dev/ttyUSB0 to /dev/ttyUSB31
//   COM65 to COM96  -> /dev/ttyACM0 to /dev/ttyACM31
#pragma once

#include "platform/strings.h"

// The device path for a COM number ("/dev/ttyUSB0" for 33); empty when the
// number has no device.
CString ComNumberToDevice(int nComNumber);

// The COM number of a device, given as a path ("/dev/ttyUSB0") or a bare
// name ("ttyUSB0"); 0 when the device has no COM number.
int DeviceToComNumber(const CString& strDevice);

// The device path for a port name as the masters and the listing write it:
// "\\.\COM3", "COM3" (COM in any case). A text that is already a device path
// ("/dev/...") is returned unchanged; anything else gives an empty text.
CString ComPortPathToDevice(const CString& strPortPath);
