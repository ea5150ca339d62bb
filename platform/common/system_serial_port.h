// The real serial port each side of the platform layer supplies;
// CreateSerialPort makes one unless a test installed a factory.
#pragma once

#include <memory>

#include "platform/serial_port.h"

std::unique_ptr<CSerialPort> CreateSystemSerialPort();
