// The line settings a transaction gives a COM port, made from the DCB the
// driver reports (Windows keeps a port's DCB between opens, so it holds
// whatever the port's previous user set).
#pragma once

#include <windows.h>

// reported with the transaction's baud rate, 8 data bits, the parity (low
// byte of the code) and one stop bit, and without the settings that would
// lose or hold back a binary frame; DTR and RTS control stay as reported.
DCB CommStateToSet(const DCB& reported, int nBaudRate, int nParity);
