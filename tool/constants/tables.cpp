/*
 * Produces the comma-separated rows that the context loads at start-up. The help, option and
 * Modbus help rows are written out in full. The BACnet object rows and most register rows come
 * from small family records, since the rows of one family differ only in their number. Two
 * generators expand those records once, while BacnetObjectRows and ModbusRegisterRows are
 * initialised.
 */
#include "tool/constants/tables.h"

#include <iterator>

namespace {

// The rows of a family differ only in their number n (1 to nCount), so they
// are made once at start-up from their fixed texts. A BACnet object row is
// key prefix, n, type field, n, default and description start, n, " Value".
struct BacnetFamily {
    const char* pszKeyPrefix;
    const char* pszTypeField;
    const char* pszDefaultAndDescription;
    int nCount;
};

// Key prefix AO0 plus n gives AO01 to AO06. The single leading zero keeps keys two digits wide
// only while n stays below 10, which holds for counts of 6 and 8.
const BacnetFamily kBacnetFamilies[] = {
    {"AO0", ",AO,", ",0,Analog Output ", 6},
    {"DI0", ",DI,", ",0,Binary Input ", 8},
    {"BO0", ",BO,", ",0,Binary Output ", 8},
};
const char* const kBacnetDescriptionEnd = " Value";

// A register row is the register number, the default and the description
// start, n and description end.
struct RegisterFamily {
    // nStep is the number of registers one row takes: 2 for a value spread over a HI/LO pair, 1
    // for a switch.
    int nFirstRegister;
    int nStep;
    const char* pszDefault;
    const char* pszDescriptionStart;
    const char* pszDescriptionEnd;
    int nCount;
};

// Register numbers are the context's register numbers plus 40000 (7101 becomes 47101). Each block
// starts where the one before it ends: 47101 + 2 × 8 = 47117, and the analog hardware switches
// start at 47229 + 8 = 47237.
const RegisterFamily kRegisterFamilies[] = {
    {47101, 2, "0", "Digital Output Value ", " - (2 Registers HI/LO)", 8},
    {47117, 2, "0", "Analog Output Value ", " - (2 Registers HI/LO)", 6},
    {47229, 1, "1", "Digital Output ", " Hardware Switch - Auto", 8},
    {47237, 1, "1", "Analog Output ", " Hardware Switch - Auto", 6},
    {47485, 2, "0", "Input ", " Value (2 Registers HI/LO)", 8},
};

// These rows are in rising register order. The generated rows appended after them keep that order,
// since every family starts above 40121 and past the last row of the family before it.
const char* const kRegisterRows[] = {
    "40007,2,Modbus 1-254 / BACnet MSTP Address 1-126",
    "40013,1,Baud Rate0 5=9600 6=19200 7=38400",
    "40020,1,Baud Rate1 5=9600 6=19200 7=38400 8=57600 9=115200",
    "40047,1001,BACnet IP Network",
    "40048,2001,BACnet MSTP Network",
    // These two descriptions hold commas of their own: the register loader
    // sees five fields and leaves both rows out of the catalogue.
    "40060,0,Protocol0 NOUSE = 0, BACNET_SLAVE = 1, BACNET_MASTER = 9",
    "40062,2,Protocol1 NOUSE = 0, MODBUS_SLAVE = 2, MODBUS_MASTER = 7",
    "40107,0,DHCP 0=No 1=Yes",
    "40108,169,IP Address Octect(1)",
    "40109,254,IP Address Octect(2)",
    "40110,254,IP Address Octect(3)",
    "40111,1,IP Address Octect(4)",
    "40112,255,Netmask Octect(1)",
    "40113,255,Netmask Octect(2)",
    "40114,0,Netmask Octect(3)",
    "40115,0,Netmask Octect(4)",
    "40116,169,Gateway Address Octect(1)",
    "40117,254,Gateway Address Octect(2)",
    "40118,254,Gateway Address Octect(3)",
    "40119,254,Gateway Address Octect(4)",
    "40121,502,Modbus/TCP Port",
};

std::vector<CString> MakeBacnetObjectRows()
{
    std::vector<CString> rows;
    // Families run in array order and numbers run 1 to nCount within each, giving 6 + 8 + 8 = 22
    // rows.
    for (const BacnetFamily& family : kBacnetFamilies) {
        for (int n = 1; n <= family.nCount; ++n) {
            CString strRow;
            // For the DI0 family and n = 3 this yields "DI03,DI,3,0,Binary Input 3 Value": n fills
            // the key, the instance field and the description.
            strRow.Format("%s%d%s%d%s%d%s", family.pszKeyPrefix, n, family.pszTypeField, n, family.pszDefaultAndDescription, n,
                          kBacnetDescriptionEnd);
            rows.push_back(strRow);
        }
    }
    return rows;
}

std::vector<CString> MakeModbusRegisterRows()
{
    // The 21 written-out rows come first, then the 36 generated ones, 57 in all.
    std::vector<CString> rows(std::begin(kRegisterRows), std::end(kRegisterRows));
    for (const RegisterFamily& family : kRegisterFamilies) {
        for (int n = 1; n <= family.nCount; ++n) {
            CString strRow;
            // Register = first + step × (n − 1). The analog output value family at n = 4 gives
            // 47117 + 2 × 3 = 47123 and "47123,0,Analog Output Value 4 - (2 Registers HI/LO)".
            strRow.Format("%d,%s,%s%d%s", family.nFirstRegister + family.nStep * (n - 1), family.pszDefault,
                          family.pszDescriptionStart, n, family.pszDescriptionEnd);
            rows.push_back(strRow);
        }
    }
    return rows;
}

}  // namespace

// Fields are group (SYNT, COM or IP), sort key, command word and description. Where the command
// takes arguments, these and an example follow. Adjacent string literals merge, so each row split
// over two lines is still one entry.
const std::vector<CString> HelpRows = {
    "SYNT,01,SHOWMODBUSREGISTERS,Show module Modbus registers",
    "SYNT,02,SHOWBACNETOBJECTS,Show module BACnet objects",
    "COM,00,COMHELP,Show HELP for serial commands",
    "COM,01,COMPORTS,Show available serial ports",
    "COM,02A,COMSCAN,Scan available serial ports for module",
    "COM,02B,COMSCANALL,Scan available serial ports for all modules",
    "COM,03,COMGETVERSION,Get module hardware and firmware version,<com_port> <baud_rate>,COM1 19200",
    "COM,04,COMGETCONFIG,Get module configuration,<com_port> <baud_rate>,COM1 19200",
    "COM,05,COMSETIP,Set module IP address configuration,<com_port> <baud_rate> <ip_address> <netmask> <gateway>,"
    "COM1 19200 1.2.3.4 255.255.0.0 1.2.3.254",
    "COM,06,COMSETMODBUS,Set module Modbus/BACnet MSTP address,<com_port> <baud_rate> <modbus/mstp_address>,"
    "COM1 19200 2",
    "COM,07A,COMSETBAUD0,Change module baud rate,<com_port> <baud_rate> <new_baud_rate0>,COM1 19200 38400",
    "COM,07B,COMSETBAUD1,Change module baud rate,<com_port> <baud_rate> <new_baud_rate1>,COM1 19200 38400",
    "COM,08,COMSETINPUT,Configure one module input type,<com_port> <baud_rate> <input> <input_type>,COM1 19200 1 NO",
    "COM,09,COMSETINPUTS,Configure all module inputs to same type,<com_port> <baud_rate> <input_type>,COM1 19200 NC",
    "COM,19C,COMSET485PORT0,Configure module 485 port for BACnet MSTP,<com_port> <baud_rate> <enable-disable>,"
    "COM1 19200 1",
    "COM,20,COMSETCONFIG,Configure module with config type - DEF for factory default,<com_port> <baud_rate> <config>,"
    "COM1 19200 DEF",
    "COM,21,COMSETCONFIGIP,Configure module with config type and IP address - DEF for factory default,"
    "<com_port> <baud_rate> <config>,COM1 19200 DEF",
    "COM,22,COMSETREBOOT,Reboot module,<com_port> <baud_rate>,COM1 19200",
    "COM,23,COMSETBUZZER,Silence Buzzer,<com_port> <baud_rate>,COM1 19200",
    "IP,00,IPHELP,Show HELP for IP commands",
    "IP,01,IPIPS,Show available IP addresses",
    "IP,02,IPSCAN,Scan available IP addresses for module - local subnets only",
    "IP,03,IPGETVERSION,Get module hardware and firmware version,<ip_address>,169.254.254.1",
    "IP,04,IPGETCONFIG,Get module configuration,<ip_address>,169.254.254.1",
    "IP,05,IPSETIP,Set module IP address configuration,<existing_ip_address> <new_ip_address> <new_netmask> "
    "<new_gateway>,169.254.254.1 1.2.3.4 255.255.0.0 1.2.3.254",
    "IP,06,IPSETMODBUS,Set module Modbus address,<ip_address> <modbus_address>,1.2.3.4 2",
    "IP,07A,IPSETBAUD0,Change module baud rate,<ip_address> <new_baud_rate0>,1.2.3.4 38400",
    "IP,07B,IPSETBAUD1,Change module baud rate,<ip_address> <new_baud_rate1>,1.2.3.4 38400",
    "IP,08A,IPSET485PORT0,Configure module 485 port for Modbus/RTU or BACnet MSTP,<ip_address> <protocol>,"
    "1.2.3.4 MSTP",
    "IP,09,IPSETINPUT,Configure one module input type,<ip_address> <input> <input_type>,1.2.3.4 1 NO",
    "IP,10,IPSETINPUTS,Configure all module inputs to same type,<ip_address> <input_type>,1.2.3.4 NC",
    "IP,20C,IPSET485PORT0,Configure module 485 port for BACnet MSTP,<ip_address> <enable-disable>,1.2.3.4 1",
    "IP,21,IPSETCONFIG,Configure module with config type - DEF for factory default,<ip_address> <config>,1.2.3.4 DEF",
    "IP,22,IPSETCONFIGIP,Configure module with config type and IP address - DEF for factory default,"
    "<ip_address> <config>,1.2.3.4 DEF",
    "IP,23,IPSETREBOOT,Reboot module,<ip_address>,169.254.254.1",
    "IP,24,IPSETBUZZER,Silence Buzzer,<ip_address>,169.254.254.1",
    "IP,25,IPSETTIME,Sync module time with PC time,<ip_address>,169.254.254.1",
};

// Fields are key, option name and description. The 04A description holds a comma of its own, so
// that row carries a fourth field.
const std::vector<CString> OptionRows = {
    "01,com_port,COM1 COM2 COM3 ... COMn",
    "02A,baud_rate0,9600 19200 38400",
    "02B,baud_rate1,9600 19200 38400 57600 115200",
    "03,input,1 thru 8",
    "04A,input_type,NO=Dry Contact Normally Open,NC=Dry Contact Normally Closed",
    "10A,config,DEF",
    "13,enable-disable,0=Disable 1=Enable",
};

// Built during static initialisation. The family arrays they read are constant data in this file,
// ready before either call.
const std::vector<CString> BacnetObjectRows = MakeBacnetObjectRows();

const std::vector<CString> ModbusRegisterRows = MakeModbusRegisterRows();

// A heading row of two fields comes first, then code rows of key, two-digit code, value and name.
// The values 0, 1 and 2 match the hardware switch codes and names of the output printers.
const std::vector<CString> ModbusHelpRows = {
    "05,Output Hardware Switch Register Values",
    "05,00,0,Off",
    "05,01,1,Auto",
    "05,02,2,Hand",
};
