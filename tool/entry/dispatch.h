// The command keyword table and its dispatch.
#pragma once

#include "platform/strings.h"

class CToolContext;

// Runs the handler of the first keyword that equals strKeyword (without
// regard to case). Returns false in bMatched when no keyword matches; the
// result is the handler's result (false when nothing matched).
bool DispatchCommand(CToolContext& context, const CString& strKeyword, CStringArray& arrArguments,
                     bool& bMatched);
