// Decimal reading of a text by the classic atoi rules, used wherever the
// tool reads a number from a text.
#pragma once

#include "platform/strings.h"

// Leading white space (space, tab, line feed, vertical tab, form feed,
// carriage return) is skipped, then an optional sign, then digits up to the
// first non-digit. No digit gives 0; values beyond the 32-bit range saturate
// at INT_MIN / INT_MAX.
int AtoiText(const CString& strText);
