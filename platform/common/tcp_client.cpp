// The installed TCP client and the steady clock its waits are measured with.
#include "platform/tcp_client.h"

#include <chrono>

#include "platform/common/system_tcp_client.h"

namespace {

CTcpClient* g_pInstalledClient = nullptr;

}  // namespace

std::int64_t CTcpClient::NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CTcpClient& GetTcpClient()
{
    return g_pInstalledClient != nullptr ? *g_pInstalledClient : GetSystemTcpClient();
}

void SetTcpClient(CTcpClient* pClient)
{
    g_pInstalledClient = pClient;
}
