// Modbus/RTU master over a COM port.
#pragma once

#include "platform/strings.h"

class CRtuMaster {
public:
    CRtuMaster() = default;
};
