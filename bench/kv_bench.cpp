// Times the masters' read transactions against a live module (the
// simulator): one line of figures in milliseconds per run.
//
//   kv_bench rtu DEVICE BAUD COUNT   serial reads of register 8 on DEVICE
//   kv_bench tcp ADDRESS COUNT       Modbus/TCP reads of register 8
//
// Output: "<kind> n=<count> ok=<good> min=<ms> median=<ms> mean=<ms> max=<ms>"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modbus/rtu_master.h"
#include "modbus/tcp_master.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PrintFigures(const char* pszKind, std::vector<double> times, int nGood)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("%s n=%zu ok=%d min=%.3f median=%.3f mean=%.3f max=%.3f\n", pszKind, times.size(), nGood,
                times.front(), times[times.size() / 2], sum / times.size(), times.back());
}

int BenchRtu(const char* pszDevice, int nBaud, int nCount)
{
    CRtuMaster rtu;
    std::vector<double> times;
    int nGood = 0;
    for (int i = 0; i < nCount; ++i) {
        rtu.Configure(1, nBaud, 0, 255, 3, 8, 1, 100);
        rtu.m_strPort = pszDevice;  // the device itself, so no COM name is needed
        const Clock::time_point start = Clock::now();
        const bool bOk = rtu.RunReadTransaction() && rtu.GetValue(8) && rtu.m_nValue == 74;
        times.push_back(MsSince(start));
        nGood += bOk ? 1 : 0;
    }
    PrintFigures("rtu", times, nGood);
    return nGood == nCount ? 0 : 1;
}

int BenchTcp(const char* pszAddress, int nCount)
{
    CTcpMaster tcp;
    std::vector<double> times;
    int nGood = 0;
    for (int i = 0; i < nCount; ++i) {
        tcp.Configure(pszAddress, 255, 3, 8, 1, 0);
        const Clock::time_point start = Clock::now();
        const bool bOk = tcp.RunReadTransaction() && tcp.GetValue(8) && tcp.m_nValue == 74;
        times.push_back(MsSince(start));
        nGood += bOk ? 1 : 0;
    }
    PrintFigures("tcp", times, nGood);
    return nGood == nCount ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && std::strcmp(argv[1], "rtu") == 0)
        return BenchRtu(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "tcp") == 0)
        return BenchTcp(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: %s rtu DEVICE BAUD COUNT | tcp ADDRESS COUNT\n", argv[0]);
    return 2;
}
