"""A small /sys laid out as the Linux kernel lays out serial ports, so that
the program's COM port listing finds the ports a test wants:

    class/tty/ttyS0   -> ../../devices/pnp0/00:00/00:00:0/00:00:0.0/tty/ttyS0   ('type' = UART type)
    class/tty/ttyUSB0 -> ../../devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0
        device -> ../../../ttyUSB0 (the usb-serial port; its 'driver' names the converter driver)
    class/tty/ttyACM0 -> ../../devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/tty/ttyACM0
        device -> ../../../1-2:1.0 (the USB interface, driver cdc_acm)

The USB device folder holds idVendor, idProduct, bNumInterfaces, product and
serial; the interface folder bInterfaceNumber. Every link is relative, so the
tree works wherever its root is.

    ns = sim.SerialRig()
    sysfs = FakeSysfs.mount(ns)          # tmpfs on /sys inside the namespace
    sysfs.add_fixed_port(0)              # ttyS0 with a 16550A
    sysfs.add_usb_serial(0, driver="ftdi_sio", product="USB Serial Converter", serial="FT01")
    sysfs.add_acm(0, product="USB Modem Device")

A plain folder works too: FakeSysfs("/tmp/x") builds below /tmp/x.

Each port added also lands in .device_keys as the registry entries Windows
keeps for it (Enum\\FTDIBUS, \\ACPI, \\USB), so that a run under Wine
finds the same ports through the real registry.
"""
import os

UART_16550A = 4
UART_UNKNOWN = 0


class FakeSysfs:

    def __init__(self, root):
        """Builds below root (the folder that stands for /sys, as this
        process reaches it)."""
        self.root = root
        self._usb_ports = 0
        self.device_keys = []
        self.makedirs("class/tty")

    @classmethod
    def mount(cls, ns):
        """Covers /sys of a sim.MountNamespace with an empty tmpfs and builds
        there; the namespace's runs under Wine get its device keys."""
        ns.mount_tmpfs("/sys")
        sysfs = cls(ns.path("/sys"))
        ns.device_keys = sysfs.device_keys
        return sysfs

    def _add_device_key(self, enumerator, device_id, instance, product, com):
        key = "SYSTEM\\CurrentControlSet\\Enum\\%s\\%s\\%s" % (enumerator, device_id, instance)
        friendly = "%s (COM%d)" % (product or "Communications Port", com)
        self.device_keys += [(key, "FriendlyName", friendly),
                             (key + "\\Device Parameters", "PortName", "COM%d" % com)]

    # ---- files ----

    def _path(self, relative):
        return os.path.join(self.root, relative)

    def makedirs(self, relative):
        os.makedirs(self._path(relative), exist_ok=True)

    def write(self, relative, text):
        self.makedirs(os.path.dirname(relative))
        with open(self._path(relative), "w") as f:
            f.write(text)

    def link(self, relative, target_relative):
        """relative becomes a link to target_relative (both below the root),
        written as a relative link as the kernel does."""
        self.makedirs(os.path.dirname(relative))
        target = os.path.relpath(target_relative, os.path.dirname(relative))
        path = self._path(relative)
        if os.path.lexists(path):
            os.unlink(path)
        os.symlink(target, path)

    def _tty_device(self, folder, name, device_target):
        """The tty class device: folder/tty/name, its dev attribute, its
        device link and the class link."""
        tty = "%s/tty/%s" % (folder, name)
        self.write(tty + "/dev", "4:64\n")
        self.write(tty + "/uevent", "DEVNAME=%s\n" % name)
        if device_target:
            self.link(tty + "/device", device_target)
        self.link("class/tty/" + name, tty)
        return tty

    # ---- ports ----

    def add_fixed_port(self, index, uart_type=UART_16550A):
        """ttyS<index> on the serial port bus; uart_type 0 means no UART."""
        base = "devices/pnp0/00:%02x/00:%02x:0/00:%02x:0.0" % (index, index, index)
        self.makedirs("bus/serial-base/drivers/port")
        self.link(base + "/driver", "bus/serial-base/drivers/port")
        tty = self._tty_device(base, "ttyS%d" % index, base)
        self.write(tty + "/type", "%d\n" % uart_type)
        self.write(tty + "/port", "0x%X\n" % (0x3F8 - 0x100 * index))
        if uart_type != UART_UNKNOWN:
            self._add_device_key("ACPI", "PNP0501", str(index), None, 1 + index)
        return "ttyS%d" % index

    def _usb_device(self, vendor, product_id, product, serial, num_interfaces, usb_port):
        if usb_port is None:
            self._usb_ports += 1
            usb_port = "1-%d" % self._usb_ports
        device = "devices/pci0000:00/0000:00:14.0/usb1/" + usb_port
        self.write(device + "/idVendor", vendor.lower() + "\n")
        self.write(device + "/idProduct", product_id.lower() + "\n")
        self.write(device + "/bNumInterfaces", "%2d\n" % num_interfaces)
        if product is not None:
            self.write(device + "/product", product + "\n")
        if serial is not None:
            self.write(device + "/serial", serial + "\n")
        return device, usb_port

    def _usb_interface(self, device, usb_port, interface, driver):
        folder = "%s/%s:1.%d" % (device, usb_port, interface)
        self.write(folder + "/bInterfaceNumber", "%02x\n" % interface)
        self.makedirs("bus/usb/drivers/" + driver)
        self.link(folder + "/driver", "bus/usb/drivers/" + driver)
        return folder

    def add_usb_serial(self, index, driver="ftdi_sio", vendor="0403", product_id="6001",
                       product="USB Serial Converter", serial="FT000001", interface=0,
                       num_interfaces=1, usb_port=None):
        """ttyUSB<index> behind a USB serial converter with the given driver
        (ftdi_sio, cp210x, ...). product or serial None: the device reports none.
        usb_port names the USB device folder (e.g. "1-4"); by default a new one."""
        device, usb_port = self._usb_device(vendor, product_id, product, serial, num_interfaces, usb_port)
        folder = self._usb_interface(device, usb_port, interface, driver)
        name = "ttyUSB%d" % index
        port = "%s/%s" % (folder, name)
        self.makedirs("bus/usb-serial/drivers/" + driver)
        self.link(port + "/driver", "bus/usb-serial/drivers/" + driver)
        self.write(port + "/port_number", "0\n")
        self._tty_device(port, name, port)
        unique = (serial or usb_port).replace("\\", "_")
        ids = "VID_%s%sPID_%s" % (vendor.upper(), "+" if driver == "ftdi_sio" else "&", product_id.upper())
        if driver == "ftdi_sio":
            self._add_device_key("FTDIBUS", "%s+%s%s" % (ids, unique, chr(ord("A") + interface)),
                                 "0000", product, 33 + index)
        else:
            if num_interfaces > 1:
                ids += "&MI_%02X" % interface
            self._add_device_key("USB", ids, unique, product, 33 + index)
        return name

    def add_acm(self, index, vendor="1209", product_id="0001", product="USB Modem Device",
                serial="ACM000001", usb_port=None):
        """ttyACM<index>: a USB communications device (two interfaces)."""
        device, usb_port = self._usb_device(vendor, product_id, product, serial, 2, usb_port)
        folder = self._usb_interface(device, usb_port, 0, "cdc_acm")
        self._usb_interface(device, usb_port, 1, "cdc_acm")
        name = "ttyACM%d" % index
        self._tty_device(folder, name, folder)
        self._add_device_key("USB", "VID_%s&PID_%s&MI_00" % (vendor.upper(), product_id.upper()),
                             (serial or usb_port).replace("\\", "_"), product, 65 + index)
        return name

    def add_virtual_tty(self, name):
        """A tty without a device behind it (tty0, console, ...)."""
        self._tty_device("devices/virtual", name, None)
        return name
