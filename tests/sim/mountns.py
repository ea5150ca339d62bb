"""A private mount namespace with its own /dev, kept alive by a small helper
process, so that a test can give the unchanged program device names
(/dev/ttyUSB0 ...) that lead to the simulator's pseudo-terminals.

The test process itself never changes namespace (unshare of the mount
namespace fails in a process with threads). It reaches into the namespace
through /proc/<helper>/root (files, links, the namespace's ptmx) and runs
commands there with nsenter."""
import os
import select
import subprocess
import time

# Inside `unshare -m --propagation private`: the real /dev is bound to a
# scratch folder, a tmpfs covers /dev, the harmless device nodes are bound
# back, a devpts instance of its own serves the ptys; then the helper waits
# until the rig closes its standard input.
_SETUP = r'''
set -e
t=$(mktemp -d /tmp/kvsim-dev.XXXXXX)
trap 'umount -l "$t" 2>/dev/null; rmdir "$t" 2>/dev/null; true' EXIT
mount --bind /dev "$t"
mount -t tmpfs -o mode=0755,size=1m kvsim-dev /dev
for n in null zero full random urandom tty; do
  [ -e "$t/$n" ] || continue
  touch "/dev/$n"
  mount --bind "$t/$n" "/dev/$n"
done
umount -l "$t"
rmdir "$t"
mkdir /dev/pts /dev/shm
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts /dev/pts
ln -s pts/ptmx /dev/ptmx
ln -s /proc/self/fd /dev/fd
ln -s /proc/self/fd/0 /dev/stdin
ln -s /proc/self/fd/1 /dev/stdout
ln -s /proc/self/fd/2 /dev/stderr
echo ready
read line || true
'''


class MountNamespace:
    """A private mount namespace whose /dev holds only null, zero, full,
    random, urandom, tty, a private pts instance and what the test adds.

    Use as a context manager (or call close()); the namespace and all its
    mounts vanish with the helper process."""

    def __init__(self, start_timeout=10):
        self._proc = subprocess.Popen(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", _SETUP],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        ready, _, _ = select.select([self._proc.stdout], [], [], start_timeout)
        line = self._proc.stdout.readline() if ready else b""
        if line.strip() != b"ready":
            # The helper's own words are the cause; take them before it is
            # ended. Only this class's part is taken down: a subclass has set
            # up nothing yet.
            reason = self._stop_helper()
            raise RuntimeError("mount namespace set-up failed (%s): %s"
                               % ("no answer in %d s" % start_timeout if not ready
                                  else "exit status %s" % self._proc_status, reason or "no message"))
        self.pid = self._proc.pid

    def path(self, inner):
        """The path through which this process reaches inner (an absolute
        path as seen inside the namespace)."""
        return "/proc/%d/root%s" % (self.pid, inner)

    def command(self, argv):
        """argv prefixed so that it runs inside the namespace."""
        return ["nsenter", "-t", str(self.pid), "-m", "--"] + [str(a) for a in argv]

    def run(self, argv, check=True, **kwargs):
        """subprocess.run of argv inside the namespace (output captured)."""
        kwargs.setdefault("stdout", subprocess.PIPE)
        kwargs.setdefault("stderr", subprocess.PIPE)
        return subprocess.run(self.command(argv), check=check, **kwargs)

    def mount_tmpfs(self, inner, mode="0755"):
        """Covers inner (e.g. /sys/class/tty) with an empty tmpfs."""
        self.run(["mount", "-t", "tmpfs", "-o", "mode=%s" % mode, "kvsim", inner])

    def makedirs(self, inner):
        os.makedirs(self.path(inner), exist_ok=True)

    def write_file(self, inner, text):
        self.makedirs(os.path.dirname(inner))
        with open(self.path(inner), "w") as f:
            f.write(text)

    def symlink(self, target, inner):
        """Makes inner a symbolic link to target (target is left as given,
        so an absolute target resolves inside the namespace)."""
        self.makedirs(os.path.dirname(inner))
        link = self.path(inner)
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(target, link)

    def remove(self, inner):
        os.unlink(self.path(inner))

    def open_pty(self):
        """A new pty of the namespace's own pts instance: (master fd, slave
        path inside the namespace)."""
        from .rtu import open_pty
        master, number = open_pty(self.path("/dev/pts/ptmx"))
        return master, "/dev/pts/%d" % number

    def close(self):
        self._stop_helper()

    def _stop_helper(self):
        """Ends the helper process (and with it the namespace); returns what
        it wrote on standard error."""
        proc, self._proc = getattr(self, "_proc", None), None
        if proc is None:
            return ""
        if getattr(self, "pid", None) is not None:
            from . import wine
            wine.close_sessions(self.command([]))
        try:
            proc.stdin.close()
        except OSError:
            pass
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        self._proc_status = proc.returncode
        errors = proc.stderr.read().decode(errors="replace").strip()
        for stream in (proc.stdout, proc.stderr):
            stream.close()
        return errors

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def wait_for(predicate, timeout=5.0, interval=0.02):
    """Polls predicate until it is true or timeout seconds passed; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)
