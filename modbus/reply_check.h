// The one test both Modbus masters put a reply through before they take
// anything from it: a reply that does not answer the request it follows
// (another function, another register count, a write echo of another
// register or value) is refused, so that a late reply to an earlier request
// is never taken as this one's answer.
#pragma once

#include <cstdint>

enum class ReplyVerdict {
    kAnswer,     // the reply answers the request
    kException,  // a Modbus exception reply (function code with bit 7 set)
    kMismatch,   // anything else: not an answer to this request
};

// pPdu/nPduLength: the reply's PDU, function code first (without the RTU
// unit byte and CRC, or the MBAP header). A read (bWrite false) needs the
// request's function and a byte count of exactly two per register asked
// (nWord), and that many bytes after it; a write needs the request's
// function, register address and value (nWord) echoed back. Bytes past those
// are not looked at, nor is the unit: a module may answer with its own
// address.
ReplyVerdict CheckReply(bool bWrite, int nFunction, int nAddress, int nWord, const std::uint8_t* pPdu,
                        int nPduLength);

// Decodes the register values of a read reply that CheckReply accepted into
// pnSlots (at most nSlots of them); returns how many were stored.
int DecodeReadReply(const std::uint8_t* pPdu, int* pnSlots, int nSlots);
