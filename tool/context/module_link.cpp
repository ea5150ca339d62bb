/*
 * Routes each register read and each named step to the Ethernet or the serial path, picked by the
 * constructor that built the link. The address form goes to the context's Modbus/TCP master, the
 * port-and-rate form to its Modbus/RTU master.
 */
#include "tool/context/module_link.h"

#include "modbus/register_operations.h"
#include "tool/context/tool_context.h"

// The port and rate are set and the address stays empty. The address constructor instead leaves
// port and rate at their default of 0.
CModuleLink::CModuleLink(CToolContext& context, int nPort, int nBaud)
    : m_context(context), m_bEthernet(false), m_nPort(nPort), m_nBaud(nBaud)
{
}

CModuleLink::CModuleLink(CToolContext& context, const CString& strIp)
    : m_context(context), m_bEthernet(true), m_strIp(strIp)
{
}

bool CModuleLink::ReadRegister(int nRegister, CString& strValue) const
{
    if (m_bEthernet)
        return TcpReadRegister(m_context.m_tcp, m_strIp, nRegister, strValue);
    return RtuReadRegister(m_context.m_rtu, m_nPort, m_nBaud, nRegister, strValue);
}

bool CModuleLink::ReadRegisters(int nFirst, int nCount, CStringArray& arrValues) const
{
    if (m_bEthernet)
        return TcpReadRegisters(m_context.m_tcp, m_strIp, nFirst, nCount, arrValues);
    return RtuReadRegisters(m_context.m_rtu, m_nPort, m_nBaud, nFirst, nCount, arrValues);
}

bool CModuleLink::ReadRegisterPairs(int nFirst, int nCount, CStringArray& arrValues) const
{
    if (m_bEthernet)
        return TcpReadRegisterPairs(m_context.m_tcp, m_strIp, nFirst, nCount, arrValues);
    return RtuReadRegisterPairs(m_context.m_rtu, m_nPort, m_nBaud, nFirst, nCount, arrValues);
}

// Calls the chosen member function on the shared context, passing only what that path needs.
bool CModuleLink::RunStep(ComStep pfnCom, IpStep pfnIp) const
{
    if (m_bEthernet)
        return (m_context.*pfnIp)(m_strIp);
    return (m_context.*pfnCom)(m_nPort, m_nBaud);
}
