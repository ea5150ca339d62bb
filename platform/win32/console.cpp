// The disclaimer on Windows: the system's message box.
#include "platform/console.h"

#include <windows.h>

void ShowDisclaimerBox(const char* pszCaption, const char* pszText)
{
    // No owner window and one OK button; the call returns when the user has
    // closed the box, and at once where no desktop can show it.
    ::MessageBoxA(nullptr, pszText, pszCaption, MB_OK);
}
