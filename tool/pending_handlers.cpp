// Commands and steps not built yet. Each falls to the usage text like an
// unknown word; this file shrinks as the commands are built and then goes.
#include "tool/tool_context.h"
#include "net/ipv4_checks.h"


