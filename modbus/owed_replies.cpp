/*
 * Keeps the serial requests of one port in a deque, oldest first, at most 16 of them. Sent and
 * SettlesLast both call DropExpired first with the caller's steady milliseconds, so a request
 * leaves by age, by the cap, by a change of port or when a reply settles it.
 */
#include "modbus/owed_replies.h"

#include "modbus/reply_check.h"

namespace {

// Enough for every try of the requests of the last seconds.
constexpr size_t kMostOwed = 16;

}  // namespace

bool COwedReplies::Request::SameAs(const Request& other) const
{
    return bWrite == other.bWrite && nFunction == other.nFunction && nAddress == other.nAddress &&
           nWord == other.nWord;
}

bool COwedReplies::Request::IsAnsweredBy(const std::uint8_t* pPdu, int nPduLength) const
{
    return CheckReply(bWrite, nFunction, nAddress, nWord, pPdu, nPduLength) == ReplyVerdict::kAnswer;
}

void COwedReplies::Sent(const CString& strPort, bool bWrite, int nFunction, int nAddress, int nWord,
                        std::int64_t nSentMs)
{
    if (strPort != m_strPort) {
        m_requests.clear();
        m_strPort = strPort;
    }
    DropExpired(nSentMs);
    // The request as it went on the wire.
    m_requests.push_back({bWrite, nFunction & 0xFF, nAddress & 0xFFFF, nWord & 0xFFFF, nSentMs});
    if (m_requests.size() > kMostOwed)
        m_requests.pop_front();
}

bool COwedReplies::SettlesLast(const std::uint8_t* pPdu, int nPduLength, std::int64_t nNowMs,
                               std::int64_t nWaitedMs)
{
    DropExpired(nNowMs);
    if (m_requests.empty())
        return false;
    const Request last = m_requests.back();
    // The newest request is tried first only for a prompt reply, and a prompt fitting reply pops
    // just that one, leaving older requests owed; any other reply is searched for from the oldest.
    if (nWaitedMs <= kPromptMs && last.IsAnsweredBy(pPdu, nPduLength)) {
        m_requests.pop_back();
        return true;
    }
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (!it->IsAnsweredBy(pPdu, nPduLength))
            continue;
        const bool bLast = it->SameAs(last);
        // The fitting request and every older one are settled. SameAs ignores nSentMs, so an
        // earlier try with the same function, address and word still counts as the newest
        // request's answer.
        m_requests.erase(m_requests.begin(), it + 1);
        return bLast;
    }
    return false;
}

void COwedReplies::DropExpired(std::int64_t nNowMs)
{
    while (!m_requests.empty() && nNowMs - m_requests.front().nSentMs > kOwedMs)
        m_requests.pop_front();
}
