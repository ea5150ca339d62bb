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
from . import wine
from .com_devices import com_device, com_name  # noqa: F401  (re-exported)


def tool_path():
    if wine.ACTIVE:
        return wine.EXE
    return os.environ.get("KV_TOOL") or os.path.join(
        os.path.dirname(__file__), "..", "..", "build", "KVR_DX72R_NLW88_Tools")


class ToolResult:
    def __init__(self, stdout, stderr, status, seconds):
        self.raw_stdout = stdout
        self.stdout = wine.normalise(stdout) if wine.ACTIVE else stdout
        self.stderr = stderr
        self.status = status
        self.seconds = seconds


def tool_command(words, prefix=(), uid=None):
    """The argv that runs the program with words behind a command prefix
    (nsenter, ip netns exec), as user uid when given: the Linux binary, or
    the .exe under Wine when KV_WINE names it."""
    if wine.ACTIVE:
        return wine.tool_command(words, prefix, uid)
    user = [] if uid is None else ["setpriv", "--reuid=%d" % uid, "--regid=%d" % uid,
                                   "--clear-groups", "--inh-caps=-all", "--bounding-set=-all"]
    return list(prefix) + user + [tool_path()] + [str(w) for w in words]


def tool_env(base=None, prefix=(), uid=None):
    """The environment of a run behind prefix as uid: base (default: this
    process's), under Wine with the settings of the place's session."""
    base = dict(os.environ if base is None else base)
    return wine.tool_env(base, prefix, uid) if wine.ACTIVE else base


def run_tool(*args, prefix=(), nowarn=True, timeout=300, env=None, uid=None):
    """Runs the program with the given words (plus NOWARN unless told), as
    tests/e2e/toolrun.py does, optionally behind a command prefix (nsenter,
    ip netns exec) that places it in a namespace. Under Wine the standard
    output is given with Linux line ends; .raw_stdout keeps them as written."""
    words = [str(a) for a in args] + (["NOWARN"] if nowarn else [])
    run_env = tool_env(None, prefix, uid)
    run_env.setdefault("TZ", "UTC")
    run_env["LC_ALL"] = "C"
    run_env.update(env or {})
    return run_command(tool_command(words, prefix, uid), run_env, timeout)


def run_command(argv, env, timeout):
    """Runs argv (a run of the program) without a terminal; its result.
    Under Wine a run that outlasts timeout reports what Wine was doing."""
    started = time.monotonic()
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env)
    try:
        stdout, stderr = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        state = wine.describe_hang(proc) if wine.ACTIVE else ""
        proc.kill()
        proc.communicate()
        raise AssertionError("%s ran longer than %s s%s" % (argv, timeout, state))
    return ToolResult(stdout.decode("latin-1"), stderr.decode("utf-8", "replace"),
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
        """Runs the program inside the namespace (see run_tool). Under Wine
        the device keys of a fake /sys are put in the registry first."""
        if wine.ACTIVE:
            self._prepare_wine()
        return run_tool(*args, prefix=self.command([]), **kwargs)

    def _prepare_wine(self):
        keys = getattr(self, "device_keys", [])
        applied = getattr(self, "_wine_keys_applied", 0)
        wine.session(self.command([])).add_keys(keys[applied:])
        self._wine_keys_applied = len(keys)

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
