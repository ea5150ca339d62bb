"""A noisy serial line: replies lost or garbled here and there, and a module
that echoes a write late and in pieces. The program must give the output of
a clean run, asking again only for what went bad: one more request per bad
reply, one write per setting."""
import unittest

import sim
from getconfig_cases import CONFIG_READS, IDENTITY_READS
from settings_setup import COM, SerialCase
from toolrun import golden

LOST = "silence"
GARBLED = "bad_crc"


def with_retries(reads, bad):
    """The requests the module hears when the replies to its requests
    numbered in bad (1-based, retries counted) go bad: each is asked again."""
    heard = []
    for read in reads:
        heard.append(read)
        while len(heard) in bad:
            heard.append(read)
    return heard


class NoisyLineTest(SerialCase):

    def run_with_bad_replies(self, words, golden_name, reads, bad):
        """bad: {request number: LOST or GARBLED}."""
        for number, kind in bad.items():
            self.module.add_fault(kind, nth=number)
        res = self.run_tool(*words)
        self.assertOutput(res, golden(golden_name))
        self.assertEqual(self.module.reads(), with_retries(reads, bad))
        self.assertEqual(self.module.writes(), [])

    def test_version_with_bad_replies(self):
        cases = [
            # Each bad reply on a one-register read whose next read has the
            # same shape (model, hardware), then on the firmware read.
            {1: GARBLED, 3: LOST, 6: GARBLED},
            # The same request twice in a row (its third try answered),
            # then the one after it.
            {2: GARBLED, 3: LOST, 5: GARBLED},
        ]
        for bad in cases:
            with self.subTest(bad=bad):
                self.module.clear_faults()
                self.module.clear_log()
                self.run_with_bad_replies(("COMGETVERSION", COM, "19200"), "comgetversion.txt", IDENTITY_READS, bad)

    def test_config_with_bad_replies_spread_over_the_run(self):
        bad = {2: LOST, 5: GARBLED, 9: GARBLED, 12: LOST, 16: GARBLED, 21: GARBLED, 24: GARBLED, 27: GARBLED}
        self.run_with_bad_replies(("COMGETCONFIG", COM, "19200"), "comgetconfig.txt", IDENTITY_READS + CONFIG_READS,
                                  bad)


MODBUS_CONFIG_READS = [(7, 1), (13, 1), (60, 1), (20, 1), (62, 1)]


class SlowSplitEchoTest(SerialCase):
    """The module takes its time to store a setting and its echo comes over
    in pieces: the first 0.4 s after the request, the rest 0.2 s apart."""

    def setUp(self):
        super().setUp()
        self.module.add_fault("split", function=6, seconds=0.4, at=(2, 5), gap=0.2)

    def test_settings_are_written_once(self):
        cases = [
            (("COMSETMODBUS", COM, "19200", "1"), "comsetmodbus_1.txt", [(7, 1)],
             [(8, 1), (9, 1), (7, 1), (7, 1)] + MODBUS_CONFIG_READS[1:]),
            (("COMSETBAUD0", COM, "19200", "9600"), "comsetbaud0_9600.txt", [(13, 5)],
             [(8, 1), (9, 1), (13, 1)] + MODBUS_CONFIG_READS),
            (("COMSETINPUT", COM, "19200", "1", "nc"), "comsetinput_1_nc.txt", [(7805, 1)],
             [(8, 1), (9, 1), (7805, 1), (7805, 8), (7869, 8)]),
        ]
        for words, golden_name, writes, reads in cases:
            with self.subTest(command=words[0]):
                self.module.clear_log()
                res = self.run_tool(*words)
                self.assertOutput(res, golden(golden_name))
                self.assertEqual(self.module.writes(), writes)
                self.assertEqual(self.module.reads(), reads)
                # The whole echo went out, in its three pieces.
                write = self.module.requests(function=6)[0]
                self.assertEqual(write.reply, write.raw)
                for register, _ in writes:
                    self.module.set_register(register, sim.default_registers()[register])


if __name__ == "__main__":
    unittest.main()
