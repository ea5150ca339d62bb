"""Runs the Windows build of the program under Wine for the end-to-end tests.

One switch: KV_WINE=path/to/KVR_DX72R_NLW88_Tools.exe. Without it every
helper here is inert and the tests run the Linux binary.

Under Wine the server process owns the sockets and opens the device files,
and the helper processes it starts (the network and device drivers) answer
the adapter listing and the ping. So each place a test runs the program in
(the test's own namespaces, a private mount namespace, a network namespace)
gets a session of its own: a copy of one prepared prefix, a persistent
`wineserver -p` started inside that place, and one warm-up run that starts
the helper processes there too. A session ends with `wineserver -k` when
its namespace closes (or when the test process exits).

The prepared prefix is made once per run (KV_WINE_PREFIX, or made here on
first use under a lock) and copied as hard links, all but the registry
files: the server rewrites a file that has other links in place.

Serial tests take longer under Wine than on Linux: Wine's ReadFile under the
timeouts {MAXDWORD, MAXDWORD, C} waits the whole C ms even with bytes queued
(Windows returns at once). They pass all the same."""
import atexit
import contextlib
import fcntl
import os
import shutil
import subprocess
import tempfile
import threading
import unittest

from .com_devices import all_com_numbers, com_device

EXE = os.path.abspath(os.environ["KV_WINE"]) if os.environ.get("KV_WINE") else None
ACTIVE = EXE is not None

# The reasons a test cannot pass under Wine though the program is right:
# Wine's own limits, then behaviour that only the Linux side has.
WINE_56000_BAUD = "Wine's serial layer sets 56000 baud as 38400"
WINE_NO_EXCLUSIVE_COM = "Wine does not open a COM port exclusively"
WINE_NO_MESSAGE_BOX = ("Wine's MessageBoxA without a display returns at once: the disclaimer "
                       "can only be checked not to block and not to reach standard output")
WINE_COMMAND_LINE = ("Wine builds the program's command line from the path it runs: "
                     "no chosen or empty argument vector")
WINE_CONNECT_WAIT = ("Wine's connect waits for the Linux kernel's SYN time-out (over two minutes), "
                     "not Windows' 21 s")
WINE_INTERFACE_BIND = ("Wine ties a UDP socket bound to one address to its whole interface: a search "
                       "on the interface's second address sends from the first and hears all its traffic")
LINUX_BROADCAST_FALLBACK = ("the search on the address alone, without broadcasts, is the Linux "
                            "side's fallback: on Windows a socket bound to an address hears broadcasts")
LINUX_DEVICE_NAME = ("the Linux side makes a port's name from the USB product text, cut to whole "
                     "UTF-8 characters; on Windows the system names the device, in the ANSI code page")
LINUX_TERMINAL = ("the disclaimer on a terminal, waiting for Enter, is the Linux side's "
                  "console; on Windows it is a message box")


def skip_under_wine(reason):
    """Marks a test that cannot pass under Wine for reason (one of the above)."""
    return unittest.skipIf(ACTIVE, reason)


BASE_PREFIX = os.environ.get("KV_WINE_PREFIX") or "/tmp/kv-wine-prefix-%d" % os.getuid()
# With a prefix made for the run, the sessions' copies sit beside it, so that
# the run can end any server a killed test left behind.
SESSION_DIR = os.path.dirname(BASE_PREFIX) if os.environ.get("KV_WINE_PREFIX") else None
WINESERVER = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
WINE = "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else "wine"


def wine_env(prefix, base=None):
    """base (default: this process's environment) as every Wine process of
    a session gets it: quiet, no display, no offer to install Mono or
    Gecko, no desktop menus."""
    env = dict(os.environ if base is None else base)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update({"WINEPREFIX": prefix, "WINEDEBUG": "-all",
                "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"})
    return env


def _quiet_run(argv, env, timeout=120, check=True):
    # Wine's helper processes live on beyond the run that started them: they
    # must hold none of our pipes.
    return subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=timeout, check=check)


def _remove_com_links(prefix):
    # The prefix's COM links lead to the machine's own ports; a session
    # makes the links its test wants.
    dosdevices = os.path.join(prefix, "dosdevices")
    for name in os.listdir(dosdevices):
        if name.lower().startswith("com"):
            os.unlink(os.path.join(dosdevices, name))


def prepare_base_prefix(path=BASE_PREFIX):
    """Creates the prefix that sessions copy, unless it is there already
    (about 15 s and 700 MB the first time)."""
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(path, "system.reg")):
            return path
        building = tempfile.mkdtemp(prefix=os.path.basename(path) + ".", dir=os.path.dirname(path))
        env = wine_env(building)
        try:
            _quiet_run([WINE, "wineboot", "-i"], env, timeout=300)
            _quiet_run([WINESERVER, "-w"], env, timeout=120)
            _remove_com_links(building)
            os.rename(building, path)
        except BaseException:
            subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)
            shutil.rmtree(building, ignore_errors=True)
            raise
    return path


class Session:
    """A prefix of its own with a persistent server started behind command
    prefix `place` (nsenter ..., ip netns exec ..., or nothing), as user
    uid (None: this process's user)."""

    def __init__(self, place=(), uid=None):
        self.place = list(place)
        self.uid = uid
        self.folder = tempfile.mkdtemp(prefix="kv-wine-", dir=SESSION_DIR)
        os.chmod(self.folder, 0o755)
        self.prefix = os.path.join(self.folder, "prefix")
        base = prepare_base_prefix()
        if uid is None or uid == os.getuid():
            subprocess.run(["cp", "-al", base, self.prefix], check=True)
            # The server writes a registry file that has other links in
            # place: each session gets copies of its own.
            for name in os.listdir(self.prefix):
                if name.endswith(".reg"):
                    path = os.path.join(self.prefix, name)
                    shutil.copy2(path, path + ".new")
                    os.replace(path + ".new", path)
        else:
            # Wine runs only in a prefix its user owns, with a scratch folder
            # of that user (named in the file "wineserver"): a real copy.
            subprocess.run(["cp", "-a", base, self.prefix], check=True)
            with contextlib.suppress(FileNotFoundError):
                os.unlink(os.path.join(self.prefix, "wineserver"))
            # The user may not reach the build folder (a clone in a private
            # temporary folder): the session runs a copy of the program.
            shutil.copy2(EXE, os.path.join(self.folder, os.path.basename(EXE)))
            subprocess.run(["chown", "-R", "%d:%d" % (uid, uid), self.folder], check=True)
        self.exe = EXE if uid is None or uid == os.getuid() else os.path.join(self.folder, os.path.basename(EXE))
        self.env = wine_env(self.prefix)
        self.closed = False
        try:
            _quiet_run(self.command([WINESERVER, "-p"]), self.env)
            # The first program starts the drivers; a run later waits on none of that.
            _quiet_run(self.command([WINE, self.exe, "NOWARN"]), self.env, check=False)
            # COMn leads where the Linux side maps it (the drivers may have
            # linked the machine's own ports meanwhile).
            for number in all_com_numbers():
                self.link_com(number, "/dev/" + com_device(number))
        except BaseException:
            self.close()
            raise

    def user(self):
        if self.uid is None:
            return []
        # Wine maps the working folder too: start in the session's own.
        return ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.uid, "--clear-groups",
                "--inh-caps=-all", "--bounding-set=-all", "env", "-C", self.folder]

    def command(self, argv):
        """argv run in the session's place, as its user."""
        return self.place + self.user() + list(argv)

    def tool_command(self, words):
        return self.command([WINE, self.exe] + [str(w) for w in words])

    def link_com(self, number, target):
        """Wine's COMnumber leads to target (a path as the server sees it)."""
        link = os.path.join(self.prefix, "dosdevices", "com%d" % number)
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(target, link)

    def add_keys(self, keys):
        """Writes registry keys: a list of (key path below HKLM, value name,
        text). The server keeps them until it stops."""
        if not keys:
            return
        lines = ["Windows Registry Editor Version 5.00", ""]
        for key, name, text in keys:
            lines += ["[HKEY_LOCAL_MACHINE\\%s]" % key,
                      '"%s"="%s"' % (name, text.replace("\\", "\\\\").replace('"', '\\"')), ""]
        path = os.path.join(self.folder, "keys.reg")
        # Texts in the registry are Unicode, as Windows keeps a device's name.
        with open(path, "w", encoding="utf-16") as f:
            f.write("\r\n".join(lines) + "\r\n")
        if self.uid is not None:
            os.chown(path, self.uid, self.uid)
        _quiet_run(self.command([WINE, "reg", "import", "Z:" + path.replace("/", "\\")]), self.env)

    def close(self):
        if self.closed:
            return
        self.closed = True
        _quiet_run(self.command([WINESERVER, "-k"]), self.env, timeout=60, check=False)
        _quiet_run(self.command([WINESERVER, "-w"]), self.env, timeout=60, check=False)
        if self.uid is not None:
            # The user's own scratch folder of the server (named in the
            # prefix, below the temporary folder), which no other session shares.
            with contextlib.suppress(OSError):
                with open(os.path.join(self.prefix, "wineserver")) as f:
                    scratch = f.read().strip()
                if scratch.startswith("wine-") and "/" not in scratch:
                    shutil.rmtree(os.path.join(tempfile.gettempdir(), scratch), ignore_errors=True)
        shutil.rmtree(self.folder, ignore_errors=True)


_sessions = {}
_sessions_lock = threading.Lock()


def session(place=(), uid=None):
    """The session for command prefix place and user uid, started on first use."""
    key = (tuple(str(p) for p in place), uid)
    with _sessions_lock:
        if key not in _sessions:
            _sessions[key] = Session(place, uid)
        return _sessions[key]


def close_sessions(place):
    """Ends the sessions whose command prefix is place or begins with it;
    a namespace's owner calls this before the namespace goes away."""
    place = tuple(str(p) for p in place)
    with _sessions_lock:
        keys = [k for k in _sessions if k[0][:len(place)] == place]
        ended = [_sessions.pop(k) for k in keys]
    for s in ended:
        s.close()


def close_all():
    with _sessions_lock:
        ended = list(_sessions.values())
        _sessions.clear()
    for s in ended:
        s.close()


atexit.register(close_all)


def tool_command(words, place=(), uid=None):
    """The argv that runs the .exe with words behind place as user uid."""
    return session(place, uid).tool_command(words)


def tool_env(base, place=(), uid=None):
    """base with the settings of the session for place and uid."""
    return wine_env(session(place, uid).prefix, base)


def describe_hang(proc):
    """What a run that does not end was waiting for: whether the program
    itself had ended (its pipes held by another process then), and Wine's
    processes."""
    ps = subprocess.run(["ps", "-eo", "pid,ppid,stat,etime,wchan:20,args"], stdout=subprocess.PIPE,
                        stderr=subprocess.DEVNULL, text=True).stdout
    wine_lines = [line for line in ps.splitlines()[1:]
                  if "wine" in line.lower() or ".exe" in line.lower()]
    return "\nprogram %s\nWine's processes:\n%s" % (
        "ended with %s" % proc.poll() if proc.poll() is not None else "still running",
        "\n".join(wine_lines))


def normalise(stdout):
    """Standard output as the Linux build writes it: a Windows console
    program ends its lines with CR LF."""
    return stdout.replace("\r\n", "\n")
