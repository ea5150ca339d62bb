// Feeds arbitrary reply bytes to the TCP master's real read and write
// decoding through a fake socket layer, then reads every value slot.
//
// Input: byte 0 chooses the path (bit 0: write transaction, bit 1: read the
// write's reply, bit 2: run a pair read through the register operations),
// byte 1 the register count; the rest is the reply.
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
    session.reply.assign(data + 2, data + size);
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
