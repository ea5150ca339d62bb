#include "tool/checks/argument_checks.h"

#include "net/ipv4_checks.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"

namespace {

struct SInputType {
    const char* pszWord;
    int nCode;
};

// Order matters only for readability: the words are distinct.
const SInputType kInputTypes[] = {
    {kInputTypeWordNo, 12}, {kInputTypeWordNc, 1},    {kInputTypeWord10C, 259},
    {kInputTypeWord10F, 260}, {kInputTypeWord5V, 267}, {kInputTypeWord10V, 275},
};

const int kBaudRates[] = {9600, 19200, 38400, 56000, 115200};

const int kComPrefixLength = 3;

}  // namespace

int ParseComPort(const CString& strText)
{
    if (strText.Left(kComPrefixLength).CompareNoCase(kComPortPrefix) != 0) {
        PrintMessage(kMsgInvalidComPort);
        return 0;
    }
    // A well-formed name with no usable number is refused without a message.
    int nPort = AtoiText(strText.Mid(kComPrefixLength));
    return nPort >= 1 ? nPort : 0;
}

int ParseBaudRate(const CString& strText)
{
    int nBaud = AtoiText(strText);
    for (int nRate : kBaudRates) {
        if (nBaud == nRate)
            return nBaud;
    }
    return PrintMessageReturnInt(kMsgInvalidBaudRate, 0);
}

int ParseInputNumber(const CString& strText, int nMaximum)
{
    int nInput = AtoiText(strText);
    if (nInput >= 1 && nInput <= nMaximum)
        return nInput;
    PrintMessage(kMsgInvalidInput);
    return 0;
}

int ParseInputType(const CString& strText)
{
    for (const SInputType& type : kInputTypes) {
        if (strText.CompareNoCase(type.pszWord) == 0)
            return type.nCode;
    }
    PrintMessage(kMsgInvalidInputType);
    return 0;
}

bool CheckIpArgument(const CString& strText)
{
    if (CheckIpv4Text(strText) == 0)
        return true;
    PrintMessage(kMsgInvalidIpAddress);
    return false;
}

bool ParseIpConfiguration(const CString& strAddress, const CString& strMask, const CString& strGateway,
                          CStringArray& arrOctets)
{
    // Collected apart so that the caller's list changes only on success.
    CString arrFound[12];
    if (CheckIpv4Text(strAddress) != 0) {
        PrintMessage(kMsgInvalidIpAddress);
        return false;
    }
    // Each text must also read as plain decimal parts: the classic parser
    // takes hex, octal and leading zeros, the octet writes and the ping do
    // not, and what is written must be what is pinged. The octets are then
    // taken from that decimal reading.
    if (ResolveAndSplitIpv4(strAddress, arrFound[0], arrFound[1], arrFound[2], arrFound[3]) != 0 ||
        SplitDecimalDottedQuad(strAddress, arrFound[0], arrFound[1], arrFound[2], arrFound[3]) != 0)
        return PrintMessageReturn(kMsgInvalidIpAddress, false);
    if (CheckNetmask(strMask) != 0)
        return PrintMessageReturn(kMsgInvalidSubnetMask, false);
    if (ResolveAndSplitIpv4(strMask, arrFound[4], arrFound[5], arrFound[6], arrFound[7]) != 0 ||
        SplitDecimalDottedQuad(strMask, arrFound[4], arrFound[5], arrFound[6], arrFound[7]) != 0)
        return PrintMessageReturn(kMsgInvalidSubnetMask, false);
    if (strGateway == kNoGateway) {
        for (int i = 8; i < 12; ++i)
            arrFound[i] = kNoGatewayOctet;
    } else if (CheckSameSubnet(strAddress, strGateway, strMask) != 0 ||
               SplitDecimalDottedQuad(strGateway, arrFound[8], arrFound[9], arrFound[10], arrFound[11]) != 0) {
        return PrintMessageReturn(kMsgInvalidGateway, false);
    }
    for (const CString& strOctet : arrFound)
        arrOctets.Add(strOctet);
    return true;
}
