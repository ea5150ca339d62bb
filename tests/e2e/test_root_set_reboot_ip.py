"""IPSETREBOOT with a module at the address: request only, 15 dots."""
import unittest

from settings_setup import TcpCase


class IpSetRebootTest(TcpCase):
    def test_reboot_request_then_fifteen_dots(self):
        res = self.run_tool("IPSETREBOOT", self.address)
        self.assertOutput(res, "\tRebooting Module" + "." * 15)
        self.assertEqual(self.module.writes(), [(34, 111)])
        self.assertEqual(self.module.reads(), [])
        self.assertEqual(self.module.reboot_count, 1)
        self.assertGreaterEqual(res.seconds, 22.5)


if __name__ == "__main__":
    unittest.main()
