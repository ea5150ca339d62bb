"""IPSETIP whose new address is answered by ICMP errors instead of echo
replies (a TTL expired in transit, a port unreachable, a parameter problem):
each ping line names its error, the warning follows and nothing is read back,
as after any ping that got no echo reply. The Linux build takes an ICMP
datagram socket here."""
import re
import unittest

import sim
from sim import icmp_peer
from settings_setup import IP_CONFIG_PROGRESS, IcmpErrorNetwork, ping_block, ping_warning

ERRORS = [icmp_peer.TTL_EXPIRED, icmp_peer.PORT_UNREACHABLE, icmp_peer.PARAMETER_PROBLEM]
TEXTS = ["The time to live (TTL) expired in transit.", "The destination port was unreachable.",
         "A parameter problem."]


class IpSetIpIcmpErrorsTest(unittest.TestCase):
    def test_errors_are_named_and_the_ping_fails(self):
        network = IcmpErrorNetwork(self, ERRORS, datagram=True)
        module = network.serve_module(self)
        new, mask = network.NEW_ADDRESS, network.NETMASK
        res = sim.run_tool("IPSETIP", "127.0.0.5", new, mask, "0.0.0.0", prefix=network.prefix())
        expected = re.escape(IP_CONFIG_PROGRESS) + ping_block(new, TEXTS) + re.escape(ping_warning(new, mask))
        self.assertRegex(res.stdout, "^" + expected + r"\Z")
        self.assertEqual(res.status, 0)
        self.assertEqual(module.writes()[-1], (34, 111))
        self.assertEqual([(destination, kind) for _, destination, kind in network.peer.requests()],
                         list(zip([new] * 3, ERRORS)))


if __name__ == "__main__":
    unittest.main()
