"""IPSETIP with a new address that the address parser accepts with a
trailing blank: the ping and the read-back go to the address as written
(rebuilt from its four parts), not to the text as typed."""
import unittest

import sim
from settings_setup import TcpCase, answered_set_ip_output, ip_config_writes


class IpSetIpRebuiltAddressTest(TcpCase):
    def test_ping_and_read_back_use_the_written_address(self):
        new = sim.free_loopback_address()
        res = self.run_tool("IPSETIP", self.address, new + " ", "255.0.0.0", "0.0.0.0")
        self.assertRegex(res.stdout, answered_set_ip_output(new, "255.0.0.0", "0.0.0.0"))
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.writes(), ip_config_writes(new, "255.0.0.0", "0.0.0.0"))
        self.assertEqual(self.tcp.server.address, new)
        self.assertEqual(self.module.reads()[-1], (107, 13))


if __name__ == "__main__":
    unittest.main()
