"""IPSETIP whose new address does not answer: three timed-out echoes, the
warning with the new address and netmask, and no read-back."""
import re
import unittest

import sim
from settings_setup import IP_CONFIG_PROGRESS, PING_TIMED_OUT, UnansweredNetwork, ping_block, ping_warning


class IpSetIpUnansweredTest(unittest.TestCase):
    def test_warning_and_no_read_back(self):
        network = UnansweredNetwork(self)
        module = network.serve_module(self)
        new, mask = network.NEW_ADDRESS, network.NETMASK
        res = sim.run_tool("IPSETIP", "127.0.0.5", new, mask, "0.0.0.0", prefix=network.prefix())
        expected = (re.escape(IP_CONFIG_PROGRESS) + ping_block(new, PING_TIMED_OUT) +
                    re.escape(ping_warning(new, mask)))
        self.assertRegex(res.stdout, "^" + expected + r"\Z")
        self.assertEqual(res.status, 0)
        self.assertEqual(module.writes()[-1], (34, 111))
        self.assertEqual(module.get_registers(107, 13), [0, 10, 99, 0, 5, 255, 255, 255, 0, 0, 0, 0, 0])
        # Each echo waits out its 2 s.
        self.assertGreaterEqual(res.seconds, 2 + 45 + 3 * 3)


if __name__ == "__main__":
    unittest.main()
