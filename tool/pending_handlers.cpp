// Commands and steps not built yet. Each falls to the usage text like an
// unknown word; this file shrinks as the commands are built and then goes.
#include "tool/tool_context.h"
#include "net/ipv4_checks.h"

void CToolContext::InitRegistryTree(const CString&, const CString&, const CString&, const CString&, const CString&, const CString&) {  }
void CToolContext::CreateModelKeys() {  }
void CToolContext::WriteDefaults() {  }
void CToolContext::DeleteRegistryTree() {  }
void CToolContext::AddHelpRow(const CString&) {  }
void CToolContext::AddOptionRow(const CString&) {  }
void CToolContext::AddBacnetObjectRow(const CString&) {  }
void CToolContext::AddModbusRegisterRow(const CString&) {  }
void CToolContext::AddModbusHelpRow(const CString&) {  }
bool CToolContext::PrintUsage() { return false; }
bool CToolContext::ShowHelp(const CString&) { return false; }
bool CToolContext::PrintCommandList(const CString&, bool) { return false; }
bool CToolContext::PrintOptions() { return false; }
bool CToolContext::PrintExamples(const CString&) { return false; }
bool CToolContext::ShowModbusRegisters() { return false; }
bool CToolContext::ShowBacnetObjects() { return false; }
bool CToolContext::ComGetConfig(CStringArray&, bool) { return false; }
bool CToolContext::IpGetConfig(CStringArray&, bool) { return false; }
bool CToolContext::ComListPorts(int) { return false; }
bool CToolContext::IpListAddresses(bool) { return false; }
bool CToolContext::ComSetIp(CStringArray&) { return false; }
bool CToolContext::IpSetIp(CStringArray&) { return false; }
bool CToolContext::ComSetInput(CStringArray&) { return false; }
bool CToolContext::IpSetInput(CStringArray&) { return false; }
bool CToolContext::ComSetReboot(CStringArray&) { return false; }
bool CToolContext::IpSetReboot(CStringArray&) { return false; }
bool CToolContext::ComSetBuzzer(CStringArray&) { return false; }
bool CToolContext::IpSetBuzzer(CStringArray&) { return false; }
bool CToolContext::IpSetTime(CStringArray&) { return false; }
bool CToolContext::ComSetModbus(CStringArray&) { return false; }
bool CToolContext::IpSetModbus(CStringArray&) { return false; }
bool CToolContext::ComSetBaud0(CStringArray&) { return false; }
bool CToolContext::IpSetBaud0(CStringArray&) { return false; }
bool CToolContext::ComSetBaud1(CStringArray&) { return false; }
bool CToolContext::IpSetBaud1(CStringArray&) { return false; }
bool CToolContext::ComSet485Port0(CStringArray&) { return false; }
bool CToolContext::IpSet485Port0(CStringArray&) { return false; }

int StartupSockets() { return 0; }
int CleanupSockets() { return 0; }
