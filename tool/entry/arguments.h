// The argument list of the run.
#pragma once

#include "platform/strings.h"

// Program path, command keyword and the command's arguments, without "NOWARN".
extern CStringArray g_arrArguments;

// Appends argv to arrArguments, leaving out every "NOWARN" (any case), and
// shows the disclaimer unless one was met.
void CaptureArguments(CStringArray& arrArguments, int argc, char* argv[]);
