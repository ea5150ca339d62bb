"""IPSETREBOOT where no module is: the dots follow all the same."""
import unittest

import sim
from settings_setup import TcpCase


class IpSetRebootAbsentTest(TcpCase):
    def test_fifteen_dots_although_nothing_listens(self):
        res = self.run_tool("IPSETREBOOT", sim.free_loopback_address())
        self.assertOutput(res, "\tRebooting Module" + "." * 15)
        self.assertGreaterEqual(res.seconds, 22.5)

    def test_refused_address(self):
        res = self.run_tool("IPSETREBOOT", "1.2.3.4.5")
        self.assertOutput(res, "Invalid IP Address\n")
        self.assertNoRequest()


if __name__ == "__main__":
    unittest.main()
