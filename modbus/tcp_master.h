// Modbus/TCP master.
#pragma once

#include "platform/strings.h"

class CTcpMaster {
public:
    CTcpMaster() = default;
};
