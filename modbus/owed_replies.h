// The serial requests of this run whose replies have not come, oldest first.
//
// Modbus/RTU carries no transaction number, so the check of a reply cannot
// tell a late reply to an earlier request from the answer to the current
// one when both have the same shape (say two one-register reads). Time
// tells them apart:
// - a reply that comes promptly after the current request and answers it is
//   its answer; it settles that request only. Earlier ones stay owed: their
//   replies may still come, late;
// - any other reply is taken as the module answers, in order: it belongs to
//   the oldest owed request it fits and settles that one and those before
//   it. It is the current request's answer only when that request is an
//   earlier try of the current one;
// - a request owed longer than any reply can be late drops out, so requests
//   whose replies were lost or garbled do not pile up.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/strings.h"

class COwedReplies {
public:
    // A reply read complete within this many milliseconds after the reply
    // delay is prompt. A late reply to an earlier request lands seconds into
    // a later request's wait.
    static constexpr int kPromptMs = 1000;
    // How long a request stays owed: more than the latest reply comes. A
    // slow module answers 8 s after it takes a request, and it takes one
    // only when it has finished the one before: the request may have waited
    // up to a whole read (5.6 s; the next request's purge drops it after
    // that).
    static constexpr std::int64_t kOwedMs = 15000;

    // A request went out on the port (a device path) at nSentMs (steady
    // milliseconds); another port owes nothing of the first one's.
    void Sent(const CString& strPort, bool bWrite, int nFunction, int nAddress, int nWord, std::int64_t nSentMs);

    // A reply (its PDU, function code first) was read complete at nNowMs,
    // nWaitedMs after the reply delay of the request sent last. Settles what
    // it answers (see above); true when it is the answer to the request sent
    // last, false when it belongs to an earlier request or fits none.
    bool SettlesLast(const std::uint8_t* pPdu, int nPduLength, std::int64_t nNowMs, std::int64_t nWaitedMs);

private:
    struct Request {
        bool bWrite;
        int nFunction;
        int nAddress;
        int nWord;
        std::int64_t nSentMs;
        bool SameAs(const Request& other) const;
        bool IsAnsweredBy(const std::uint8_t* pPdu, int nPduLength) const;
    };

    void DropExpired(std::int64_t nNowMs);

    CString m_strPort;
    std::deque<Request> m_requests;
};
