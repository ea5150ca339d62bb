"""Network namespaces joined by veth pairs, for tests that need their own
subnets (discovery broadcasts, unanswered pings, adapter listing). Nothing
leaves the machine: every link is a veth pair between namespaces made here
(or the test's own namespace).

A socket made while a thread sits in a namespace belongs to that namespace
for good, so the simulator can serve inside a namespace from a thread of the
test process (call_in_netns)."""
import ctypes
import os
import subprocess
import threading

CLONE_NEWNET = 0x40000000
NETNS_DIR = "/var/run/netns"
PREFIX = "kvsim"

_libc = ctypes.CDLL(None, use_errno=True)


def _setns(fd):
    if _libc.setns(fd, CLONE_NEWNET) != 0:
        err = ctypes.get_errno()
        raise OSError(err, os.strerror(err))


def call_in_netns(name, func, *args):
    """Runs func(*args) in a thread that has entered network namespace name
    and returns its result (or raises its exception). Sockets it creates stay
    in that namespace."""
    box = {}

    def body():
        try:
            with open(os.path.join(NETNS_DIR, name)) as ns:
                _setns(ns.fileno())
            box["result"] = func(*args)
        except BaseException as error:  # handed to the caller
            box["error"] = error
    thread = threading.Thread(target=body, name="sim-netns")
    thread.start()
    thread.join()
    if "error" in box:
        raise box["error"]
    return box["result"]


def _ip(*args):
    subprocess.run(["ip"] + list(args), check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def _pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def remove_stale_namespaces():
    """Deletes namespaces left by test processes that died before their
    clean-up (names carry the owner's process id)."""
    try:
        names = os.listdir(NETNS_DIR)
    except FileNotFoundError:
        return
    for name in names:
        parts = name.split("-")
        if len(parts) >= 3 and parts[0] == PREFIX and parts[1].isdigit() \
                and not _pid_alive(int(parts[1])):
            subprocess.run(["ip", "netns", "del", name], stderr=subprocess.DEVNULL)


class NetnsRig:
    """Creates network namespaces and veth links; removes them all at close
    (also when the test fails: use it as a context manager or register
    close with addCleanup).

        with NetnsRig() as net:
            a = net.add_namespace()
            net.link(None, "10.77.0.1/24", a, "10.77.0.2/24")   # None: the test's own namespace
            net.run(a, ["ping", "-c1", "10.77.0.1"])
    """

    _counter = 0
    _counter_lock = threading.Lock()

    def __init__(self):
        self.namespaces = []
        self._root_links = []
        remove_stale_namespaces()

    @classmethod
    def _next(cls):
        with cls._counter_lock:
            cls._counter += 1
            return cls._counter

    def add_namespace(self):
        """A new network namespace with its loopback up; returns its name."""
        name = "%s-%d-%d" % (PREFIX, os.getpid(), self._next())
        _ip("netns", "add", name)
        self.namespaces.append(name)
        _ip("-n", name, "link", "set", "lo", "up")
        return name

    def link(self, ns_a, cidr_a, ns_b, cidr_b, mtu=None):
        """A veth pair between ns_a and ns_b (None: this process's namespace),
        each end with its address in CIDR form (or None for no address), both
        up. Returns the two interface names (a, b)."""
        number = self._next()
        tag = "%x%x" % (os.getpid() % 0xFFFFF, number)
        name_a, name_b = ("kv%sa" % tag)[:15], ("kv%sb" % tag)[:15]
        _ip("link", "add", name_a, "type", "veth", "peer", "name", name_b)
        for ns, name, cidr in ((ns_a, name_a, cidr_a), (ns_b, name_b, cidr_b)):
            if ns is None:
                self._root_links.append(name)
                prefix = []
            else:
                _ip("link", "set", name, "netns", ns)
                prefix = ["-n", ns]
            if cidr:
                _ip(*prefix, "addr", "add", cidr, "dev", name)
            if mtu:
                _ip(*prefix, "link", "set", name, "mtu", str(mtu))
            _ip(*prefix, "link", "set", name, "up")
        return name_a, name_b

    def add_address(self, ns, interface, cidr):
        _ip(*(["-n", ns] if ns else []), "addr", "add", cidr, "dev", interface)

    def command(self, ns, argv):
        """argv run inside namespace ns (None: unchanged)."""
        return list(argv) if ns is None else ["ip", "netns", "exec", ns] + list(argv)

    def run(self, ns, argv, **kwargs):
        """subprocess.run of argv inside namespace ns; output captured."""
        kwargs.setdefault("stdout", subprocess.PIPE)
        kwargs.setdefault("stderr", subprocess.PIPE)
        return subprocess.run(self.command(ns, argv), **kwargs)

    def close(self):
        for name in self._root_links:
            subprocess.run(["ip", "link", "del", name], stderr=subprocess.DEVNULL)
        self._root_links = []
        from . import wine
        for name in self.namespaces:
            wine.close_sessions(self.command(name, []))
            subprocess.run(["ip", "netns", "del", name], stderr=subprocess.DEVNULL)
        self.namespaces = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
