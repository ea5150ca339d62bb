// Modbus/RTU master over a COM port.
//
// One transaction is one request and one reply: the port is opened and set
// up at the start of every transaction and closed at its end, so no port is
// held between two requests. The master keeps the settings of the next
// request and the values of the last good reply; callers take the values
// out one register at a time with GetValue and read m_nValue.
#pragma once

#include <cstdint>

#include "modbus/owed_replies.h"
#include "platform/strings.h"

using BYTE = std::uint8_t;
using WORD = std::uint16_t;

class CRtuMaster {
public:
    static constexpr int kValueSlots = 125;

    CRtuMaster();
    ~CRtuMaster();

    // Settings of the next request: port number (the path "\\.\COM%d" is
    // kept), line speed, parity (Windows codes, 0 = none), unit, function,
    // 1-based first register, register count and the reply delay in ms.
    // Touches no port and no value slot; m_nValue := 0.
    void Configure(int nPort, int nBaud, int nParity, int nUnit, int nFunction, int nFirstRegister, int nCount,
                   int nReplyDelay);

    // One read request and its reply; true when a good reply was decoded.
    bool RunReadTransaction();
    // One write request carrying nValue and its reply; true on a good reply.
    bool RunWriteTransaction(int nValue);

    // Up to nTries reads, 10 ms pause after every failed one.
    bool ReadWithRetries(int nTries);
    // Up to nTries writes, no pause.
    bool WriteWithRetries(int nValue, int nTries);

    // The value of register nRegister of the last request into m_nValue;
    // false (m_nValue unchanged) outside the slot range.
    bool GetValue(int nRegister);

    // CRC-16/MODBUS of the first nFrameLength - 2 bytes of pFrame (the length
    // counts the two CRC bytes); wInit for a length of 2 or less.
    static WORD CalcCrc16(WORD wInit, const BYTE* pFrame, int nFrameLength);

    int m_nValue;
    int m_anValues[kValueSlots];
    CString m_strPort;
    int m_nBaudRate;
    int m_nParity;
    int m_nReplyDelay;
    int m_nUnit;
    int m_nFunction;
    int m_nStartAddress;
    int m_nCount;

private:
    bool RunTransaction(bool bWrite, int nValue);

    // Requests of this run still waiting for their replies.
    COwedReplies m_owedReplies;
};
