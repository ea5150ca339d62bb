"""COMSETMODBUS and IPSETMODBUS: Modbus / BACnet MS/TP address, register 7."""
import unittest

import sim
from settings_setup import COM, MODEL_LINE, SerialCase, TcpCase, usage_text
from toolrun import golden

REFUSED = MODEL_LINE + "\nInvalid Modbus Address\n"
WRITE_FAILED = MODEL_LINE + "\nSetting Modbus/BACnet MSTP address...\n\nFailed to set module Modbus Address\n"


class ComSetModbusTest(SerialCase):
    def test_lowest_and_highest_address_are_written_and_read_back(self):
        for address in ("1", "254"):
            self.module.clear_log()
            res = self.run_tool("COMSETMODBUS", COM, "19200", address)
            self.assertOutput(res, golden("comsetmodbus_%s.txt" % address))
            self.assertEqual(self.module.writes(), [(7, int(address))])
            self.assertEqual(self.module.reads(), [(8, 1), (9, 1), (7, 1), (7, 1), (13, 1), (60, 1), (20, 1), (62, 1)])

    def test_address_outside_range_is_refused_after_the_model_check(self):
        for address in ("0", "255", "abc"):
            res = self.run_tool("COMSETMODBUS", COM, "19200", address)
            self.assertOutput(res, REFUSED)
        self.assertEqual(self.module.writes(), [])

    def test_bad_port_and_baud_rate_both_reported_without_module_access(self):
        res = self.run_tool("COMSETMODBUS", "LPT1", "57600", "5")
        self.assertOutput(res, "Invalid COM port\nInvalid BAUD rate\n")
        self.assertNoRequest()

    def test_too_few_arguments_give_the_usage_text(self):
        res = self.run_tool("COMSETMODBUS", COM, "19200")
        self.assertOutput(res, usage_text(), status=2)
        self.assertNoRequest()

    def test_write_refused_by_the_module(self):
        self.module.add_fault("exception", function=6, register=7)
        res = self.run_tool("COMSETMODBUS", COM, "19200", "5")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.get_register(7), 2)

    def test_write_acknowledged_but_not_stored_fails_verification_after_two_tries(self):
        self.module.add_fault("ignore_write", function=6, register=7)
        res = self.run_tool("COMSETMODBUS", COM, "19200", "5")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.writes(), [(7, 5), (7, 5)])
        self.assertEqual(self.module.get_register(7), 2)


class IpSetModbusTest(TcpCase):
    def test_address_is_written_and_read_back(self):
        res = self.run_tool("IPSETMODBUS", self.address, "17")
        self.assertOutput(res, golden("ipsetmodbus_17.txt"))
        self.assertEqual(self.module.writes(), [(7, 17)])

    def test_address_outside_range_is_refused_after_the_model_check(self):
        for address in ("0", "255", "abc"):
            res = self.run_tool("IPSETMODBUS", self.address, address)
            self.assertOutput(res, REFUSED)
        self.assertEqual(self.module.writes(), [])

    def test_write_refused_by_the_module(self):
        self.module.add_fault("exception", function=6, register=7)
        res = self.run_tool("IPSETMODBUS", self.address, "5")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.get_register(7), 2)

    def test_verification_failing(self):
        self.module.add_fault("ignore_write", function=6, register=7)
        res = self.run_tool("IPSETMODBUS", self.address, "5")
        self.assertOutput(res, WRITE_FAILED)
        self.assertEqual(self.module.writes(), [(7, 5), (7, 5)])

    def test_silent_module_fails_the_model_read(self):
        self.module.add_fault("silence")
        res = self.run_tool("IPSETMODBUS", self.address, "5")
        self.assertOutput(res, "\nFailed to get module model\n")
        self.assertEqual(self.module.writes(), [])

    def test_text_that_is_no_address_fails_the_model_read(self):
        res = self.run_tool("IPSETMODBUS", "1.2.3", "5")
        self.assertOutput(res, "\nFailed to get module model\n")
        self.assertNoRequest()

    def test_too_few_arguments_give_the_usage_text(self):
        res = self.run_tool("IPSETMODBUS", self.address)
        self.assertOutput(res, usage_text(), status=2)
        self.assertNoRequest()


if __name__ == "__main__":
    unittest.main()
