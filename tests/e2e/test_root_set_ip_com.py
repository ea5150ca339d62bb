"""COMSETIP with gateway 0.0.0.0 whose new address answers the ping, read
back over the serial link."""
import unittest

from settings_setup import COM, MODEL_LINE, SerialCase, answered_set_ip_output, ip_config_writes

NEW = "127.31.41.59"


class ComSetIpTest(SerialCase):
    def test_writes_reboots_pings_and_reads_back(self):
        res = self.run_tool("COMSETIP", COM, "19200", NEW, "255.0.0.0", "0.0.0.0")
        self.assertRegex(res.stdout, answered_set_ip_output(NEW, "255.0.0.0", "0.0.0.0", before=MODEL_LINE))
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.writes(), ip_config_writes(NEW, "255.0.0.0", "0.0.0.0"))
        self.assertEqual(self.module.reboot_count, 1)
        self.assertEqual(self.module.reads()[-1], (107, 13))


if __name__ == "__main__":
    unittest.main()
