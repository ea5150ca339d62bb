#include "platform/win32/comm_state.h"

DCB CommStateToSet(const DCB& reported, int nBaudRate, int nParity)
{
    DCB state = reported;
    state.BaudRate = static_cast<DWORD>(nBaudRate);
    state.ByteSize = 8;
    state.Parity = static_cast<BYTE>(nParity & 0xFF);
    state.StopBits = ONESTOPBIT;
    // Frames are binary: a port left with XON/XOFF flow control (a
    // terminal program's setting, a terminal device's default) would
    // swallow the bytes 0x11 and 0x13 of a reply, and NUL stripping or
    // an error character would drop or replace others.
    state.fBinary = TRUE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fNull = FALSE;
    state.fErrorChar = FALSE;
    // The modem lines are ignored, as on Linux: an RS-485 adapter seldom
    // wires CTS and DSR, and low they would hold back every request (output
    // flow control) or drop every received byte (DSR sensitivity). One
    // framing error must not stop the port until someone clears it.
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDsrSensitivity = FALSE;
    state.fAbortOnError = FALSE;
    // DTR and RTS control stay as the driver has them: an RS-485 adapter
    // may switch its direction with RTS.
    return state;
}
