"""IPSCAN: an empty datagram ends the listening at once."""
import unittest

from discovery_setup import TOOL_ADDRESS, DiscoveryCase, SimModule, make_reply


class EmptyDatagramTest(DiscoveryCase):

    def test_empty_datagram_after_a_module_ends_the_window(self):
        self.add_module_addresses("10.77.1.11", "10.77.1.12", "10.77.1.13")
        self.start_responder([
            SimModule("10.77.1.11", make_reply("VOREX DX72R", 2)),
            SimModule("10.77.1.12", b"", delay=0.2),
            SimModule("10.77.1.13", make_reply("VOREX DX72E", 3), delay=0.2),
        ])
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n\t10.77.1.11\tDX72R\t Modbus 2\n")
        self.assertEqual(result.status, 0)
        self.assertLess(result.seconds, 3.0)

    def test_empty_datagram_first_means_no_devices(self):
        self.add_module_addresses("10.77.1.12", "10.77.1.13")
        self.start_responder([
            SimModule("10.77.1.12", b""),
            SimModule("10.77.1.13", make_reply("VOREX DX72E", 3), delay=0.2),
        ])
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n\tNo devices found\n")
        self.assertEqual(result.status, 0)
        self.assertLess(result.seconds, 3.0)


if __name__ == "__main__":
    unittest.main()
