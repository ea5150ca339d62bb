"""IPGETVERSION to a module that is switched off: the connects are never
answered, so each of the three tries ends at the connect time-out, and the
command reports the failed model check instead of hanging for minutes."""
import unittest

import sim
from settings_setup import UnansweredNetwork
from sim import wine

# Three tries, each ending at the 21-second connect time-out.
SLOWEST_EXPECTED_SECONDS = 3 * 21 + 10


class UnreachableModuleTest(unittest.TestCase):
    @wine.skip_under_wine(wine.WINE_CONNECT_WAIT)
    def test_connect_time_out_ends_each_try(self):
        network = UnansweredNetwork(self)
        res = sim.run_tool("IPGETVERSION", network.NEW_ADDRESS, prefix=network.prefix(),
                           timeout=SLOWEST_EXPECTED_SECONDS + 30)
        self.assertEqual(res.stdout, "\n\nInvalid module model number\n")
        self.assertEqual(res.status, 0)
        self.assertLess(res.seconds, SLOWEST_EXPECTED_SECONDS)
        self.assertGreaterEqual(res.seconds, 3 * 21 - 1)


if __name__ == "__main__":
    unittest.main()
