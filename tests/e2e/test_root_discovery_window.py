"""IPSCAN: every datagram starts the 5-second wait afresh; two local
addresses are searched one after the other."""
import unittest

from discovery_setup import TOOL_ADDRESS, DiscoveryCase, SimModule, make_reply
from sim import wine


class ListeningWindowTest(DiscoveryCase):

    def test_late_replies_keep_the_window_open(self):
        self.add_module_addresses("10.77.1.11", "10.77.1.12", "10.77.1.13")
        self.start_responder([
            SimModule("10.77.1.11", make_reply("VOREX DX72R", 2)),
            SimModule("10.77.1.12", make_reply("VOREX DX72R", 3), delay=3.5),
            SimModule("10.77.1.13", make_reply("VOREX DX72R", 4), delay=3.5),
        ])
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n"
                         "\t10.77.1.11\tDX72R\t Modbus 2\n"
                         "\t10.77.1.12\tDX72R\t Modbus 3\n"
                         "\t10.77.1.13\tDX72R\t Modbus 4\n")
        self.assertEqual(result.status, 0)
        # 7 seconds of replies, then the full 5-second wait.
        self.assertGreaterEqual(result.seconds, 12.0)
        self.assertLess(result.seconds, 16.0)

    @wine.skip_under_wine(wine.WINE_INTERFACE_BIND)
    def test_each_local_address_searches_in_turn(self):
        self.net.add_address(self.tool_ns, self.tool_if, "10.77.1.5/24")
        self.add_module_addresses("10.77.1.11")
        responder = self.start_responder([SimModule("10.77.1.11", make_reply("VOREX DX72R5", 8))])
        result = self.run_tool("IPSCAN")
        line = "\t10.77.1.11\tDX72R5\t Modbus 8\n"
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n" + line + "10.77.1.5\n" + line)
        self.assertEqual(result.status, 0)
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(bytes([0x64, 0, 0, 0, 0]), (TOOL_ADDRESS, 1234)),
                          (bytes([0x64, 0, 0, 0, 0]), ("10.77.1.5", 1234))])


if __name__ == "__main__":
    unittest.main()
