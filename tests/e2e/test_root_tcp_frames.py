"""A Modbus/TCP reply is its own frame and nothing past it. A gateway's
frame that is short of its values, with the whole reply behind it in the
same segment, is refused like any malformed reply and the read is tried
again; its values are never taken from the next frame's header bytes (which
showed as "Model: Undefined (0-10)", a serial number starting 00, a gateway
ending in .0)."""
import unittest

from getconfig_cases import CONFIG_READS, IDENTITY_READS, through
from settings_setup import TcpCase
from toolrun import golden

VERSION_READS = IDENTITY_READS + [(201, 7)]
RUNS = [
    # command, golden output, the reads of a fault-free run, the positions
    # of the requests that get the bad frame (spread over the run)
    ("IPGETVERSION", "ipgetversion.txt", VERSION_READS, (0, 1, 2, 3, 5)),
    ("IPGETCONFIG", "ipgetconfig.txt", VERSION_READS + CONFIG_READS, (0, 4, 6, 9, 12, 16, 22)),
]


def heard_twice(reads, positions):
    """The reads the module hears when the requests at positions got a bad
    frame: each of those once more, right after it."""
    heard = []
    for position, read in enumerate(reads):
        heard += [read] * (2 if position in positions else 1)
    return heard


class TcpFrameTest(TcpCase):

    def run_command(self, command):
        return self.run_tool(command, self.address)

    def test_fault_free_runs(self):
        for command, golden_name, reads, _ in RUNS:
            with self.subTest(command=command):
                self.module.clear_log()
                self.assertOutput(self.run_command(command), golden(golden_name))
                self.assertEqual(self.module.reads(), reads)

    def test_bad_frame_at_one_request_costs_one_more_request(self):
        for command, golden_name, reads, positions in RUNS:
            for position in positions:
                with self.subTest(command=command, request=position):
                    self.module.clear_log()
                    self.module.clear_faults()
                    fault = self.module.add_fault("short_frame", after=position, times=1)
                    self.assertOutput(self.run_command(command), golden(golden_name))
                    self.assertEqual(fault.used, 1)
                    self.assertEqual(self.module.reads(), heard_twice(reads, {position}))

    def test_bad_frame_before_every_reply(self):
        # One bad frame at each read's first register: every read of the run
        # is refused once and then answered (the hardware, read twice, only
        # the first time).
        for command, golden_name, reads, _ in RUNS:
            with self.subTest(command=command):
                self.module.clear_log()
                self.module.clear_faults()
                for register in dict.fromkeys(register for register, _count in reads):
                    self.module.add_fault("short_frame", register=register, times=1)
                self.assertOutput(self.run_command(command), golden(golden_name))
                positions = {reads.index(read) for read in reads}
                self.assertEqual(self.module.reads(), heard_twice(reads, positions))

    def test_bad_frame_at_every_try_fails_the_read(self):
        # The serial number read gets the bad frame at each of its three tries.
        self.module.add_fault("short_frame", register=1)
        expected = through(golden("ipgetversion.txt"), "Model: DX72R Series (74-10)")
        self.assertOutput(self.run_command("IPGETVERSION"), expected + "\nFailed to get module serial number\n")
        self.assertEqual(self.module.reads(), IDENTITY_READS[:2] + [(1, 4)] * 3)

    def test_frame_with_some_of_its_values_is_refused_too(self):
        # The IP block's frame holds its function, byte count and 5 bytes of
        # values; the rest is taken from the whole reply behind it only by a
        # master that reads past the frame.
        self.module.add_fault("short_frame", register=107, times=1, keep=7)
        self.assertOutput(self.run_command("IPGETCONFIG"), golden("ipgetconfig.txt"))
        reads = VERSION_READS + CONFIG_READS
        self.assertEqual(self.module.reads(), heard_twice(reads, {reads.index((107, 13))}))


if __name__ == "__main__":
    unittest.main()
