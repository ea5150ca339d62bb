// IPv4 address texts, host name look-up and the socket layer's start-up.
#pragma once

#include "platform/strings.h"

// The value the address parser gives for a refused text. It is also the value
// of 255.255.255.255, which the parser therefore cannot tell from a refusal.
inline constexpr unsigned int kInaddrNone = 0xFFFFFFFFu;

// Parses an address text by the classic rules of inet_addr: one to four parts
// separated by ".", each decimal, octal (leading 0) or hexadecimal (0x); the
// last part fills the remaining bytes; optional trailing white space ends the
// text. Returns the address in host byte order (first octet in bits 31..24),
// or kInaddrNone when the text is refused.
unsigned int InetAddr(const CString& strText);

// The dotted text (a.b.c.d) of an address in host byte order.
CString InetNtoa(unsigned int nAddress);

// Looks the name up as an IPv4 host. Returns 0 when the look-up reported no
// error: strAddress then holds the dotted text of the first address found,
// or is empty when the look-up found no entry. Returns a non-zero Windows
// Sockets error number when the look-up failed; strAddress is then empty.
int LookUpHostIpv4(const CString& strName, CString& strAddress);

// Replaces the host look-up (tests); nullptr restores the system's.
using HostLookUpHook = int (*)(const CString& strName, CString& strAddress);
void SetHostLookUpHook(HostLookUpHook pHook);

// Start-up and clean-up of the socket layer; 0 or a Windows Sockets error
// number. Where sockets need no such step they return 0.
int StartSocketLayer();
int StopSocketLayer();
