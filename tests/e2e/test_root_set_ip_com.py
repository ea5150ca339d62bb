"""COMSETIP with gateway 0.0.0.0 whose new address answers the ping, read
back over the serial link."""
import re
import unittest

from settings_setup import (COM, IP_CONFIG_PROGRESS, MODEL_LINE, PING_ANSWERED, SerialCase, ip_config_lines,
                            ping_block)

NEW = "127.31.41.59"


class ComSetIpTest(SerialCase):
    def test_writes_reboots_pings_and_reads_back(self):
        res = self.run_tool("COMSETIP", COM, "19200", NEW, "255.0.0.0", "0.0.0.0")
        expected = (re.escape(MODEL_LINE + IP_CONFIG_PROGRESS) + ping_block(NEW, PING_ANSWERED) + "\n\n" +
                    re.escape(ip_config_lines(NEW, "255.0.0.0", "0.0.0.0")))
        self.assertRegex(res.stdout, "^" + expected + r"\Z")
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.writes(),
                         list(zip(range(107, 120), [0, 127, 31, 41, 59, 255, 0, 0, 0, 0, 0, 0, 0])) + [(34, 111)])
        self.assertEqual(self.module.reboot_count, 1)
        self.assertEqual(self.module.reads()[-1], (107, 13))


if __name__ == "__main__":
    unittest.main()
