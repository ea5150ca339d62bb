"""Rigs for end-to-end tests: each sets up a simulated module (or several)
where the unchanged program finds it, and takes everything down again at
close, also when the test fails (use them with `with` or addCleanup)."""
import os
import subprocess
import time

from .module import Module
from .mountns import MountNamespace
from .netns import NetnsRig  # noqa: F401  (re-exported for the tests)
from .rtu import RtuServer
from .tcp import TcpServer

# COM port numbers as the program maps them to Linux devices.
_COM_RANGES = (("ttyS", 1), ("ttyUSB", 33), ("ttyACM", 65))


def com_device(com):
    """The device name (without /dev/) of COM port number com: COM1-32 are
    ttyS0-31, COM33-64 ttyUSB0-31, COM65-96 ttyACM0-31."""
    com = int(str(com).upper().replace("COM", ""))
    for prefix, first in reversed(_COM_RANGES):
        if com >= first and com < first + 32:
            return "%s%d" % (prefix, com - first)
    raise ValueError("COM%d has no device" % com)


def com_name(device):
    """The COM name of a device name: ttyUSB0 -> COM33."""
    device = os.path.basename(device)
    for prefix, first in _COM_RANGES:
        rest = device[len(prefix):]
        if device.startswith(prefix) and rest.isdigit():
            return "COM%d" % (first + int(rest))
    raise ValueError("%s has no COM name" % device)


def tool_path():
    return os.environ.get("KV_TOOL") or os.path.join(
        os.path.dirname(__file__), "..", "..", "build", "KVR_DX72R_NLW88_Tools")


class ToolResult:
    def __init__(self, stdout, stderr, status, seconds):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.seconds = seconds


def run_tool(*args, prefix=(), nowarn=True, timeout=300, env=None):
    """Runs the program with the given words (plus NOWARN unless told), as
    tests/e2e/toolrun.py does, optionally behind a command prefix (nsenter,
    ip netns exec) that places it in a namespace."""
    words = [str(a) for a in args] + (["NOWARN"] if nowarn else [])
    run_env = dict(os.environ)
    run_env.setdefault("TZ", "UTC")
    run_env["LC_ALL"] = "C"
    run_env.update(env or {})
    started = time.monotonic()
    proc = subprocess.run(list(prefix) + [tool_path()] + words, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                          env=run_env)
    return ToolResult(proc.stdout.decode("latin-1"), proc.stderr.decode("utf-8", "replace"),
                      proc.returncode, time.monotonic() - started)


class SerialRig(MountNamespace):
    """A private mount namespace in which /dev/ttyUSBn, /dev/ttySn and
    /dev/ttyACMn lead to simulated modules on ptys.

        with SerialRig() as rig:
            module = rig.add_module(com=33)          # /dev/ttyUSB0 = COM33
            result = rig.run_tool("COMGETVERSION", "COM33", "19200")
            module.reads()                           # what the program asked
    """

    def __init__(self):
        # Before the namespace: close() needs it even when the set-up fails.
        self.servers = {}
        super().__init__()

    def add_module(self, module=None, com=33, device=None):
        """Serves module (a new default Module when None) on a new pty that
        /dev/<device> (default: the device of COM port com) links to.
        Returns the module; the server is in .servers[device]."""
        device = device or com_device(com)
        module = module if module is not None else Module()
        master, slave = self.open_pty()
        self.symlink(slave, "/dev/" + device)
        self.servers[device] = RtuServer(module, master, slave).start()
        return module

    def add_silent_port(self, com=33, device=None):
        """A port that exists but where no module answers."""
        module = Module()
        module.add_fault("silence")
        return self.add_module(module, com, device)

    def remove_port(self, com=33, device=None):
        """Unplugs a port: stops its server and removes its device link."""
        device = device or com_device(com)
        server = self.servers.pop(device)
        server.stop()
        self.remove("/dev/" + device)

    def run_tool(self, *args, **kwargs):
        """Runs the program inside the namespace (see run_tool)."""
        return run_tool(*args, prefix=self.command([]), **kwargs)

    def close(self):
        for server in self.servers.values():
            server.stop()
            server.module.close()
        self.servers = {}
        super().close()


class TcpRig:
    """A module served over Modbus/TCP on a loopback address of its own at
    port 502 (distinct per rig, also across parallel test processes).

        with TcpRig() as rig:
            result = run_tool("IPGETVERSION", rig.address)
    """

    def __init__(self, module=None, address=None, port=502, netns=None):
        self.module = module if module is not None else Module()
        self.server = TcpServer(self.module, address, port, netns).start()

    @property
    def address(self):
        return self.server.address

    def close(self):
        self.server.stop()
        self.module.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
