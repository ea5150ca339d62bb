"""The usage text, the command help, the two listings, NOWARN and the
disclaimer, on the real binary (whole standard output and exit status)."""
import unittest

from toolrun import golden, run_tool

DISCLAIMER = ("Acceptance of Use\n\n"
              "This sofware is provided on as \u201cas is/ as available\u201d basis. "
              "No representations or warranties expressed, written, hinted, or implied. "
              "Use at your own risk.\n")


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

    def test_no_arguments_without_terminal_shows_disclaimer_on_stderr(self):
        result = self.assertUsage(nowarn=False)
        self.assertEqual(result.stderr, DISCLAIMER)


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
        self.assertEqual(result.stderr, DISCLAIMER)


if __name__ == "__main__":
    unittest.main()
