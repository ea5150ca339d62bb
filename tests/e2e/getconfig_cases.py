"""Cases shared by the serial and the Ethernet GETVERSION / GETCONFIG tests.

A test class mixes GetConfigCases into a link case of settings_setup and
says how its commands are spelled and what its link adds (the Ethernet
commands also read and print the module clock)."""
from toolrun import golden

IDENTITY_READS = [(8, 1), (9, 1), (1, 4), (5, 2), (9, 1)]
CONFIG_READS = [(107, 13), (7, 1), (13, 1), (60, 1), (20, 1), (62, 1),
                (7805, 8), (7869, 8), (7485, 16),
                (7237, 6), (7301, 6), (7365, 6), (7117, 12),
                (7229, 8), (7293, 8), (7357, 8), (7101, 16)]
NO_MODULE = "\n\nInvalid module model number\n"
UNTESTED_FIRMWARE = "Firmware Version: 61.0  WARNING:  Untested Firmware Version.  Obtain latest tool\n"


def through(text, line):
    """text up to and including its first line equal to line."""
    end = text.index(line + "\n") + len(line) + 1
    return text[:end]


class GetConfigCases:
    VERSION_GOLDEN = None     # golden file of GETVERSION on the default module
    CONFIG_GOLDEN = None      # and of GETCONFIG
    TIME_READS = []           # the clock read the link adds after the identity
    SHORT_REPLY_SECONDS = None  # (more than, less than) a run with a cut reply takes

    def version(self, *extra):
        """Runs GETVERSION against the module, with extra words after it."""
        raise NotImplementedError

    def config(self, *extra):
        raise NotImplementedError

    def test_version_of_the_default_module(self):
        res = self.version()
        self.assertOutput(res, golden(self.VERSION_GOLDEN))
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS)

    def test_config_of_the_default_module(self):
        res = self.config()
        self.assertOutput(res, golden(self.CONFIG_GOLDEN))
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS + CONFIG_READS)

    def test_extra_words_after_the_arguments_are_ignored(self):
        res = self.config("extra", "words")
        self.assertOutput(res, golden(self.CONFIG_GOLDEN))

    def test_model_43_is_refused_after_its_model_line(self):
        self.module.set_register(8, 43)
        for run in (self.version, self.config):
            self.module.clear_log()
            self.assertOutput(run(), "\nModel: DX71E (43-10)\n\nInvalid module model number\n")
            self.assertEqual(self.module.reads(), [(8, 1), (9, 1)])

    def test_model_74_with_hardware_11_is_refused(self):
        self.module.set_register(9, 11)
        self.assertOutput(self.version(), "\nModel: DX72R Series (74-11)\n\nInvalid module model number\n")
        self.assertEqual(self.module.reads(), [(8, 1), (9, 1)])

    def test_untested_firmware_warns_and_the_command_goes_on(self):
        self.module.set_registers(5, [0, 61])
        expected = golden(self.CONFIG_GOLDEN).replace("Firmware Version: 60.3\n", UNTESTED_FIRMWARE)
        self.assertOutput(self.config(), expected)
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS + CONFIG_READS)

    def test_exception_at_the_model_read(self):
        self.module.add_fault("exception", register=8)
        self.assertOutput(self.config(), NO_MODULE)
        self.assertEqual(self.module.reads(), [(8, 1)] * 3)

    def test_exception_at_the_protocol1_read_keeps_the_lines_before_it(self):
        self.module.add_fault("exception", register=62)
        expected = through(golden(self.CONFIG_GOLDEN), "Protocol0: BACnet MSTP")
        self.assertOutput(self.config(), expected + "\nFailed to get module Modbus configuration\n")
        self.assertEqual(self.module.reads(), IDENTITY_READS + self.TIME_READS + CONFIG_READS[:5] + [(62, 1)] * 3)

    def test_exception_at_the_inputs_configuration_ends_the_command(self):
        self.module.add_fault("exception", register=7869)
        expected = through(golden(self.CONFIG_GOLDEN), "Protocol1: Modbus/RTU")
        self.assertOutput(self.config(), expected + "\nFailed to get module inputs configuration\n")
        self.assertEqual(self.module.reads(),
                         IDENTITY_READS + self.TIME_READS + CONFIG_READS[:7] + [(7869, 8)] * 3)

    def test_reply_with_fewer_values_than_asked(self):
        # The serial number read (4 registers) gets a good reply holding two:
        # no answer to the request, so three tries and the failure, on both links.
        self.module.add_fault("raw", register=1, data=self.reply_with_words([0x12, 0x34]))
        expected = through(golden(self.VERSION_GOLDEN), "Model: DX72R Series (74-10)")
        self.assertOutput(self.version(), expected + "\nFailed to get module serial number\n")
        self.assertEqual(self.module.reads(), IDENTITY_READS[:2] + [(1, 4)] * 3)

    def test_reply_cut_short_in_its_values(self):
        # 11 bytes of the serial number reply: over the serial link the CRC
        # is missing, over Ethernet the frame never completes.
        self.module.add_fault("short", register=1, length=11)
        expected = through(golden(self.VERSION_GOLDEN), "Model: DX72R Series (74-10)")
        res = self.version()
        self.assertOutput(res, expected + "\nFailed to get module serial number\n")
        self.assertEqual(self.module.reads(), IDENTITY_READS[:2] + [(1, 4)] * 3)
        if self.SHORT_REPLY_SECONDS:
            self.assertGreater(res.seconds, self.SHORT_REPLY_SECONDS[0])
            self.assertLess(res.seconds, self.SHORT_REPLY_SECONDS[1])
