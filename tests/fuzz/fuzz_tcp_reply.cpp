// Feeds arbitrary reply bytes to the TCP master's real read and write
// decoding through a fake socket layer, then reads every value slot.
//
// Input: byte 0 chooses the path (bit 0: write transaction, bit 1: read the
// write's reply, bit 2: run a pair read through the register operations,
// bit 3: the reply comes in two segments, bit 4: the peer then stays silent
// instead of closing, bits 5-6: the gap between the segments), byte 1 the
// register count; with bit 3, byte 2 is the length of the first segment; the
// rest is the reply.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "modbus/register_operations.h"
#include "modbus/tcp_master.h"
#include "platform/clock.h"
#include "tests/fakes/fake_tcp_client.h"

namespace {

void NoSleep(int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    SetSleepHook(NoSleep);
    const std::uint8_t nFlags = data[0];
    const int nCount = data[1];

    CFakeTcpClient client;
    TcpSession session;
    const bool bSplit = (nFlags & 8) && size > 2;
    session.reply.assign(data + (bSplit ? 3 : 2), data + size);
    if (bSplit) {
        const std::size_t nCut = std::min<std::size_t>(data[2], session.reply.size());
        session.laterSegments.emplace_back(session.reply.begin() + static_cast<std::ptrdiff_t>(nCut),
                                           session.reply.end());
        session.reply.resize(nCut);
        static const int kGaps[] = {0, 1000, 2999, 3000};
        session.nSegmentGapMs = kGaps[(nFlags >> 5) & 3];
    }
    session.bSilentAfter = (nFlags & 16) != 0;
    client.sessions.push_back(session);
    client.Install();

    CTcpMaster tcp;
    if (nFlags & 4) {
        CStringArray arrValues;
        TcpReadRegisterPairs(tcp, "127.0.0.1", 7101, nCount, arrValues);
    } else if (nFlags & 1) {
        tcp.Configure("127.0.0.1", 255, 6, 100, 1, 0);
        tcp.RunWriteTransaction(nCount, (nFlags & 2) != 0);
    } else {
        tcp.Configure("127.0.0.1", 255, 3, 100, nCount, 0);
        tcp.RunReadTransaction();
    }
    for (int r = tcp.m_nStartAddress - 1; r <= tcp.m_nStartAddress + CTcpMaster::kValueSlots + 2; ++r)
        tcp.GetValue(r);

    CFakeTcpClient::Uninstall();
    SetSleepHook(nullptr);
    return 0;
}
