"""COMSETIP whose new address is answered by ICMP errors instead of echo
replies (a source quench, a fragmentation needed, a source route failed):
each ping line names its error, then the warning and the configuration read
back over the serial link, as after any ping that got no echo reply. The
Linux build takes a raw ICMP socket here."""
import re
import unittest

import sim
from sim import icmp_peer
from settings_setup import (COM, IP_CONFIG_PROGRESS, MODEL_LINE, IcmpErrorNetwork, SerialCase, ip_config_lines,
                            ping_block, ping_warning)

ERRORS = [icmp_peer.SOURCE_QUENCH, icmp_peer.FRAGMENTATION_NEEDED, icmp_peer.SOURCE_ROUTE_FAILED]
TEXTS = ["Datagrams are arriving too fast to be processed and datagrams may have been discarded.",
         "The packet was too big.", "A bad route."]


class ComSetIpIcmpErrorsTest(SerialCase):
    def test_errors_are_named_then_warning_and_serial_read_back(self):
        network = IcmpErrorNetwork(self, ERRORS, datagram=False)
        new, mask = network.NEW_ADDRESS, network.NETMASK
        res = sim.run_tool("COMSETIP", COM, "19200", new, mask, "10.99.0.1",
                           prefix=network.prefix(self.rig.command([])))
        expected = (re.escape(MODEL_LINE + IP_CONFIG_PROGRESS) + ping_block(new, TEXTS) +
                    re.escape(ping_warning(new, mask)) + "\n\n" + re.escape(ip_config_lines(new, mask, "10.99.0.1")))
        self.assertRegex(res.stdout, "^" + expected + r"\Z")
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.reads()[-1], (107, 13))
        self.assertEqual([(destination, kind) for _, destination, kind in network.peer.requests()],
                         list(zip([new] * 3, ERRORS)))


if __name__ == "__main__":
    unittest.main()
