"""COMSETBAUD0, COMSETBAUD1, IPSETBAUD0 and IPSETBAUD1: baud-rate codes in
registers 13 (port 0) and 20 (port 1)."""
import unittest

from settings_setup import COM, MODEL_LINE, SerialCase, TcpCase, usage_text
from toolrun import golden

REFUSED_AFTER_MODEL = MODEL_LINE + "\nInvalid BAUD rate\n"
VERIFY_FAILED_0 = MODEL_LINE + "\nSetting Baud Rate0...\n\nFailed to verify module Baud Rate\n"
VERIFY_FAILED_1 = MODEL_LINE + "\nSetting Baud Rate1...\n\nFailed to verify module Baud Rate\n"
MODBUS_CONFIG_READS = [(7, 1), (13, 1), (60, 1), (20, 1), (62, 1)]


class ComSetBaudTest(SerialCase):
    def test_port0_written_tested_and_read_back_at_the_current_rate(self):
        res = self.run_tool("COMSETBAUD0", COM, "19200", "9600")
        self.assertOutput(res, golden("comsetbaud0_9600.txt"))
        self.assertEqual(self.module.writes(), [(13, 5)])
        self.assertEqual(self.module.reads(), [(8, 1), (9, 1), (13, 1)] + MODBUS_CONFIG_READS)
        self.assertEqual({r.speed for r in self.module.requests()}, {19200})

    def test_port1_written_at_the_current_rate_then_tested_and_read_back_at_the_new(self):
        res = self.run_tool("COMSETBAUD1", COM, "19200", "38400")
        self.assertOutput(res, golden("comsetbaud1_38400.txt"))
        self.assertEqual(self.module.baud_rate, 38400)
        accepted = [(r.function, r.register, r.speed) for r in self.module.requests()]
        self.assertEqual(accepted, [(3, 8, 19200), (3, 9, 19200), (6, 20, 19200), (3, 20, 38400)] +
                         [(3, reg, 38400) for reg, _ in MODBUS_CONFIG_READS])

    def test_rate_the_parser_accepts_but_the_module_cannot_take(self):
        res = self.run_tool("COMSETBAUD0", COM, "19200", "115200")
        self.assertOutput(res, REFUSED_AFTER_MODEL)
        self.assertEqual(self.module.writes(), [])

    def test_unknown_rate_reported_by_the_parser_and_again_by_the_write_step(self):
        res = self.run_tool("COMSETBAUD1", COM, "19200", "12345")
        self.assertOutput(res, "Invalid BAUD rate\n" + REFUSED_AFTER_MODEL)
        self.assertEqual(self.module.writes(), [])

    def test_bad_current_rate_stops_before_the_module(self):
        res = self.run_tool("COMSETBAUD0", COM, "1200", "9600")
        self.assertOutput(res, "Invalid BAUD rate\n")
        self.assertNoRequest()

    def test_test_read_differing_fails_verification(self):
        self.module.add_fault("ignore_write", function=6, register=13)
        res = self.run_tool("COMSETBAUD0", COM, "19200", "38400")
        self.assertOutput(res, VERIFY_FAILED_0)
        self.assertEqual(self.module.get_register(13), 6)

    def test_refused_write_is_retried_once_and_the_test_read_decides(self):
        self.module.add_fault("exception", function=6, register=13)
        res = self.run_tool("COMSETBAUD0", COM, "19200", "9600")
        self.assertOutput(res, VERIFY_FAILED_0)
        self.assertEqual([r.function for r in self.module.log() if r.register == 13], [6, 6, 3])

    def test_too_few_arguments_give_the_usage_text(self):
        res = self.run_tool("COMSETBAUD1", COM, "19200")
        self.assertOutput(res, usage_text(), status=2)
        self.assertNoRequest()


class IpSetBaudTest(TcpCase):
    def test_port0_verified_write_and_read_back(self):
        res = self.run_tool("IPSETBAUD0", self.address, "38400")
        self.assertOutput(res, golden("ipsetbaud0_38400.txt"))
        self.assertEqual(self.module.writes(), [(13, 7)])
        self.assertEqual(self.module.reads(), [(8, 1), (9, 1), (13, 1)] + MODBUS_CONFIG_READS)

    def test_port1_verified_write_and_read_back(self):
        res = self.run_tool("IPSETBAUD1", self.address, "9600")
        self.assertOutput(res, golden("ipsetbaud1_9600.txt"))
        self.assertEqual(self.module.writes(), [(20, 5)])

    def test_unknown_rate_reported_once_without_module_access(self):
        res = self.run_tool("IPSETBAUD0", self.address, "12345")
        self.assertOutput(res, "Invalid BAUD rate\n")
        self.assertNoRequest()

    def test_rate_and_address_both_checked(self):
        res = self.run_tool("IPSETBAUD1", "1.2.3", "12345")
        self.assertOutput(res, "Invalid BAUD rate\nInvalid IP Address\n")
        self.assertNoRequest()

    def test_rate_the_module_cannot_take(self):
        res = self.run_tool("IPSETBAUD1", self.address, "56000")
        self.assertOutput(res, REFUSED_AFTER_MODEL)
        self.assertEqual(self.module.writes(), [])

    def test_write_refused(self):
        self.module.add_fault("exception", function=6, register=20)
        res = self.run_tool("IPSETBAUD1", self.address, "9600")
        self.assertOutput(res, VERIFY_FAILED_1)

    def test_verification_failing(self):
        self.module.add_fault("ignore_write", function=6, register=13)
        res = self.run_tool("IPSETBAUD0", self.address, "9600")
        self.assertOutput(res, VERIFY_FAILED_0)
        self.assertEqual(self.module.writes(), [(13, 5), (13, 5)])


if __name__ == "__main__":
    unittest.main()
