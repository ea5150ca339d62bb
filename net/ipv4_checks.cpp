#include "net/ipv4_checks.h"

#include "platform/socket_address.h"
#include "platform/socket_errors.h"
#include "tool/checks/atoi_rules.h"
#include "tool/constants/constants.h"

namespace {

const int kShortestAddressText = 7;  // "0.0.0.0"

// Status numbers of the splitter: where the text stopped being a dotted quad.
const int kSplitNoDot = 3;
const int kSplitBadOctet0 = 4;
const int kSplitNoSecondDot = 5;
const int kSplitBadOctet1 = 6;
const int kSplitNoThirdDot = 7;
const int kSplitBadOctet2 = 8;
const int kSplitBadOctet3 = 9;

const int kMaskNotContiguous = 1;
const int kNotInSubnet = 1;
const int kLookUpFailed = 1;
const int kResolvedNotAnAddress = 2;

int CountDots(const CString& strText)
{
    int nDots = 0;
    for (int nAt = strText.Find('.'); nAt >= 0; nAt = strText.Find('.', nAt + 1))
        ++nDots;
    return nDots;
}

// Stores the trimmed piece first, so a caller sees what was found even when
// the piece is then refused.
bool TakeOctet(const CString& strPiece, CString& strOctet)
{
    strOctet = strPiece;
    strOctet.Trim();
    if (strOctet.IsEmpty())
        return false;
    int nValue = AtoiText(strOctet);
    return nValue >= 0 && nValue <= 255;
}

// A part of the decimal reading: digits only, at most three, no leading
// zero but in "0", value up to 255.
bool IsDecimalOctet(const CString& strOctet)
{
    int nLength = strOctet.GetLength();
    if (nLength < 1 || nLength > 3 || (nLength > 1 && strOctet.GetAt(0) == '0'))
        return false;
    int nValue = 0;
    for (int i = 0; i < nLength; ++i) {
        char ch = strOctet.GetAt(i);
        if (ch < '0' || ch > '9')
            return false;
        nValue = nValue * 10 + (ch - '0');
    }
    return nValue <= 255;
}

unsigned int OctetBits(const CString& strOctet)
{
    return static_cast<unsigned int>(AtoiText(strOctet)) & 0xFFu;
}

}  // namespace

int CheckIpv4Text(const CString& strText)
{
    if (strText.GetLength() < kShortestAddressText)
        return kWsaeAddrNotAvail;
    // The parser's refusal value is also 255.255.255.255, so that address is
    // refused here as well.
    if (InetAddr(strText) == kInaddrNone)
        return kWsaeFault;
    if (CountDots(strText) < 3)
        return kWsaeAddrNotAvail;
    return 0;
}

int SplitDottedQuad(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                    CString& strOctet3)
{
    int nDot0 = strText.Find('.');
    if (strText.IsEmpty() || nDot0 < 0)
        return kSplitNoDot;
    if (!TakeOctet(strText.Left(nDot0), strOctet0))
        return kSplitBadOctet0;
    int nDot1 = strText.Find('.', nDot0 + 1);
    if (nDot1 < 0)
        return kSplitNoSecondDot;
    if (!TakeOctet(strText.Mid(nDot0 + 1, nDot1 - nDot0 - 1), strOctet1))
        return kSplitBadOctet1;
    int nDot2 = strText.Find('.', nDot1 + 1);
    if (nDot2 < 0)
        return kSplitNoThirdDot;
    if (!TakeOctet(strText.Mid(nDot1 + 1, nDot2 - nDot1 - 1), strOctet2))
        return kSplitBadOctet2;
    // The last octet is all the rest, further dots included.
    if (!TakeOctet(strText.Mid(nDot2 + 1), strOctet3))
        return kSplitBadOctet3;
    return 0;
}

int CheckNetmask(const CString& strMask)
{
    CString arrOctets[4];
    if (SplitDottedQuad(strMask, arrOctets[0], arrOctets[1], arrOctets[2], arrOctets[3]) != 0)
        return kWsaeAddrNotAvail;
    unsigned int nMask = 0;
    for (const CString& strOctet : arrOctets)
        nMask = (nMask << 8) | OctetBits(strOctet);
    // Contiguous: the inverted mask plus one is a power of two (or zero for
    // the mask of all ones).
    unsigned int nHostBits = ~nMask;
    if ((nHostBits & (nHostBits + 1u)) != 0)
        return kMaskNotContiguous;
    return 0;
}

int ResolveAndSplitIpv4(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                        CString& strOctet3)
{
    CString strUsable;
    if (CheckIpv4Text(strText) == 0) {
        strUsable = strText;
    } else if (LookUpHostIpv4(strText, strUsable) != 0) {
        return kLookUpFailed;
    }
    if (CheckIpv4Text(strUsable) != 0)
        return kResolvedNotAnAddress;
    // The octets come from the text as typed, not from the looked-up address.
    return SplitDottedQuad(strText, strOctet0, strOctet1, strOctet2, strOctet3);
}

int CheckSameSubnet(const CString& strAddress, const CString& strGateway, const CString& strMask)
{
    if (CheckIpv4Text(strAddress) != 0 || CheckIpv4Text(strGateway) != 0 || CheckIpv4Text(strMask) != 0)
        return kWsaeAddrNotAvail;
    CString arrAddress[4];
    CString arrGateway[4];
    CString arrMask[4];
    if (ResolveAndSplitIpv4(strAddress, arrAddress[0], arrAddress[1], arrAddress[2], arrAddress[3]) != 0 ||
        ResolveAndSplitIpv4(strGateway, arrGateway[0], arrGateway[1], arrGateway[2], arrGateway[3]) != 0 ||
        SplitDottedQuad(strMask, arrMask[0], arrMask[1], arrMask[2], arrMask[3]) != 0)
        return kWsaeAddrNotAvail;
    for (int i = 0; i < 4; ++i) {
        int nMask = AtoiText(arrMask[i]);
        if ((nMask & AtoiText(arrGateway[i])) != (nMask & AtoiText(arrAddress[i])))
            return kNotInSubnet;
    }
    return 0;
}

int SplitDecimalDottedQuad(const CString& strText, CString& strOctet0, CString& strOctet1, CString& strOctet2,
                           CString& strOctet3)
{
    CString arrParts[4];
    int nStart = 0;
    for (int i = 0; i < 4; ++i) {
        int nDot = strText.Find('.', nStart);
        // Exactly three dots: the last part runs to the end of the text.
        if ((i < 3) != (nDot >= 0))
            return kWsaeAddrNotAvail;
        int nEnd = nDot >= 0 ? nDot : strText.GetLength();
        arrParts[i] = strText.Mid(nStart, nEnd - nStart);
        arrParts[i].Trim();
        if (!IsDecimalOctet(arrParts[i]))
            return kWsaeAddrNotAvail;
        nStart = nEnd + 1;
    }
    strOctet0 = arrParts[0];
    strOctet1 = arrParts[1];
    strOctet2 = arrParts[2];
    strOctet3 = arrParts[3];
    return 0;
}

CString JoinDottedQuad(const CString& strOctet0, const CString& strOctet1, const CString& strOctet2,
                       const CString& strOctet3)
{
    return strOctet0 + kOctetSeparator + strOctet1 + kOctetSeparator + strOctet2 + kOctetSeparator + strOctet3;
}

int StartupSockets()
{
    return StartSocketLayer();
}

int CleanupSockets()
{
    return StopSocketLayer();
}
