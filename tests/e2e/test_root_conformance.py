"""The read commands against a second module built on libmodbus, an
independent Modbus stack: the output must be the one the simulator gives
(the golden files its tests pin), over RTU on a pty and over Modbus/TCP."""
import os
import select
import subprocess
import unittest

import sim
from toolrun import golden

PEER = os.path.join(os.environ.get("KV_BUILD_DIR", ""), "tests", "peers", "libmodbus_module")


def start_peer(testcase, argv):
    """Starts the peer, waits for its "ready" line and stops it at clean-up."""
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)

    def stop():
        proc.terminate()
        try:
            proc.communicate(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
    testcase.addCleanup(stop)
    ready, _, _ = select.select([proc.stdout], [], [], 10)
    line = proc.stdout.readline() if ready else b""
    if not line.startswith(b"ready"):
        testcase.fail("libmodbus peer did not start: %r" % line)
    return proc


@unittest.skipUnless(os.access(PEER, os.X_OK), "libmodbus peer not built")
class RtuConformanceTest(unittest.TestCase):
    def setUp(self):
        self.rig = sim.SerialRig()
        self.addCleanup(self.rig.close)
        start_peer(self, self.rig.command([PEER, "--pty", "/dev/ttyUSB1", "--baud", "19200"]))

    def test_version_and_config_match_the_simulator(self):
        for keyword, name in (("COMGETVERSION", "comgetversion.txt"), ("COMGETCONFIG", "comgetconfig.txt")):
            res = self.rig.run_tool(keyword, "COM34", "19200")
            self.assertEqual(res.stdout, golden(name), keyword)
            self.assertEqual(res.status, 0)


@unittest.skipUnless(os.access(PEER, os.X_OK), "libmodbus peer not built")
class TcpConformanceTest(unittest.TestCase):
    def setUp(self):
        self.address = sim.free_loopback_address()
        start_peer(self, [PEER, "--tcp", self.address, "--port", "502"])

    def test_version_and_config_match_the_simulator(self):
        for keyword, name in (("IPGETVERSION", "ipgetversion.txt"), ("IPGETCONFIG", "ipgetconfig.txt")):
            res = sim.run_tool(keyword, self.address)
            self.assertEqual(res.stdout, golden(name), keyword)
            self.assertEqual(res.status, 0)


if __name__ == "__main__":
    unittest.main()
