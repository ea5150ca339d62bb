"""COMSCANALL: every listed port is scanned at the five rates, one try each."""
import unittest

from comports_setup import ComPortsCase
from toolrun import golden


class ComScanAllTest(ComPortsCase):

    def test_module_at_38400_and_a_port_without_module(self):
        self.sysfs.add_usb_serial(0, driver="ftdi_sio")     # COM33
        self.sysfs.add_usb_serial(1, driver="cp210x", vendor="10C4", product_id="EA60",
                                  product="USB to UART Bridge", serial="0001")   # COM34
        module = self.add_module(33, baud_code=7)           # 38400
        self.rig.add_silent_port(com=34)

        result = self.run_tool("COMSCANALL")

        self.assertEqual(result.stdout, golden("comscanall.txt"))
        self.assertEqual(result.status, 0)
        # Each silent rate costs the reply delay, the read time-out and the pause:
        # two on COM33, five on COM34.
        self.assertGreater(result.seconds, 7 * 5.5)
        self.assertLess(result.seconds, 7 * 5.6 + 6)
        self.assertEqual([(r.speed, r.dropped) for r in module.log()],
                         [(9600, "speed"), (19200, "speed"), (38400, None)])


if __name__ == "__main__":
    unittest.main()
