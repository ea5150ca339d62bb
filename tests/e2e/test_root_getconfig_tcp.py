"""IPGETVERSION and IPGETCONFIG against the simulated module over Modbus/TCP."""
import struct
import unittest

import sim
from getconfig_cases import IDENTITY_READS, NO_MODULE, GetConfigCases, through
from settings_setup import TcpCase, usage_text
from toolrun import golden


class IpGetConfigTest(GetConfigCases, TcpCase):
    VERSION_GOLDEN = "ipgetversion.txt"
    CONFIG_GOLDEN = "ipgetconfig.txt"
    TIME_READS = [(201, 7)]
    # Three tries, each waiting out the 3 seconds for the rest of the frame.
    SHORT_REPLY_SECONDS = (8.5, 12.0)

    def version(self, *extra):
        return self.run_tool("IPGETVERSION", self.address, *extra)

    def config(self, *extra):
        return self.run_tool("IPGETCONFIG", self.address, *extra)

    @staticmethod
    def reply_with_words(words):
        pdu = bytes([0x03, 2 * len(words)]) + b"".join(struct.pack(">H", w) for w in words)
        return struct.pack(">HHHB", 0, 0, len(pdu) + 1, 0xFF) + pdu

    def test_clock_read_failure_after_the_version_lines(self):
        self.module.add_fault("exception", register=201)
        expected = through(golden(self.VERSION_GOLDEN), "Hardware Version: 10")
        for run in (self.version, self.config):
            self.assertOutput(run(), expected + "\nFailed to get module time\n")

    def test_unset_clock_prints_invalid_and_the_command_goes_on(self):
        self.module.set_registers(201, [0] * 7)
        expected = golden(self.CONFIG_GOLDEN).replace(
            "Current Module Time: Wednesday 03-09-2022 13:04:05\n", "Current Module Time: Invalid\n")
        self.assertOutput(self.config(), expected)

    def test_nothing_listening_at_the_address(self):
        address = sim.free_loopback_address()
        res = self.run_tool("IPGETCONFIG", address)
        self.assertOutput(res, NO_MODULE)
        self.assertNoRequest()

    def test_address_that_fails_the_text_check(self):
        for address in ("1.2.3", "255.255.255.255"):
            self.assertOutput(self.run_tool("IPGETVERSION", address), "Invalid IP Address\n")
        self.assertNoRequest()

    def test_missing_address_gives_the_usage_text(self):
        for keyword in ("IPGETVERSION", "IPGETCONFIG"):
            self.assertOutput(self.run_tool(keyword), usage_text(), status=2)
        self.assertNoRequest()

    def test_replies_in_two_segments_read_normally(self):
        self.module.add_fault("split")  # every reply, cut after 3 bytes, 0.3 s apart
        self.assertOutput(self.version(), golden(self.VERSION_GOLDEN))
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS)

    def test_reply_cut_in_its_values_then_completed(self):
        self.module.add_fault("split", register=1, at=12, gap=1.0)
        self.assertOutput(self.version(), golden(self.VERSION_GOLDEN))
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS)

    def test_identity_reads(self):
        self.version()
        self.assertEqual(self.module.reads(), IDENTITY_READS + [(201, 7)])


if __name__ == "__main__":
    unittest.main()
