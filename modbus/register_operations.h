// Register operations: the only way the command handlers reach a module.
//
// Each operation configures a master for one request with the tool's fixed
// settings (unit 255, function 3 or 6), runs it with the tool's tries and
// hands back a success flag and the values as decimal text. Registers are
// 1-based holding-register numbers (40008 is 8). Nothing is printed.
#pragma once

#include "modbus/rtu_master.h"
#include "modbus/tcp_master.h"
#include "platform/strings.h"

// Register values reach the callers as decimal text.
inline constexpr const char* kRegisterValueFormat = "%d";

// Serial (nPort is the COM number, nBaud the line speed).
bool RtuReadRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, CString& strValue);
bool RtuCheckRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nExpected);
bool RtuReadRegisters(CRtuMaster& rtu, int nPort, int nBaud, int nFirst, int nCount, CStringArray& arrValues);
bool RtuReadRegisterPairs(CRtuMaster& rtu, int nPort, int nBaud, int nFirst, int nCount, CStringArray& arrValues);
bool RtuWriteRegister(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nValue, bool bVerify);
bool RtuWriteRegisterTwice(CRtuMaster& rtu, int nPort, int nBaud, int nRegister, int nValue, bool bVerify);

// Ethernet (strIp is the module's IPv4 address text).
bool TcpReadRegister(CTcpMaster& tcp, const CString& strIp, int nRegister, CString& strValue);
bool TcpReadRegisters(CTcpMaster& tcp, const CString& strIp, int nFirst, int nCount, CStringArray& arrValues);
bool TcpReadRegisterPairs(CTcpMaster& tcp, const CString& strIp, int nFirst, int nCount, CStringArray& arrValues);
bool TcpWriteRegister(CTcpMaster& tcp, const CString& strIp, int nRegister, int nValue, bool bVerify);
bool TcpWriteRegisterTwice(CTcpMaster& tcp, const CString& strIp, int nRegister, int nValue, bool bVerify);
