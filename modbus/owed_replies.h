// The serial requests of this run whose replies have not come, oldest first.
//
// Modbus/RTU carries no transaction number, so the check of a reply cannot
// tell a late reply to an earlier request from the answer to the current
// one when both have the same shape (say two one-register reads). A module
// answers in the order it was asked, so a reply belongs to the oldest owed
// request that it fits: when that is an earlier, different request, the
// reply is that request's late answer and is not taken for the current one.
// Requests whose replies never came drop out when a later one is answered.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/strings.h"

class COwedReplies {
public:
    // A request went out on the port (a device path); another port owes
    // nothing of the first one's.
    void Sent(const CString& strPort, bool bWrite, int nFunction, int nAddress, int nWord);

    // A reply (its PDU, function code first) arrived: settles the oldest owed
    // request it fits, and those before it, which will not be answered any
    // more. True when that request is the one sent last, false when the
    // reply belongs to an earlier request or fits none.
    bool SettlesLast(const std::uint8_t* pPdu, int nPduLength);

private:
    struct Request {
        bool bWrite;
        int nFunction;
        int nAddress;
        int nWord;
        bool operator==(const Request& other) const;
    };

    CString m_strPort;
    std::deque<Request> m_requests;
};
