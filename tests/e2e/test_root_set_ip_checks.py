"""COMSETIP and IPSETIP up to the writes: refused arguments, model tests and
write failures (nothing here gets past the reboot write)."""
import unittest

import sim
from settings_setup import COM, MODEL_LINE, SerialCase, TcpCase, usage_text

PROGRESS = "\nSetting IP address configuration...\n\tSet Static IP Address\n"
IP_CONFIG_WRITES = list(range(107, 120))

# Texts the classic address parser reads otherwise than the octet writes and
# the ping do (hexadecimal, octal, a sign, trailing words): refused with the
# field's message before anything is written.
UNLIKE_READINGS = [
    (("0x0A.0.0.5", "255.0.0.0", "0.0.0.0"), "Invalid IP Address"),
    (("0x7f.0.0.9", "255.0.0.0", "0.0.0.0"), "Invalid IP Address"),
    (("10.0.0.010", "255.0.0.0", "0.0.0.0"), "Invalid IP Address"),
    (("10.0.0.5 x", "255.0.0.0", "0.0.0.0"), "Invalid IP Address"),
    (("10.0.0.5", "255.0.0.00", "0.0.0.0"), "Invalid subnet mask"),
    (("10.0.0.5", "0xff.0.0.0", "0.0.0.0"), "Invalid subnet mask"),
    (("10.0.0.5", "255.0.0.0", "10.0.0.01"), "Invalid Gateway for IP-Netmask combination"),
]


class ComSetIpChecksTest(SerialCase):
    def test_gateway_outside_the_subnet_is_refused_after_the_model_check(self):
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.255.255.0", "10.1.3.1")
        self.assertOutput(res, MODEL_LINE + "Invalid Gateway for IP-Netmask combination\n\nInvalid IP configuration\n")
        self.assertEqual(self.module.writes(), [])

    def test_bad_netmask_is_refused(self):
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.0.255.0", "0.0.0.0")
        self.assertOutput(res, MODEL_LINE + "Invalid subnet mask\n\nInvalid IP configuration\n")
        self.assertEqual(self.module.writes(), [])

    def test_missing_gateway_gives_the_usage_text(self):
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.255.255.0")
        self.assertOutput(res, usage_text(), status=2)
        self.assertNoRequest()

    def test_bad_port_and_rate_stop_before_the_module(self):
        res = self.run_tool("COMSETIP", "COMX", "300", "10.1.2.3", "255.255.255.0", "0.0.0.0")
        self.assertOutput(res, "Invalid BAUD rate\n")
        self.assertNoRequest()

    def test_texts_read_unlike_are_refused_before_any_write(self):
        for configuration, message in UNLIKE_READINGS:
            with self.subTest(configuration=configuration):
                self.module.clear_log()
                res = self.run_tool("COMSETIP", COM, "19200", *configuration)
                self.assertOutput(res, MODEL_LINE + message + "\n\nInvalid IP configuration\n")
                self.assertEqual(self.module.reads(), [(8, 1), (9, 1)])
                self.assertEqual(self.module.writes(), [])

    def test_netmask_write_refused_ends_the_writes(self):
        self.module.add_fault("exception", function=6, register=112)
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.255.255.0", "10.1.2.1")
        self.assertOutput(res, MODEL_LINE + PROGRESS + "\tSetting IP Address\n\tSetting Netmask\n"
                          "\nFailed to set module Netmask\n")
        self.assertEqual(self.module.writes(), [(107, 0), (108, 10), (109, 1), (110, 2), (111, 3),
                                                (112, 255), (112, 255)])
        self.assertEqual(self.module.reboot_count, 0)

    def test_reboot_write_without_reply_ends_the_command_without_ping_or_read_back(self):
        self.module.add_fault("silence", function=6, register=34)
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.255.255.0", "10.1.2.1")
        self.assertOutput(res, MODEL_LINE + PROGRESS + "\tSetting IP Address\n\tSetting Netmask\n\tSetting Gateway\n"
                          "\tRebooting Module\n\nFailed to reboot module\n")
        # One reboot request, not repeated; the last read is the gateway's verification.
        self.assertEqual(self.module.writes()[12:], [(119, 1), (34, 111)])
        self.assertEqual(self.module.reads()[-1], (119, 1))
        self.assertEqual(self.module.reboot_count, 0)

    def test_static_mode_write_not_stored(self):
        self.module.set_register(107, 1)
        self.module.add_fault("ignore_write", function=6, register=107)
        res = self.run_tool("COMSETIP", COM, "19200", "10.1.2.3", "255.255.255.0", "10.1.2.1")
        self.assertOutput(res, MODEL_LINE + PROGRESS + "\nFailed to set module IP Address to static\n")
        self.assertEqual(self.module.writes(), [(107, 0), (107, 0)])


class IpSetIpChecksTest(TcpCase):
    def test_gateway_outside_the_subnet_prints_only_the_validator_line(self):
        res = self.run_tool("IPSETIP", self.address, "10.1.2.3", "255.255.255.0", "10.1.3.1")
        self.assertOutput(res, "Invalid Gateway for IP-Netmask combination\n")
        self.assertEqual(self.module.reads(), [(8, 1)])
        self.assertEqual(self.module.writes(), [])

    def test_texts_read_unlike_are_refused_before_any_write(self):
        for configuration, message in UNLIKE_READINGS:
            with self.subTest(configuration=configuration):
                self.module.clear_log()
                res = self.run_tool("IPSETIP", self.address, *configuration)
                self.assertOutput(res, message + "\n")
                self.assertEqual(self.module.reads(), [(8, 1)])
                self.assertEqual(self.module.writes(), [])

    def test_bad_new_address_is_tested_after_the_model(self):
        res = self.run_tool("IPSETIP", self.address, "10.1.2", "255.255.255.0", "0.0.0.0")
        self.assertOutput(res, "Invalid IP Address\n")
        self.assertEqual(self.module.reads(), [(8, 1)])
        self.assertEqual(self.module.writes(), [])

    def test_nothing_answering_at_the_existing_address(self):
        res = self.run_tool("IPSETIP", sim.free_loopback_address(), "10.1.2.3", "255.255.255.0", "0.0.0.0")
        self.assertOutput(res, "\nFailed to get module model\n")

    def test_existing_address_that_is_no_address_fails_the_model_read(self):
        res = self.run_tool("IPSETIP", "module", "10.1.2.3", "255.255.255.0", "0.0.0.0")
        self.assertOutput(res, "\nFailed to get module model\n")

    def test_other_model_is_refused(self):
        self.module.set_register(8, 43)
        res = self.run_tool("IPSETIP", self.address, "10.1.2.3", "255.255.255.0", "0.0.0.0")
        self.assertOutput(res, "\nInvalid module model number\n")
        self.assertEqual(self.module.writes(), [])

    def test_gateway_write_refused_ends_the_writes(self):
        self.module.add_fault("exception", function=6, register=118)
        res = self.run_tool("IPSETIP", self.address, "10.1.2.3", "255.255.255.0", "10.1.2.1")
        self.assertOutput(res, PROGRESS + "\tSetting IP Address\n\tSetting Netmask\n\tSetting Gateway\n"
                          "\nFailed to set module Gateway\n")
        self.assertEqual([reg for reg, _ in self.module.writes()], IP_CONFIG_WRITES[:12] + [118])
        self.assertEqual(self.module.reboot_count, 0)

    def test_address_write_not_stored(self):
        self.module.add_fault("ignore_write", function=6, register=110)
        res = self.run_tool("IPSETIP", self.address, "10.1.2.3", "255.255.255.0", "10.1.2.1")
        self.assertOutput(res, PROGRESS + "\tSetting IP Address\n\nFailed to set module IP Address\n")

    def test_too_few_arguments_give_the_usage_text(self):
        res = self.run_tool("IPSETIP", self.address, "10.1.2.3", "255.255.255.0")
        self.assertOutput(res, usage_text(), status=2)
        self.assertNoRequest()


if __name__ == "__main__":
    unittest.main()
