#include "modbus/reply_check.h"

namespace {

constexpr int kReadHeaderLength = 2;  // function code and byte count
constexpr int kWriteEchoLength = 5;   // function code, address and value

int HighByte(int nWord)
{
    return (nWord >> 8) & 0xFF;
}

int LowByte(int nWord)
{
    return nWord & 0xFF;
}

}  // namespace

ReplyVerdict CheckReply(bool bWrite, int nFunction, int nAddress, int nWord, const std::uint8_t* pPdu,
                        int nPduLength)
{
    if (!pPdu || nPduLength < 1)
        return ReplyVerdict::kMismatch;
    if (pPdu[0] & 0x80)
        return ReplyVerdict::kException;
    if (pPdu[0] != LowByte(nFunction))
        return ReplyVerdict::kMismatch;
    if (bWrite) {
        const bool bEcho = nPduLength >= kWriteEchoLength && pPdu[1] == HighByte(nAddress) &&
                           pPdu[2] == LowByte(nAddress) && pPdu[3] == HighByte(nWord) && pPdu[4] == LowByte(nWord);
        return bEcho ? ReplyVerdict::kAnswer : ReplyVerdict::kMismatch;
    }
    // The request carries the count's low 16 bits; more than 127 registers
    // cannot be told in a one-byte count, so no reply answers such a read.
    const int nByteCount = 2 * (nWord & 0xFFFF);
    const bool bAnswer = nPduLength >= kReadHeaderLength + nByteCount && pPdu[1] == nByteCount;
    return bAnswer ? ReplyVerdict::kAnswer : ReplyVerdict::kMismatch;
}

int DecodeReadReply(const std::uint8_t* pPdu, int* pnSlots, int nSlots)
{
    const int nValues = pPdu[1] / 2;
    int nSlot = 0;
    for (; nSlot < nValues && nSlot < nSlots; ++nSlot) {
        const std::uint8_t* pValue = pPdu + kReadHeaderLength + 2 * nSlot;
        pnSlots[nSlot] = pValue[0] * 256 + pValue[1];
    }
    return nSlot;
}
