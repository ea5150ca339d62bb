"""Shared set-up of the COM port listing tests: a private mount namespace
whose /sys holds a small tree laid out like the kernel's and whose /dev
entries lead to simulated modules on ptys, so the unchanged program lists
and scans them."""
import fcntl
import os
import unittest

from sim import Module, SerialRig
from sim.fake_sysfs import FakeSysfs

TIOCEXCL = 0x540C
TIOCNXCL = 0x540D


class ComPortsCase(unittest.TestCase):

    def setUp(self):
        self.rig = SerialRig()
        self.addCleanup(self.rig.close)
        self.sysfs = FakeSysfs.mount(self.rig)

    def add_module(self, com, baud_code=None):
        """A module on COM port com; baud_code sets its port-1 rate (register 20)."""
        return self.rig.add_module(Module({20: baud_code}) if baud_code else Module(), com=com)

    def hold_port(self, com, exclusive_flag):
        """Another program holds the port: by the exclusive flag of the
        terminal, or by a lock on it."""
        from sim import com_device
        fd = os.open(self.rig.path(self.rig.servers[com_device(com)].path), os.O_RDWR | os.O_NOCTTY)

        def release():
            if exclusive_flag:
                fcntl.ioctl(fd, TIOCNXCL)
            os.close(fd)
        self.addCleanup(release)
        if exclusive_flag:
            fcntl.ioctl(fd, TIOCEXCL)
        else:
            fcntl.flock(fd, fcntl.LOCK_EX)

    def run_tool(self, *words):
        return self.rig.run_tool(*words)
