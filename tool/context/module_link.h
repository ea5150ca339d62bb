// One module as the read commands reach it: over a COM port at a baud rate
// (Modbus/RTU through the context's serial master) or at an IPv4 address
// (Modbus/TCP through its Ethernet master). The serial and Ethernet commands
// are twins that read the same registers in the same order; writing each step
// once against a link keeps them from drifting apart.
#pragma once

#include "platform/strings.h"

class CToolContext;

// The two named steps of one stage of a sequence: the serial one takes the
// port and rate, the Ethernet one the module address.
using ComStep = bool (CToolContext::*)(int nPort, int nBaud);
using IpStep = bool (CToolContext::*)(const CString& strIp);

class CModuleLink {
public:
    CModuleLink(CToolContext& context, int nPort, int nBaud);
    CModuleLink(CToolContext& context, const CString& strIp);

    CToolContext& Context() const { return m_context; }
    bool IsEthernet() const { return m_bEthernet; }
    const CString& Ip() const { return m_strIp; }
    int Port() const { return m_nPort; }
    int Baud() const { return m_nBaud; }

    // The register operations of the link's master; see register_operations.h.
    bool ReadRegister(int nRegister, CString& strValue) const;
    bool ReadRegisters(int nFirst, int nCount, CStringArray& arrValues) const;
    bool ReadRegisterPairs(int nFirst, int nCount, CStringArray& arrValues) const;

    // Runs the context's step for this link's kind, so a sequence written
    // once calls the same named steps as the serial and Ethernet commands.
    bool RunStep(ComStep pfnCom, IpStep pfnIp) const;

private:
    CToolContext& m_context;
    bool m_bEthernet;
    int m_nPort = 0;
    int m_nBaud = 0;
    CString m_strIp;
};

// The configuration part of COMGETCONFIG and IPGETCONFIG, after the identity
// lines: reports the first failed step and always returns true.
bool ReadConfigurationOver(const CModuleLink& link);
