// Discovery replies of any content and length (what a socket can deliver:
// 0 to 255 bytes) must give one of the fixed labels, and a Modbus address only
// when the reply holds byte 14.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/discovery.h"
#include "tool/constants/constants.h"

namespace {

const char* const kLabels[] = {kLabelDx71e, kLabelDx72e, kLabelDx72r5, kLabelDx72r, kLabelRenameModule,
                               kLabelUnnamedModule};

void Check(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int nLength = static_cast<int>(size < kDiscoveryReplySize ? size : kDiscoveryReplySize);
    const CString strLine = DescribeDiscoveryReply(data, nLength);
    if (strLine == kUnknownModule)
        return 0;
    for (const char* pszLabel : kLabels) {
        const int nLabelLength = static_cast<int>(std::strlen(pszLabel));
        if (strLine.Left(nLabelLength) != pszLabel)
            continue;
        const CString strAddress = strLine.Mid(nLabelLength);
        if (nLength <= 14) {
            Check(strAddress.IsEmpty());
        } else {
            CString strExpected;
            strExpected.Format("%u", static_cast<unsigned>(data[14]));
            Check(strAddress == strExpected);
        }
        return 0;
    }
    Check(false);
    return 0;
}
