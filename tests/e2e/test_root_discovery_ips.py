"""IPIPS: the Ethernet IPv4 addresses of the computer, adapter by adapter;
IPIPS and IPSCAN where no adapter but the loopback interface exists."""
import unittest

from discovery_setup import run_tool_in
from sim.netns import NetnsRig


class AddressListingTest(unittest.TestCase):

    def setUp(self):
        self.net = NetnsRig()
        self.addCleanup(self.net.close)
        self.tool_ns = self.net.add_namespace()
        self.peer_ns = self.net.add_namespace()

    def run_tool(self, *words):
        return run_tool_in(self.net, self.tool_ns, *words)

    def test_one_address(self):
        self.net.link(self.tool_ns, "10.77.1.1/24", self.peer_ns, "10.77.1.2/24")
        result = self.run_tool("IPIPS")
        self.assertEqual(result.stdout, "10.77.1.1\n")
        self.assertEqual(result.status, 0)

    def test_two_adapters_with_their_addresses_in_adapter_order(self):
        first, _ = self.net.link(self.tool_ns, "10.77.1.1/24", self.peer_ns, "10.77.1.2/24")
        self.net.link(self.tool_ns, "10.77.2.1/24", self.peer_ns, "10.77.2.2/24")
        self.net.add_address(self.tool_ns, first, "10.77.3.1/24")
        result = self.run_tool("IPIPS")
        self.assertEqual(result.stdout, "10.77.1.1\n10.77.3.1\n10.77.2.1\n")
        self.assertEqual(result.status, 0)

    def test_adapter_without_address_and_loopback_addresses_are_left_out(self):
        self.net.link(self.tool_ns, None, self.peer_ns, "10.77.1.2/24")
        self.net.link(self.tool_ns, "10.77.2.1/24", self.peer_ns, "10.77.2.2/24")
        self.net.run(self.tool_ns, ["ip", "addr", "add", "127.0.0.9/8", "dev", "lo"], check=True)
        result = self.run_tool("IPIPS", "extra", "words")
        self.assertEqual(result.stdout, "10.77.2.1\n")
        self.assertEqual(result.status, 0)

    def test_adapters_that_are_not_ethernet_list_nothing(self):
        # A point-to-point tunnel has an address but is no Ethernet adapter.
        self.net.run(self.tool_ns, ["ip", "tuntap", "add", "mode", "tun", "name", "kvtun0"], check=True)
        self.net.run(self.tool_ns, ["ip", "addr", "add", "10.77.4.1/24", "dev", "kvtun0"], check=True)
        for keyword in ("IPIPS", "IPSCAN"):
            with self.subTest(keyword=keyword):
                result = self.run_tool(keyword)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.status, 0)

    def test_only_loopback_means_no_adapter_at_all(self):
        # The loopback interface is no network adapter: the adapter list is
        # empty, as on a computer without any.
        for keyword in ("IPIPS", "IPSCAN"):
            with self.subTest(keyword=keyword):
                result = self.run_tool(keyword)
                self.assertEqual(result.stdout, "No IP addresses found on this computer\n")
                self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
