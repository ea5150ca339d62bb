// Command-line argument parsers. Each returns the value or, after printing
// its one message line, 0 or false; 0 is never an accepted value.
#pragma once

#include "platform/strings.h"

// "COMn" (case-insensitive prefix); n read with atoi rules. A text without
// the prefix prints "Invalid COM port"; n below 1 gives 0 silently.
int ParseComPort(const CString& strText);
// 9600, 19200, 38400, 56000 or 115200; anything else prints "Invalid BAUD rate".
int ParseBaudRate(const CString& strText);
// 1..nMaximum; anything else prints "Invalid input".
int ParseInputNumber(const CString& strText, int nMaximum);
// The input type word (NO, NC, 10C, 10F, 5V, 10V, any case) as its register
// code; anything else prints "Invalid input type - range".
int ParseInputType(const CString& strText);
// True for a usable IPv4 address text; else prints "Invalid IP Address".
bool CheckIpArgument(const CString& strText);
// Checks address, netmask and gateway (gateway "0.0.0.0" is always allowed,
// any other must lie in the address's subnet); each must also read as four
// plain decimal parts (SplitDecimalDottedQuad). On success appends the twelve
// octet texts (address, mask, gateway) to arrOctets and returns true; on
// failure prints one message and leaves arrOctets as it was.
bool ParseIpConfiguration(const CString& strAddress, const CString& strMask, const CString& strGateway,
                          CStringArray& arrOctets);
