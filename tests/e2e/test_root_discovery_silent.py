"""IPSCAN with nobody answering: the window passes and "\tNo devices found"."""
import unittest

from discovery_setup import SIM_ADDRESS, TOOL_ADDRESS, DiscoveryCase, DiscoveryResponder
from sim import Module, call_in_netns


class SilentNetworkTest(DiscoveryCase):

    def test_no_module_answers(self):
        responder = self.start_responder([])
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n\tNo devices found\n")
        self.assertEqual(result.status, 0)
        self.assertGreaterEqual(result.seconds, 5.0)
        self.assertLess(result.seconds, 8.0)
        # The request still went out, from the local address and port 1234.
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(bytes([0x64, 0, 0, 0, 0]), (TOOL_ADDRESS, 1234))])

    def test_failed_send_is_reported_and_the_next_address_goes_on(self):
        # An adapter that is down keeps its address here, but nothing can be
        # sent from it.
        self.net.link(self.tool_ns, "10.77.2.1/24", self.sim_ns, "10.77.2.2/24")
        self.net.run(self.tool_ns, ["ip", "link", "set", self.tool_if, "down"], check=True)
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\nScanning error occurred\n10.77.2.1\n\tNo devices found\n")
        self.assertEqual(result.status, 0)

    def test_a_module_answers_with_its_modbus_address(self):
        responder = call_in_netns(
            self.sim_ns, lambda: DiscoveryResponder(Module({7: 23}), SIM_ADDRESS).start())
        self.addCleanup(responder.stop)
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n\t" + SIM_ADDRESS + "\tDX72R\t Modbus 23\n")
        self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
