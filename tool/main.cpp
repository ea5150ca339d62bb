// Entry point: one command per run; exit status 0 after a handled command,
// 2 whenever the usage text is printed instead.
#include "net/ipv4_checks.h"
#include "tool/entry/arguments.h"
#include "tool/entry/dispatch.h"
#include "tool/context/tool_context.h"

int main(int argc, char* argv[])
{
    CaptureArguments(g_arrArguments, argc, argv);
    LoadToolConfiguration();

    if (g_arrArguments.GetSize() < 2) {
        g_toolContext.PrintUsage();
        return 2;
    }

    CString strKeyword = g_arrArguments.GetAt(1);
    StartupSockets();

    bool bMatched = false;
    bool bResult = DispatchCommand(g_toolContext, strKeyword, g_arrArguments, bMatched);
    if (!bMatched || !bResult) {
        g_toolContext.PrintUsage();
        return 2;
    }

    CleanupSockets();
    g_toolContext.DeleteRegistryTree();
    return 0;
}
