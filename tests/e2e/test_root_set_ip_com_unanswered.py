"""COMSETIP whose new address does not answer: the warning, then the
configuration read back over the serial link all the same."""
import re
import unittest

import sim
from settings_setup import (COM, IP_CONFIG_PROGRESS, MODEL_LINE, PING_TIMED_OUT, SerialCase, UnansweredNetwork,
                            ip_config_lines, ping_block, ping_warning)


class ComSetIpUnansweredTest(SerialCase):
    def test_warning_then_serial_read_back(self):
        network = UnansweredNetwork(self)
        new, mask = network.NEW_ADDRESS, network.NETMASK
        # The program sees the serial rig's devices and the namespace's network.
        res = sim.run_tool("COMSETIP", COM, "19200", new, mask, "10.99.0.1",
                           prefix=network.prefix(self.rig.command([])))
        expected = (re.escape(MODEL_LINE + IP_CONFIG_PROGRESS) + ping_block(new, PING_TIMED_OUT) +
                    re.escape(ping_warning(new, mask)) +
                    "\n\n" + re.escape(ip_config_lines(new, mask, "10.99.0.1")))
        self.assertRegex(res.stdout, "^" + expected + r"\Z")
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.reboot_count, 1)
        self.assertEqual(self.module.reads()[-1], (107, 13))


if __name__ == "__main__":
    unittest.main()
