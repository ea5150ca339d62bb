"""COMGETVERSION and COMGETCONFIG against the simulated module on COM33."""
import unittest

from getconfig_cases import IDENTITY_READS, GetConfigCases, through
from settings_setup import COM, SerialCase, usage_text
from sim import wine
from sim.modbus import with_crc
from toolrun import golden


class ComGetConfigTest(GetConfigCases, SerialCase):
    VERSION_GOLDEN = "comgetversion.txt"
    CONFIG_GOLDEN = "comgetconfig.txt"

    def version(self, *extra):
        return self.run_tool("COMGETVERSION", COM, "19200", *extra)

    def config(self, *extra):
        return self.run_tool("COMGETCONFIG", COM, "19200", *extra)

    @staticmethod
    def reply_with_words(words):
        data = bytes([0xFF, 0x03, 2 * len(words)])
        for word in words:
            data += bytes([word >> 8, word & 0xFF])
        return with_crc(data)

    def test_bad_crc_once_is_retried(self):
        self.module.add_fault("bad_crc", register=8, times=1)
        self.assertOutput(self.version(), golden(self.VERSION_GOLDEN))
        # The garbled reply costs one more try of the model read and nothing
        # after it: the hardware read, of the same shape, takes its first
        # reply.
        self.assertEqual(self.module.reads(), [(8, 1)] + IDENTITY_READS)

    def test_bad_crc_on_every_try_of_the_firmware_read(self):
        self.module.add_fault("bad_crc", register=5)
        expected = through(golden(self.VERSION_GOLDEN), "Serial #: 78563412")
        self.assertOutput(self.version(), expected + "\nFailed to get module firmware version\n")
        self.assertEqual(self.module.reads(), [(8, 1), (9, 1), (1, 4)] + [(5, 2)] * 3)

    def test_port_left_with_cts_flow_control(self):
        """Another program left the port with the RTS/CTS handshake; the
        adapter wires no CTS, so under that setting no request would leave.
        (Of the modem-line settings only this one outlives a program under
        Wine, as the tty's CRTSCTS; the others are shown by the unit tests
        of the Windows line settings.)"""
        self.rig.servers["ttyUSB0"].leave_cts_flow_control()
        self.assertOutput(self.version(), golden(self.VERSION_GOLDEN))
        self.assertEqual([r.dropped for r in self.module.log()], [None] * len(IDENTITY_READS))

    def test_bad_port_and_bad_baud_rate_are_both_reported_port_first(self):
        for keyword in ("COMGETVERSION", "COMGETCONFIG"):
            self.assertOutput(self.run_tool(keyword, "LPT1", "57600"), "Invalid COM port\nInvalid BAUD rate\n")
        self.assertNoRequest()

    @wine.skip_under_wine(wine.WINE_56000_BAUD)
    def test_module_at_56000_baud(self):
        self.module.baud_rate = 56000
        self.assertOutput(self.run_tool("COMGETVERSION", COM, "56000"), golden(self.VERSION_GOLDEN))
        self.assertEqual({r.speed for r in self.module.requests()}, {56000})

    def test_bad_baud_rate_alone(self):
        self.assertOutput(self.run_tool("COMGETCONFIG", COM, "57600"), "Invalid BAUD rate\n")
        self.assertNoRequest()

    def test_too_few_arguments_give_the_usage_text(self):
        for words in (("COMGETVERSION", COM), ("COMGETCONFIG",)):
            self.assertOutput(self.run_tool(*words), usage_text(), status=2)
        self.assertNoRequest()


if __name__ == "__main__":
    unittest.main()
