"""IPSETIP whose module comes back at its new address: 13 writes, 2 s pause,
reboot request, 30 dots, three answered echoes, the new configuration read
from the new address."""
import unittest

import sim
from settings_setup import TcpCase, answered_set_ip_output, ip_config_writes


class IpSetIpTest(TcpCase):
    def test_module_moves_to_the_new_address_and_is_read_back_there(self):
        old = self.address
        new = sim.free_loopback_address()
        res = self.run_tool("IPSETIP", old, new, "255.0.0.0", "0.0.0.0")
        self.assertRegex(res.stdout, answered_set_ip_output(new, "255.0.0.0", "0.0.0.0"))
        self.assertEqual(res.status, 0)
        self.assertEqual(self.module.writes(), ip_config_writes(new, "255.0.0.0", "0.0.0.0"))
        self.assertEqual(self.tcp.server.address, new)
        # Model read and the 13 verifications at the old address, the read-back at the new.
        self.assertEqual(self.module.reads()[0], (8, 1))
        self.assertEqual(self.module.reads()[-1], (107, 13))
        # The 2 s pause lies between the last verification and the reboot request.
        log = self.module.requests()
        reboot = next(i for i, r in enumerate(log) if r.function == 6 and r.register == 34)
        self.assertEqual((log[reboot - 1].function, log[reboot - 1].register), (3, 119))
        self.assertGreaterEqual(log[reboot].time - log[reboot - 1].time, 2.0)
        # 13 verified writes, the 2 s pause, 45 s of dots and the echoes.
        self.assertGreaterEqual(res.seconds, 13 * 0.25 + 2 + 45 + 3)


if __name__ == "__main__":
    unittest.main()
