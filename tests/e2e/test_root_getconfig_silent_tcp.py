"""IPGETVERSION against a listener that accepts and never answers: three
tries of the 3-second reply wait."""
import unittest

from getconfig_cases import NO_MODULE
from settings_setup import TcpCase


class IpSilentModuleTest(TcpCase):
    def test_listener_that_never_answers_fails_the_model_check(self):
        self.module.add_fault("silence")
        res = self.run_tool("IPGETVERSION", self.address)
        self.assertOutput(res, NO_MODULE)
        self.assertEqual([(r.register, r.count) for r in self.module.log()], [(8, 1)] * 3)
        self.assertGreater(res.seconds, 8.5)
        self.assertLess(res.seconds, 15.0)


if __name__ == "__main__":
    unittest.main()
