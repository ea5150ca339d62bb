// The real TCP client each side of the platform layer supplies;
// GetTcpClient gives it unless a test installed another.
#pragma once

#include "platform/tcp_client.h"

CTcpClient& GetSystemTcpClient();
