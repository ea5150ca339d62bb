// The line settings a transaction gives a COM port that its previous user
// left set up for another purpose (Windows keeps the DCB between opens).
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/comm_state.h"

namespace {

// A port as a terminal or handshaking program leaves it: every flag that
// holds back, drops or replaces bytes set, odd framing, its own characters.
DCB LeftByAnotherProgram(DWORD nDtrControl, DWORD nRtsControl)
{
    DCB state;
    ZeroMemory(&state, sizeof state);
    state.DCBlength = sizeof state;
    state.BaudRate = 2400;
    state.ByteSize = 7;
    state.Parity = EVENPARITY;
    state.StopBits = TWOSTOPBITS;
    state.fBinary = FALSE;
    state.fParity = TRUE;
    state.fOutxCtsFlow = TRUE;
    state.fOutxDsrFlow = TRUE;
    state.fDtrControl = nDtrControl;
    state.fDsrSensitivity = TRUE;
    state.fTXContinueOnXoff = TRUE;
    state.fOutX = TRUE;
    state.fInX = TRUE;
    state.fErrorChar = TRUE;
    state.fNull = TRUE;
    state.fRtsControl = nRtsControl;
    state.fAbortOnError = TRUE;
    state.XonLim = 100;
    state.XoffLim = 200;
    state.XonChar = 0x11;
    state.XoffChar = 0x13;
    state.ErrorChar = '?';
    state.EofChar = 0x1A;
    state.EvtChar = '\n';
    return state;
}

TEST(CommStateTest, TheTransactionsFramingAndNothingThatHoldsBackOrDropsBytes)
{
    const DCB reported = LeftByAnotherProgram(DTR_CONTROL_HANDSHAKE, RTS_CONTROL_TOGGLE);
    const DCB state = CommStateToSet(reported, 19200, 0x100 | NOPARITY);

    EXPECT_EQ(state.DCBlength, sizeof(DCB));
    EXPECT_EQ(state.BaudRate, 19200u);
    EXPECT_EQ(state.ByteSize, 8);
    EXPECT_EQ(state.Parity, NOPARITY);
    EXPECT_EQ(state.StopBits, ONESTOPBIT);
    EXPECT_TRUE(state.fBinary);
    // CTS and DSR low (an RS-485 adapter that does not wire them) would
    // hold every request back.
    EXPECT_FALSE(state.fOutxCtsFlow);
    EXPECT_FALSE(state.fOutxDsrFlow);
    // DSR low would drop every received byte.
    EXPECT_FALSE(state.fDsrSensitivity);
    // One framing error would stop reads and writes until it is cleared.
    EXPECT_FALSE(state.fAbortOnError);
    EXPECT_FALSE(state.fOutX);
    EXPECT_FALSE(state.fInX);
    EXPECT_FALSE(state.fNull);
    EXPECT_FALSE(state.fErrorChar);
}

TEST(CommStateTest, TheDriversLineControlAndCharactersStay)
{
    // An RS-485 adapter may switch its direction with RTS.
    const DWORD dtrControls[] = {DTR_CONTROL_DISABLE, DTR_CONTROL_ENABLE, DTR_CONTROL_HANDSHAKE};
    const DWORD rtsControls[] = {RTS_CONTROL_DISABLE, RTS_CONTROL_ENABLE, RTS_CONTROL_HANDSHAKE,
                                 RTS_CONTROL_TOGGLE};
    for (const DWORD nDtrControl : dtrControls) {
        for (const DWORD nRtsControl : rtsControls) {
            SCOPED_TRACE(testing::Message() << "DTR " << nDtrControl << ", RTS " << nRtsControl);
            const DCB reported = LeftByAnotherProgram(nDtrControl, nRtsControl);
            const DCB state = CommStateToSet(reported, 9600, NOPARITY);
            EXPECT_EQ(DWORD{state.fDtrControl}, nDtrControl);
            EXPECT_EQ(DWORD{state.fRtsControl}, nRtsControl);
            EXPECT_EQ(DWORD{state.fParity}, DWORD{reported.fParity});
            EXPECT_EQ(DWORD{state.fTXContinueOnXoff}, DWORD{reported.fTXContinueOnXoff});
            EXPECT_EQ(state.XonLim, reported.XonLim);
            EXPECT_EQ(state.XoffLim, reported.XoffLim);
            EXPECT_EQ(state.XonChar, reported.XonChar);
            EXPECT_EQ(state.XoffChar, reported.XoffChar);
            EXPECT_EQ(state.ErrorChar, reported.ErrorChar);
            EXPECT_EQ(state.EofChar, reported.EofChar);
            EXPECT_EQ(state.EvtChar, reported.EvtChar);
        }
    }
}

}  // namespace
