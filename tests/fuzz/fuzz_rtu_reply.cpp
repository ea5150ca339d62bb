// Feeds arbitrary reply bytes to the serial master's real exchange through a
// fake port, then reads every value slot around the request.
//
// Input: byte 0 chooses the path (bit 0: write transaction, bit 1: append a
// good CRC so the decoding is reached, bit 2: run a pair read through the
// register operations), byte 1 the register count; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modbus/register_operations.h"
#include "modbus/rtu_master.h"
#include "platform/clock.h"
#include "tests/fakes/fake_serial_port.h"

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
    std::vector<std::uint8_t> reply(data + 2, data + size);
    if (nFlags & 2)
        reply = WithModbusCrc(reply);

    CFakeSerialLine line;
    line.replies.push_back(reply);
    line.Install();

    CRtuMaster rtu;
    if (nFlags & 4) {
        CStringArray arrValues;
        RtuReadRegisterPairs(rtu, 1, 9600, 7101, nCount, arrValues);
    } else if (nFlags & 1) {
        rtu.Configure(1, 9600, 0, 255, 6, 100, 1, 100);
        rtu.WriteWithRetries(nCount, 1);
    } else {
        rtu.Configure(1, 9600, 0, 255, 3, 100, nCount, 100);
        rtu.ReadWithRetries(1);
    }
    for (int r = rtu.m_nStartAddress - 1; r <= rtu.m_nStartAddress + CRtuMaster::kValueSlots + 2; ++r)
        rtu.GetValue(r);

    CFakeSerialLine::Uninstall();
    SetSleepHook(nullptr);
    return 0;
}
