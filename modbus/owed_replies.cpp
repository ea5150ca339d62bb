#include "modbus/owed_replies.h"

#include "modbus/reply_check.h"

namespace {

// Enough for every try of the few requests a late module can leave behind.
constexpr size_t kMostOwed = 16;

}  // namespace

bool COwedReplies::Request::operator==(const Request& other) const
{
    return bWrite == other.bWrite && nFunction == other.nFunction && nAddress == other.nAddress &&
           nWord == other.nWord;
}

void COwedReplies::Sent(const CString& strPort, bool bWrite, int nFunction, int nAddress, int nWord)
{
    if (strPort != m_strPort) {
        m_requests.clear();
        m_strPort = strPort;
    }
    // The request as it went on the wire.
    m_requests.push_back({bWrite, nFunction & 0xFF, nAddress & 0xFFFF, nWord & 0xFFFF});
    if (m_requests.size() > kMostOwed)
        m_requests.pop_front();
}

bool COwedReplies::SettlesLast(const std::uint8_t* pPdu, int nPduLength)
{
    if (m_requests.empty())
        return false;
    const Request last = m_requests.back();
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (CheckReply(it->bWrite, it->nFunction, it->nAddress, it->nWord, pPdu, nPduLength) != ReplyVerdict::kAnswer)
            continue;
        const bool bLast = *it == last;
        m_requests.erase(m_requests.begin(), it + 1);
        return bLast;
    }
    return false;
}
