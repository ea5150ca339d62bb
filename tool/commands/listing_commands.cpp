// Handlers of the port and address listings. Words after the keyword are
// not read.
#include "net/com_ports.h"
#include "net/local_addresses.h"
#include "tool/context/tool_context.h"

bool CToolContext::ComListPorts(int nMode)
{
    return ListComPorts(m_rtu, nMode);
}

bool CToolContext::IpListAddresses(bool bScan)
{
    return ListLocalIps(bScan);
}
