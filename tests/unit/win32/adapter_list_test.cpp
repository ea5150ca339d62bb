// The Windows adapter list read against stand-ins for GetAdaptersInfo: a
// list that changes between the size query and the read (a VPN connecting,
// DHCP renewing, a USB adapter plugged in) and the answers that end a read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/win32/adapter_list_reader.h"

namespace {

// The system's list: Ethernet adapters 10.77.N.1, of which one more comes
// after each call, as many times as told.
class CGrowingAdapterList {
public:
    // The list starts with nAdapters entries and grows by one after each call while nArrivals
    // lasts.
    CGrowingAdapterList(int nAdapters, int nArrivals) : m_nAdapters(nAdapters), m_nArrivals(nArrivals) {}

    // Answers like GetAdaptersInfo: a null list or a size too small gets the needed size and
    // ERROR_BUFFER_OVERFLOW. The growth comes after the answer, so the size just reported is
    // already too small for the next call. With (1, 1), a call reports room for one and the list
    // becomes two; a call with that one-entry size then overflows and reports two.
    DWORD operator()(IP_ADAPTER_INFO* pList, ULONG* pSize)
    {
        ++m_nCalls;
        const ULONG nNeeded = static_cast<ULONG>(m_nAdapters * sizeof(IP_ADAPTER_INFO));
        DWORD nResult = ERROR_SUCCESS;
        if (pList == nullptr || *pSize < nNeeded) {
            *pSize = nNeeded;
            nResult = ERROR_BUFFER_OVERFLOW;
        } else {
            // The list is written only when the whole current list fits.
            Fill(pList);
        }
        if (m_nArrivals > 0) {
            --m_nArrivals;
            ++m_nAdapters;
        }
        return nResult;
    }

    int Calls() const { return m_nCalls; }

private:
    void Fill(IP_ADAPTER_INFO* pList) const
    {
        for (int i = 0; i < m_nAdapters; ++i) {
            IP_ADAPTER_INFO& info = pList[i];
            std::memset(&info, 0, sizeof info);
            // Next points into the caller's own buffer, chaining the entries in array order with
            // null after the last.
            info.Next = i + 1 < m_nAdapters ? &pList[i + 1] : nullptr;
            std::snprintf(info.AdapterName, sizeof info.AdapterName, "{adapter-%d}", i + 1);
            info.Type = MIB_IF_TYPE_ETHERNET;
            std::snprintf(info.IpAddressList.IpAddress.String, sizeof info.IpAddressList.IpAddress.String,
                          "10.77.%d.1", i + 1);
        }
    }

    int m_nAdapters;
    int m_nArrivals;
    // Counts every call, overflow answers included.
    int m_nCalls = 0;
};

// Collects every IPv4 address of every adapter, in adapter order.
std::vector<std::string> AddressesOf(const std::vector<CAdapterInfo>& arrAdapters)
{
    std::vector<std::string> addresses;
    for (const CAdapterInfo& adapter : arrAdapters) {
        for (int i = 0; i < adapter.arrIpv4Addresses.GetSize(); ++i)
            addresses.push_back(adapter.arrIpv4Addresses.GetAt(i).GetString());
    }
    return addresses;
}

TEST(AdapterListReaderTest, AListThatGrowsBeforeTheReadIsAskedForAgainWithTheNewSize)
{
    struct SCase {
        const char* pszName;
        int nAdapters;
        int nArrivals;
    };
    const SCase cases[] = {
        {"steady list", 2, 0},
        {"one adapter comes after the size query", 1, 1},
        {"one comes after the size query, one after the first read", 1, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CGrowingAdapterList system(c.nAdapters, c.nArrivals);
        std::vector<CAdapterInfo> arrAdapters;
        EXPECT_EQ(ReadAdapterListThrough(std::ref(system), arrAdapters), kAdapterListRead);
        // The list as the last call gave it, whole and in order.
        std::vector<std::string> expected;
        for (int i = 1; i <= c.nAdapters + c.nArrivals; ++i)
            expected.push_back("10.77." + std::to_string(i) + ".1");
        EXPECT_EQ(AddressesOf(arrAdapters), expected);
        ASSERT_EQ(arrAdapters.size(), expected.size());
        EXPECT_STREQ(arrAdapters.back().strName.GetString(),
                     ("{adapter-" + std::to_string(expected.size()) + "}").c_str());
        EXPECT_EQ(arrAdapters.back().nType, kAdapterTypeEthernet);
    }
}

TEST(AdapterListReaderTest, AListThatNeverStopsGrowingEndsWithTheOverflowAfterAFewCalls)
{
    CGrowingAdapterList system(1, 1000000);
    std::vector<CAdapterInfo> arrAdapters;
    EXPECT_EQ(ReadAdapterListThrough(std::ref(system), arrAdapters), static_cast<int>(ERROR_BUFFER_OVERFLOW));
    EXPECT_TRUE(arrAdapters.empty());
    EXPECT_GE(system.Calls(), 3);
    EXPECT_LE(system.Calls(), 8);
}

// Answers given in turn, each call reporting a one-adapter list's size.
class CScriptedAdapterList {
public:
    explicit CScriptedAdapterList(std::deque<DWORD> answers) : m_answers(std::move(answers)) {}

    // Every call reports the size of one adapter, so only the scripted answer decides what
    // happens; once the script runs out, every call fails with ERROR_GEN_FAILURE.
    DWORD operator()(IP_ADAPTER_INFO*, ULONG* pSize)
    {
        ++m_nCalls;
        *pSize = sizeof(IP_ADAPTER_INFO);
        if (m_answers.empty())
            return ERROR_GEN_FAILURE;
        const DWORD nAnswer = m_answers.front();
        m_answers.pop_front();
        return nAnswer;
    }

    int Calls() const { return m_nCalls; }

private:
    std::deque<DWORD> m_answers;
    int m_nCalls = 0;
};

TEST(AdapterListReaderTest, AnswersOtherThanTheOverflowEndTheRead)
{
    struct SCase {
        const char* pszName;
        std::deque<DWORD> answers;
        int nResult;
        int nCalls;
    };
    // ERROR_NO_DATA as the first answer means an empty list and counts as read, but as the answer
    // to the read it becomes the result.
    const SCase cases[] = {
        // A computer without adapters: nothing to list, no read.
        {"no adapters", {ERROR_NO_DATA}, kAdapterListRead, 1},
        {"size query fails", {ERROR_NOT_SUPPORTED}, kAdapterListUnavailable, 1},
        // The read's own error number is the result.
        {"read fails", {ERROR_BUFFER_OVERFLOW, ERROR_INVALID_PARAMETER}, ERROR_INVALID_PARAMETER, 2},
        {"every adapter gone before the read", {ERROR_BUFFER_OVERFLOW, ERROR_NO_DATA}, ERROR_NO_DATA, 2},
        {"read fails after a growth", {ERROR_BUFFER_OVERFLOW, ERROR_BUFFER_OVERFLOW, ERROR_INVALID_PARAMETER},
         ERROR_INVALID_PARAMETER, 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CScriptedAdapterList system(c.answers);
        std::vector<CAdapterInfo> arrAdapters;
        EXPECT_EQ(ReadAdapterListThrough(std::ref(system), arrAdapters), c.nResult);
        EXPECT_TRUE(arrAdapters.empty());
        // The call count shows the reader stops at the answer that ends it, with no extra call.
        EXPECT_EQ(system.Calls(), c.nCalls);
    }
}

}  // namespace
