"""The usage text, the command help, the two listings, NOWARN and the
disclaimer, on the real binary (whole standard output and exit status)."""
import os
import pty
import select
import subprocess
import sys
import unittest

from sim import wine
from toolrun import TOOL, golden, run_tool

# Starts the tool with an empty argument vector: no program path, no
# keyword, no room for NOWARN. Newer kernels hand such a program one empty
# argument instead; either way the list holds no keyword.
EXEC_WITHOUT_ARGUMENTS = """
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
argv = (ctypes.c_char_p * 1)(None)
env = [("%s=%s" % item).encode() for item in os.environ.items()]
envp = (ctypes.c_char_p * (len(env) + 1))(*env, None)
libc.execve(sys.argv[1].encode(), argv, envp)
sys.exit("execve failed: %d" % ctypes.get_errno())
"""

DISCLAIMER = ("Acceptance of Use\n\n"
              "This sofware is provided on as \u201cas is/ as available\u201d basis. "
              "No representations or warranties expressed, written, hinted, or implied. "
              "Use at your own risk.\n")


def assertDisclaimerOnStderr(test, result):
    """The disclaimer's text on standard error, where the Linux side shows
    it without a terminal (called after the output checks that hold on
    every side)."""
    if wine.ACTIVE:
        test.skipTest(wine.WINE_NO_MESSAGE_BOX)
    test.assertEqual(result.stderr, DISCLAIMER)


class UsageText(unittest.TestCase):
    def assertUsage(self, *words, **options):
        result = run_tool(*words, **options)
        self.assertEqual(result.stdout, golden("usage.txt"), words)
        self.assertEqual(result.status, 2, words)
        return result

    def test_no_keyword(self):
        self.assertUsage()

    def test_unknown_keywords(self):
        # Whole-word comparison: no prefixes, no trailing blank, no near miss.
        for word in ("FOO", "COMHELPX", "COMHELP ", "COMSCA", "HELP", ""):
            with self.subTest(word=word):
                self.assertUsage(word)

    def test_help_rows_that_are_not_commands(self):
        for words in (("COMSETINPUTS",), ("COMSETINPUTS", "COM1", "19200", "NC"),
                      ("COMSETCONFIG", "COM1", "19200", "DEF"),
                      ("COMSETCONFIGIP", "COM1", "19200", "DEF"),
                      ("IPSETINPUTS", "1.2.3.4", "NC"), ("IPSETCONFIG", "1.2.3.4", "DEF"),
                      ("ipsetconfigip", "1.2.3.4", "DEF")):
            with self.subTest(words=words):
                self.assertUsage(*words)

    @wine.skip_under_wine(wine.WINE_COMMAND_LINE)
    def test_empty_argument_vector(self):
        env = dict(os.environ, TZ="UTC", LC_ALL="C")
        proc = subprocess.run([sys.executable, "-c", EXEC_WITHOUT_ARGUMENTS, TOOL],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=60)
        self.assertEqual(proc.stdout.decode("latin-1"), golden("usage.txt"))
        self.assertEqual(proc.stderr.decode("utf-8", "replace"), DISCLAIMER)
        self.assertEqual(proc.returncode, 2)

    @wine.skip_under_wine(wine.WINE_NO_MESSAGE_BOX)
    def test_no_arguments_on_a_terminal_waits_for_enter_before_any_output(self):
        try:
            master, slave = pty.openpty()
        except OSError as error:
            self.skipTest("no terminal to be had: %s" % error)
        env = dict(os.environ, TZ="UTC", LC_ALL="C")
        proc = subprocess.Popen([TOOL], stdin=slave, stdout=subprocess.PIPE, stderr=slave, env=env)
        os.close(slave)
        try:
            shown = b""
            while b"own risk." not in shown:
                ready, _, _ = select.select([master], [], [], 30)
                self.assertTrue(ready, shown)
                shown += os.read(master, 4096)
            # The box waits: the run has stopped and printed nothing yet.
            ready, _, _ = select.select([proc.stdout], [], [], 0.5)
            self.assertEqual(ready, [])
            self.assertIsNone(proc.poll())
            os.write(master, b"\n")
            stdout, _ = proc.communicate(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            os.close(master)
        self.assertIn(DISCLAIMER.encode("utf-8"), shown.replace(b"\r\n", b"\n"))
        self.assertEqual(stdout.decode("latin-1"), golden("usage.txt"))
        self.assertEqual(proc.returncode, 2)

    def test_no_arguments_without_terminal_shows_disclaimer_on_stderr(self):
        result = self.assertUsage(nowarn=False)
        assertDisclaimerOnStderr(self, result)


class CommandHelp(unittest.TestCase):
    def test_group_help_in_any_case_ignores_extra_words(self):
        for words, name in ((("COMHELP",), "comhelp.txt"), (("comhelp",), "comhelp.txt"),
                            (("ComHelp", "COM1", "19200", "extra"), "comhelp.txt"),
                            (("IPHELP",), "iphelp.txt"), (("ipHelp", "1.2.3.4"), "iphelp.txt")):
            with self.subTest(words=words):
                result = run_tool(*words)
                self.assertEqual(result.stdout, golden(name))
                self.assertEqual(result.status, 0)
                self.assertEqual(result.stderr, "")


class LineEnds(unittest.TestCase):
    def test_every_line_ends_as_the_system_ends_lines(self):
        # A Windows console program writes CR LF; the other tests compare
        # with the line ends made alike.
        line_end = "\r\n" if wine.ACTIVE else "\n"
        for words, name in ((("COMHELP",), "comhelp.txt"), ((), "usage.txt")):
            with self.subTest(words=words):
                result = run_tool(*words)
                self.assertEqual(result.raw_stdout, golden(name).replace("\n", line_end))


class Listings(unittest.TestCase):
    def test_listings_ignore_extra_words(self):
        for words, name in ((("SHOWMODBUSREGISTERS",), "show_modbus_registers.txt"),
                            (("showmodbusregisters", "x", "y"), "show_modbus_registers.txt"),
                            (("SHOWBACNETOBJECTS",), "show_bacnet_objects.txt"),
                            (("ShowBacnetObjects", "COM1"), "show_bacnet_objects.txt")):
            with self.subTest(words=words):
                result = run_tool(*words)
                self.assertEqual(result.stdout, golden(name))
                self.assertEqual(result.status, 0)


class NoWarn(unittest.TestCase):
    def test_removed_in_any_case_and_position(self):
        for words in (("NOWARN", "COMHELP"), ("nowarn", "COMHELP", "NoWarn"),
                      ("COMHELP", "NOWARN", "extra", "nOwArN"), ("NOWARN", "NOWARN", "COMHELP")):
            with self.subTest(words=words):
                result = run_tool(*words, nowarn=False)
                self.assertEqual(result.stdout, golden("comhelp.txt"))
                self.assertEqual(result.status, 0)
                self.assertEqual(result.stderr, "")

    def test_only_nowarn_gives_usage(self):
        for words in (("NOWARN",), ("nowarn", "NOWARN")):
            with self.subTest(words=words):
                result = run_tool(*words, nowarn=False)
                self.assertEqual(result.stdout, golden("usage.txt"))
                self.assertEqual(result.status, 2)
                self.assertEqual(result.stderr, "")

    @wine.skip_under_wine(wine.WINE_COMMAND_LINE)
    def test_program_path_equal_to_nowarn_is_removed(self):
        # The first word then stands where the program path was, and the
        # second word is the keyword.
        result = run_tool("anything", "IPHELP", nowarn=False, argv0="NoWarn")
        self.assertEqual(result.stdout, golden("iphelp.txt"))
        self.assertEqual(result.status, 0)
        self.assertEqual(result.stderr, "")

        result = run_tool("IPHELP", nowarn=False, argv0="nowarn")
        self.assertEqual(result.stdout, golden("usage.txt"))
        self.assertEqual(result.status, 2)

    def test_without_nowarn_disclaimer_goes_to_stderr_and_command_runs(self):
        result = run_tool("SHOWBACNETOBJECTS", nowarn=False)
        self.assertEqual(result.stdout, golden("show_bacnet_objects.txt"))
        self.assertEqual(result.status, 0)
        assertDisclaimerOnStderr(self, result)


if __name__ == "__main__":
    unittest.main()
