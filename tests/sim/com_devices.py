"""COM port numbers as the program's Linux side maps them to devices; the
runs under Wine get the same links, so one test serves both."""
import os

# (device prefix, first COM number), 32 ports each.
COM_RANGES = (("ttyS", 1), ("ttyUSB", 33), ("ttyACM", 65))


def com_device(com):
    """The device name (without /dev/) of COM port number com: COM1-32 are
    ttyS0-31, COM33-64 ttyUSB0-31, COM65-96 ttyACM0-31."""
    com = int(str(com).upper().replace("COM", ""))
    for prefix, first in reversed(COM_RANGES):
        if com >= first and com < first + 32:
            return "%s%d" % (prefix, com - first)
    raise ValueError("COM%d has no device" % com)


def com_name(device):
    """The COM name of a device name: ttyUSB0 -> COM33."""
    device = os.path.basename(device)
    for prefix, first in COM_RANGES:
        rest = device[len(prefix):]
        if device.startswith(prefix) and rest.isdigit():
            return "COM%d" % (first + int(rest))
    raise ValueError("%s has no COM name" % device)


def all_com_numbers():
    return [first + n for _, first in COM_RANGES for n in range(32)]
