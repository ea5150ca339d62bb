// The port factory: the system's port, or the one a test installed.
#include "platform/serial_port.h"

#include "platform/common/system_serial_port.h"

namespace {

SerialPortFactory& InstalledFactory()
{
    static SerialPortFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<CSerialPort> CreateSerialPort()
{
    if (InstalledFactory())
        return InstalledFactory()();
    return CreateSystemSerialPort();
}

void SetSerialPortFactory(SerialPortFactory factory)
{
    InstalledFactory() = std::move(factory);
}
