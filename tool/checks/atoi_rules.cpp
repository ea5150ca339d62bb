#include "tool/checks/atoi_rules.h"

#include <climits>

namespace {

bool IsAtoiSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

int AtoiText(const CString& strText)
{
    const char* p = strText.GetString();
    while (IsAtoiSpace(*p))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = (*p == '-');
        ++p;
    }
    // Accumulate in a wider type and stop growing once past the 32-bit range,
    // so long digit runs saturate instead of overflowing.
    const long long nLimit = bNegative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long nValue = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (nValue <= nLimit)
            nValue = nValue * 10 + (*p - '0');
    }
    if (nValue > nLimit)
        nValue = nLimit;
    return static_cast<int>(bNegative ? -nValue : nValue);
}
