"""Argument list sizes of every setting command: one word short gives the
usage text and status 2; the minimum reaches the handler, whose first refused
argument stops it before any module access."""
import unittest

from toolrun import golden, run_tool

# Keyword, the arguments of its minimum list (the first one refused), and what
# the handler prints for them (a trailing None: followed by the usage text, status 2).
MINIMUM_LISTS = [
    ("COMSETIP", ["LPT1", "19200", "10.1.2.3", "255.255.255.0", "0.0.0.0"], "Invalid COM port\n"),
    ("COMSETINPUT", ["LPT1", "19200", "1", "NO"], "Invalid COM port\n"),
    ("COMSETREBOOT", ["LPT1", "19200"], "Invalid COM port\n"),
    ("COMSETBUZZER", ["LPT1", "19200"], "Invalid COM port\n"),
    ("COMSETMODBUS", ["LPT1", "19200", "5"], "Invalid COM port\n"),
    ("COMSETBAUD0", ["LPT1", "19200", "9600"], "Invalid COM port\n"),
    ("COMSETBAUD1", ["LPT1", "19200", "9600"], "Invalid COM port\n"),
    ("COMSET485PORT0", ["LPT1", "19200", "1"], "Invalid COM port\n"),
    # The existing address is tested only after the model read, which fails
    # (127.1.2 is 127.1.0.2 to the connect: refused at once, nothing leaves
    # the machine).
    ("IPSETIP", ["127.1.2", "10.1.2.3", "255.255.255.0", "0.0.0.0"], "\nFailed to get module model\n"),
    ("IPSETINPUT", ["1.2.3", "1", "NO"], "Invalid IP Address\n"),
    ("IPSETREBOOT", ["1.2.3"], "Invalid IP Address\n"),
    ("IPSETBUZZER", ["1.2.3"], "Invalid IP Address\n"),
    ("IPSETTIME", ["1.2.3"], "Invalid IP Address\n"),
    # The model check's read fails before the address test.
    ("IPSETMODBUS", ["127.1.2", "5"], "\nFailed to get module model\n"),
    ("IPSETBAUD0", ["1.2.3", "9600"], "Invalid IP Address\n"),
    ("IPSETBAUD1", ["1.2.3", "9600"], "Invalid IP Address\n"),
    # Its refused address sends the user to the usage text.
    ("IPSET485PORT0", ["1.2.3", "1"], "Invalid IP Address\n", None),
]


class SettingArgumentCountTest(unittest.TestCase):
    def test_one_argument_short_gives_only_the_usage_text(self):
        for keyword, arguments, *_ in MINIMUM_LISTS:
            with self.subTest(keyword=keyword):
                res = run_tool(keyword, *arguments[:-1])
                self.assertEqual(res.stdout, golden("usage.txt"))
                self.assertEqual(res.status, 2)

    def test_minimum_list_reaches_the_handler(self):
        for keyword, arguments, expected, *usage in MINIMUM_LISTS:
            with self.subTest(keyword=keyword):
                res = run_tool(keyword, *arguments)
                self.assertEqual(res.stdout, expected + (golden("usage.txt") if usage else ""))
                self.assertEqual(res.status, 2 if usage else 0)


if __name__ == "__main__":
    unittest.main()
