"""Standard streams a technician's shell can hand the tool: a terminal that
is closed while the disclaimer waits, a terminal on input only, a pipe whose
reader has gone, a closed standard output. The run never hangs, is never
killed, and ends with its own exit status."""
import contextlib
import os
import pty
import select
import subprocess
import unittest

from sim import wine
from toolrun import TOOL, command, environment, golden

ENV = environment(dict(os.environ, TZ="UTC", LC_ALL="C"))

# (words, expected standard output, exit status): the usage path runs before
# the socket layer is started, a listing after it.
RUNS = [
    ([], "usage.txt", 2),
    (["SHOWMODBUSREGISTERS"], "show_modbus_registers.txt", 0),
]


@contextlib.contextmanager
def on_terminal(words, stderr_on_terminal=True):
    """Runs the tool with its input (and error) on a new terminal; yields the
    process and the terminal's other side (closed by the caller or here)."""
    master, slave = pty.openpty()
    proc = subprocess.Popen([TOOL] + words, stdin=slave, stdout=subprocess.PIPE,
                            stderr=slave if stderr_on_terminal else subprocess.PIPE, env=ENV)
    os.close(slave)
    terminal = {"master": master}
    try:
        yield proc, terminal
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        if terminal["master"] is not None:
            os.close(terminal["master"])


def read_until(master, text, timeout=30):
    shown = b""
    while text not in shown:
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            break
        shown += os.read(master, 4096)
    return shown


@wine.skip_under_wine(wine.LINUX_TERMINAL)
class DisclaimerOnATerminal(unittest.TestCase):
    def test_closed_terminal_ends_the_wait(self):
        for words, name, status in RUNS:
            with self.subTest(words=words), on_terminal(words) as (proc, terminal):
                self.assertIn(b"Enter", read_until(terminal["master"], b"Enter"))
                self.assertIsNone(proc.poll())
                os.close(terminal["master"])
                terminal["master"] = None
                stdout, _ = proc.communicate(timeout=10)
                self.assertEqual(stdout.decode("latin-1"), golden(name))
                self.assertEqual(proc.returncode, status)

    def test_terminal_on_input_only_does_not_wait(self):
        # Nobody could read a prompt on the redirected error stream, so the
        # run goes on as in a script.
        for words, name, status in RUNS:
            with self.subTest(words=words), on_terminal(words, stderr_on_terminal=False) as (proc, _):
                stdout, stderr = proc.communicate(timeout=10)
                self.assertEqual(stdout.decode("latin-1"), golden(name))
                self.assertTrue(stderr.startswith(b"Acceptance of Use\n"), stderr)
                self.assertEqual(proc.returncode, status)


class OutputGone(unittest.TestCase):
    def run_with_streams(self, words, stdout, stderr):
        return subprocess.run(command(words), stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=stderr, env=ENV, timeout=30).returncode

    def test_broken_pipe_on_output_and_error(self):
        for words, _, status in RUNS:
            for nowarn in ([], ["NOWARN"]):
                with self.subTest(words=words + nowarn):
                    reader, writer = os.pipe()
                    os.close(reader)
                    try:
                        self.assertEqual(self.run_with_streams(words + nowarn, writer, writer), status)
                    finally:
                        os.close(writer)

    def test_closed_standard_output(self):
        for words, _, status in RUNS:
            with self.subTest(words=words):
                proc = subprocess.run(
                    ["/bin/sh", "-c", 'exec "$0" "$@" NOWARN >&-'] + command(words),
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    env=ENV, timeout=30)
                self.assertEqual(proc.returncode, status)
                self.assertEqual(proc.stdout, b"")


if __name__ == "__main__":
    unittest.main()
