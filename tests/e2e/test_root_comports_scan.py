"""COMSCAN: the ports are scanned until a module answers; the ports after it
are only listed."""
import unittest

from comports_setup import ComPortsCase
from toolrun import golden


class ComScanTest(ComPortsCase):

    def test_only_the_first_module_is_scanned(self):
        self.sysfs.add_usb_serial(0, driver="ftdi_sio")     # COM33, listed first
        self.sysfs.add_fixed_port(0)                        # COM1
        first = self.add_module(33, baud_code=5)            # answers at 9600, the first rate
        second = self.add_module(1)

        result = self.run_tool("COMSCAN")

        self.assertEqual(result.stdout, golden("comscan_two_modules.txt"))
        self.assertEqual(result.status, 0)
        self.assertLess(result.seconds, 5.0)
        # One read of register 1 at unit 255 and 9600 baud; the second module was never asked.
        self.assertEqual([(r.unit, r.function, r.register, r.count, r.speed) for r in first.log()],
                         [(255, 3, 1, 1, 9600)])
        self.assertEqual(second.log(), [])


if __name__ == "__main__":
    unittest.main()
