// The tool context: identity, module defaults, register map, catalogue key
// paths and the two Modbus masters. Every command handler is a method of it.
//
// The methods are implemented in the files named in the section comments;
// each command family keeps its handlers and steps in its own file.
#pragma once

#include "modbus/rtu_master.h"
#include "modbus/tcp_master.h"
#include "platform/strings.h"

class CToolContext {
public:
    CToolContext() = default;
    ~CToolContext() = default;
    CToolContext(const CToolContext&) = delete;
    CToolContext& operator=(const CToolContext&) = delete;

    // ---- catalogue (catalogue.cpp) ----
    void InitRegistryTree(const CString& strTitle, const CString& strName, const CString& strVersion,
                          const CString& strModelNumber, const CString& strFirmwareList,
                          const CString& strHardwareList);
    void CreateModelKeys();
    void WriteDefaults();
    void DeleteRegistryTree();
    void AddHelpRow(const CString& strRow);
    void AddOptionRow(const CString& strRow);
    void AddBacnetObjectRow(const CString& strRow);
    void AddModbusRegisterRow(const CString& strRow);
    void AddModbusHelpRow(const CString& strRow);

    // ---- usage text and command help (usage_help.cpp) ----
    bool PrintUsage();
    bool ShowHelp(const CString& strGroup);
    bool PrintCommandList(const CString& strGroup, bool bWithDescriptions);
    bool PrintOptions();
    bool PrintExamples(const CString& strGroup);

    // ---- register and object listings (listings.cpp) ----
    bool ShowModbusRegisters();
    bool ShowBacnetObjects();

    // ---- model check and version commands (version_commands.cpp) ----
    bool ComGetConfig(CStringArray& arrArguments, bool bVersionOnly);
    bool IpGetConfig(CStringArray& arrArguments, bool bVersionOnly);
    // Print the model line once both registers are read; true only when the
    // catalogue accepts the model and hardware pair.
    bool ComCheckModel(int nPort, int nBaud);
    bool IpCheckModel(const CString& strIp);
    bool ComReadSerialNumber(int nPort, int nBaud);
    bool ComReadFirmwareVersion(int nPort, int nBaud);
    bool IpReadFirmwareVersion(const CString& strIp);
    bool ComReadHardwareVersion(int nPort, int nBaud);
    bool IpReadHardwareVersion(const CString& strIp);
    bool IpReadModuleTime(const CString& strIp);

    // ---- configuration read steps and commands (config_commands.cpp) ----
    // Each step prints what it read and returns false at its first failed
    // read, without a message of its own.
    bool ComReadIpConfig(int nPort, int nBaud);
    bool IpReadIpConfig(const CString& strIp);
    bool ComReadModbusConfig(int nPort, int nBaud);
    bool IpReadModbusConfig(const CString& strIp);
    bool ComReadInputConfig(int nPort, int nBaud);
    bool IpReadInputConfig(const CString& strIp);
    bool ComReadInputValues(int nPort, int nBaud);
    bool IpReadInputValues(const CString& strIp);
    bool ComReadAnalogOutputConfig(int nPort, int nBaud);
    bool IpReadAnalogOutputConfig(const CString& strIp);
    bool ComReadAnalogOutputValues(int nPort, int nBaud);
    bool IpReadAnalogOutputValues(const CString& strIp);
    bool ComReadDigitalOutputConfig(int nPort, int nBaud);
    bool IpReadDigitalOutputConfig(const CString& strIp);
    bool ComReadDigitalOutputValues(int nPort, int nBaud);
    bool IpReadDigitalOutputValues(const CString& strIp);

    // ---- port and address listing handlers (listing_commands.cpp) ----
    bool ComListPorts(int nMode);
    bool IpListAddresses(bool bScan);

    // ---- IP configuration commands (ip_commands.cpp) ----
    bool ComSetIp(CStringArray& arrArguments);
    bool IpSetIp(CStringArray& arrArguments);
    // Write the 13 IP registers, restart the module with the long wait and
    // ping its new address (rebuilt from the octets written); a failed step
    // has printed its message. strWrittenIp receives that rebuilt address.
    bool ComWriteIpConfig(int nPort, int nBaud, const CString& strIp, const CString& strMask,
                          const CString& strGateway);
    bool IpWriteIpConfig(const CString& strExistingIp, const CString& strNewIp, const CString& strNewMask,
                         const CString& strNewGateway, CString& strWrittenIp);
    // The model register alone, with its own messages and no model line.
    bool IpCheckModelNumber(const CString& strIp);

    // ---- input, reboot, buzzer and clock commands (input_reboot_commands.cpp) ----
    bool ComSetInput(CStringArray& arrArguments);
    bool IpSetInput(CStringArray& arrArguments);
    bool ComSetReboot(CStringArray& arrArguments);
    bool IpSetReboot(CStringArray& arrArguments);
    bool ComSetBuzzer(CStringArray& arrArguments);
    bool IpSetBuzzer(CStringArray& arrArguments);
    bool IpSetTime(CStringArray& arrArguments);
    // "\tRebooting Module", the reboot write and the wait dots (30 for the
    // long wait, 15 otherwise).
    bool ComRebootModule(int nPort, int nBaud, bool bLongWait);
    bool IpRebootModule(const CString& strIp, bool bLongWait);
    bool IpWriteModuleTime(const CString& strIp);

    // ---- Modbus address, baud rate and port option commands (modbus_commands.cpp) ----
    bool ComSetModbus(CStringArray& arrArguments);
    bool IpSetModbus(CStringArray& arrArguments);
    bool ComSetBaud0(CStringArray& arrArguments);
    bool IpSetBaud0(CStringArray& arrArguments);
    bool ComSetBaud1(CStringArray& arrArguments);
    bool IpSetBaud1(CStringArray& arrArguments);
    bool ComSet485Port0(CStringArray& arrArguments);
    bool IpSet485Port0(CStringArray& arrArguments);
    bool ComWriteModbusAddress(int nPort, int nBaud, const CString& strAddress);
    bool IpWriteModbusAddress(const CString& strIp, const CString& strAddress);
    bool ComWriteBaudRate0(int nPort, int nBaud, int nNewBaud);
    bool ComWriteBaudRate1(int nPort, int nBaud, int nNewBaud);
    bool IpWriteBaudRate1(const CString& strIp, int nNewBaud);
    bool ComWrite485PortOption(int nPort, int nBaud, const CString& strOption);
    bool IpWrite485PortOption(const CString& strIp, const CString& strOption);

    // ---- members, in declared order ----
    CString m_strBaseKey;
    CString m_strModelsKey;
    CString m_strFirmwaresKey;
    CString m_strHardwaresKey;
    CString m_strDefaultsKey;
    CString m_strHelpsKey;
    CString m_strHelpsComKey;
    CString m_strHelpsIpKey;
    CString m_strHelpsOptsKey;
    CString m_strHelpsSyntKey;
    CString m_strBacnetKey;
    CString m_strModbusKey;
    CString m_strModbusRegistersKey;
    CString m_strModbusHelpKey;
    CString m_strToolTitle;
    CString m_strToolName;
    CString m_strVersion;
    CString m_strModelNumber;
    CString m_strFirmwareList;
    CString m_strHardwareList;
    CString m_strDefaultIpAddress;
    CString m_strDefaultNetmask;
    CString m_strDefaultGateway;
    CString m_strDefaultModbusAddress;
    CString m_strDefaultPort0;
    CString m_strDefaultPort1;
    CString m_strDefaultBaud0;
    CString m_strDefaultBaud1;
    CString m_strDefaultProtocol0;
    CString m_strDefaultProtocol1;
    CString m_strBacnetPort;
    CString m_strInputCount;
    CString m_strInputDescription;
    CString m_strAnalogOutputCount;
    CString m_strAnalogOutputDescription;
    CString m_strDigitalOutputCount;
    CString m_strDigitalOutputDescription;
    int m_nModelRegister = 0;
    int m_nSerialNumberRegister = 0;
    int m_nSerialNumberCount = 0;
    int m_nFirmwareVersionRegister = 0;
    int m_nFirmwareVersionCount = 0;
    int m_nHardwareVersionRegister = 0;
    int m_nIpConfigRegister = 0;
    int m_nIpConfigCount = 0;
    int m_nModbusAddressRegister = 0;
    int m_nBaudRate0Register = 0;
    int m_nBaudRate1Register = 0;
    int m_nModuleTimeRegister = 0;
    int m_nModuleTimeCount = 0;
    int m_nRebootRegister = 0;
    int m_nRebootValue = 0;
    int m_nProtocol0Register = 0;
    int m_nProtocol1Register = 0;
    int m_nInputRangeRegister = 0;
    int m_nInputTypeRegister = 0;
    int m_nInputSwitchRegister = 0;
    int m_nInputValueRegister = 0;
    int m_nAnalogOutputRangeRegister = 0;
    int m_nAnalogOutputHardwareSwitchRegister = 0;
    int m_nAnalogOutputSoftwareSwitchRegister = 0;
    int m_nAnalogOutputValueRegister = 0;
    int m_nDigitalOutputRangeRegister = 0;
    int m_nDigitalOutputHardwareSwitchRegister = 0;
    int m_nDigitalOutputSoftwareSwitchRegister = 0;
    int m_nDigitalOutputValueRegister = 0;
    CRtuMaster m_rtu;
    CTcpMaster m_tcp;
    CStringArray m_arrFirmwares;
    CStringArray m_arrHardwares;
};

// The one tool context of the run.
extern CToolContext g_toolContext;

// Fills g_toolContext and rebuilds the catalogue from the built-in tables.
void LoadToolConfiguration();
