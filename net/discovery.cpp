#include "net/discovery.h"

#include "platform/console.h"
#include "platform/udp_socket.h"
#include "tool/constants/constants.h"
#include "tool/printers/message_printers.h"

namespace {

struct ModelMatch {
    const char* pszFirstText;
    const char* pszSecondText;  // nullptr when the row has one text
    const char* pszLabel;
};

// Tested in this order; a longer name comes before the name it starts with.
const ModelMatch kModelMatches[] = {
    {kMatchDx71eCode, kMatchDx71eName, kLabelDx71e},
    {kMatchDx72eCode, kMatchDx72eName, kLabelDx72e},
    {kMatchDx72r5Name, nullptr, kLabelDx72r5},
    {kMatchDx72rName, nullptr, kLabelDx72r},
    {kMatchRenameCode, nullptr, kLabelRenameModule},
    {kMatchUnnamedCode, nullptr, kLabelUnnamedModule},
};

const unsigned char kDiscoveryRequest[] = {0x64, 0x00, 0x00, 0x00, 0x00};
// The reply byte that holds the module's Modbus address.
const int kModbusAddressOffset = 14;

bool IsPrintable(unsigned char ch)
{
    return ch >= 0x20 && ch <= 0x7E;
}

// The reply's printable bytes, in order, upper-cased.
CString ExtractModelText(const unsigned char* pReply, int nLength)
{
    CString strModel;
    for (int i = 0; i < nLength; ++i) {
        if (IsPrintable(pReply[i]))
            strModel += static_cast<char>(pReply[i]);
    }
    strModel.MakeUpper();
    return strModel;
}

const ModelMatch* FindModel(const CString& strModel)
{
    for (const ModelMatch& match : kModelMatches) {
        if (strModel.Find(match.pszFirstText) >= 0 ||
            (match.pszSecondText && strModel.Find(match.pszSecondText) >= 0))
            return &match;
    }
    return nullptr;
}

}  // namespace

CString DescribeDiscoveryReply(const unsigned char* pReply, int nLength)
{
    if (!pReply || nLength < 0)
        nLength = 0;
    const ModelMatch* pMatch = FindModel(ExtractModelText(pReply, nLength));
    if (!pMatch)
        return kUnknownModule;
    CString strAddress;
    if (nLength > kModbusAddressOffset)
        strAddress.Format(kModbusAddressFormat, static_cast<unsigned>(pReply[kModbusAddressOffset]));
    return CString(pMatch->pszLabel) + strAddress;
}

int BroadcastDiscovery(const CString& strLocalAddress, int nPort, const unsigned char* pRequest,
                       int nRequestLength)
{
    CUdpSocket socket;
    if (socket.Open() != 0)
        return kDiscoveryNoSocket;
    // Neither failure stops the search by itself; a send that cannot go
    // without them reports the failure.
    socket.Bind(strLocalAddress, nPort);
    socket.EnableBroadcast();
    if (socket.SendTo(kBroadcastAddress, nPort, pRequest, nRequestLength) != 0)
        return kDiscoveryNotSent;
    if (socket.SetReceiveTimeout(kDiscoveryWindowMs) != 0)
        return kDiscoveryNoTimeout;

    int nDevices = 0;
    unsigned char abReply[kDiscoveryReplySize] = {};
    for (;;) {
        CString strSender;
        const int nReceived = socket.ReceiveFrom(abReply, kDiscoveryReplySize, strSender);
        if (nReceived <= 0)
            break;
        // The request itself comes back where the system loops broadcasts back.
        if (strSender == strLocalAddress)
            continue;
        ConsoleWriteLine(kDeviceLineTab + strSender + DescribeDiscoveryReply(abReply, nReceived));
        ++nDevices;
    }
    socket.Close();
    if (nDevices == 0)
        PrintMessage(kNoDevicesFound);
    return kDiscoveryRan;
}

bool DiscoverModulesFrom(const CString& strLocalAddress)
{
    if (BroadcastDiscovery(strLocalAddress, kDiscoveryPort, kDiscoveryRequest,
                           static_cast<int>(sizeof kDiscoveryRequest)) != kDiscoveryRan)
        PrintMessage(kScanningError);
    return true;
}
