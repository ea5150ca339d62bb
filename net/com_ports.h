// COM port listing and baud scan (COMPORTS, COMSCAN, COMSCANALL).
#pragma once

#include "modbus/rtu_master.h"
#include "platform/strings.h"

// Prints the COM ports that the device keys name and that open, pass by pass
// (FTDI, fixed, USB). nMode 0 only lists; 1 also scans each port until a
// module is found; 2 scans every listed port. Always true.
bool ListComPorts(CRtuMaster& rtu, int nMode);

// Tries the five baud rates on the port, one read of register 1 each; true
// when a module answered.
bool ScanComPort(CRtuMaster& rtu, CString& strPortName);
