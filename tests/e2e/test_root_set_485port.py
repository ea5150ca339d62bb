"""COMSET485PORT0 and IPSET485PORT0: protocol of RS-485 port 0, register 60."""
import unittest

from settings_setup import COM, MODEL_LINE, SerialCase, TcpCase, usage_text
from toolrun import golden

REFUSED = MODEL_LINE + "\nInvalid 485 port option\n"
WRITE_FAILED = MODEL_LINE + "\nSetting 485 port option...\n\nFailed to set module 485 port option\n"


class ComSet485Port0Test(SerialCase):
    def test_option_0_written_and_read_back(self):
        res = self.run_tool("COMSET485PORT0", COM, "19200", "0")
        self.assertOutput(res, golden("comset485port0_0.txt"))
        self.assertEqual(self.module.writes(), [(60, 0)])

    def test_options_other_than_exactly_0_or_1_are_refused_after_the_model_check(self):
        for option in ("MSTP", "01", "1 "):
            res = self.run_tool("COMSET485PORT0", COM, "19200", option)
            self.assertOutput(res, REFUSED)
        self.assertEqual(self.module.writes(), [])

    def test_write_refused(self):
        self.module.add_fault("exception", function=6, register=60)
        res = self.run_tool("COMSET485PORT0", COM, "19200", "0")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.get_register(60), 1)


class IpSet485Port0Test(TcpCase):
    def test_option_1_written_and_read_back(self):
        self.module.set_register(60, 0)
        res = self.run_tool("IPSET485PORT0", self.address, "1")
        self.assertOutput(res, golden("ipset485port0_1.txt"))
        self.assertEqual(self.module.writes(), [(60, 1)])

    def test_refused_address_gives_the_usage_text(self):
        res = self.run_tool("IPSET485PORT0", "1.2.3", "1")
        self.assertOutput(res, "Invalid IP Address\n" + usage_text(), status=2)
        self.assertNoRequest()

    def test_options_other_than_exactly_0_or_1_are_refused_after_the_model_check(self):
        for option in ("MSTP", "01", "1 "):
            res = self.run_tool("IPSET485PORT0", self.address, option)
            self.assertOutput(res, REFUSED)
        self.assertEqual(self.module.writes(), [])

    def test_verification_failing(self):
        self.module.add_fault("ignore_write", function=6, register=60)
        res = self.run_tool("IPSET485PORT0", self.address, "0")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.writes(), [(60, 0), (60, 0)])


if __name__ == "__main__":
    unittest.main()
