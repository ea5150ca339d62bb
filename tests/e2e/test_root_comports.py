"""COMPORTS: the ports the system knows, pass by pass, that open."""
import unittest

from comports_setup import ComPortsCase
from sim import wine
from sim.fake_sysfs import UART_UNKNOWN
from toolrun import golden


class ComPortsListingTest(ComPortsCase):

    def test_ports_of_every_kind_in_pass_order(self):
        self.sysfs.add_acm(0)                                   # COM65
        self.sysfs.add_usb_serial(1, driver="cp210x", vendor="10C4", product_id="EA60",
                                  product="USB to UART Bridge", serial="0001")  # COM34
        self.sysfs.add_fixed_port(0)                            # COM1, a 16550A
        self.sysfs.add_fixed_port(1, uart_type=UART_UNKNOWN)    # COM2: no UART behind it
        self.sysfs.add_usb_serial(0, driver="ftdi_sio")         # COM33
        self.sysfs.add_usb_serial(4, driver="ftdi_sio", serial="FT000004")   # COM37, no device node
        self.sysfs.add_virtual_tty("tty0")
        self.sysfs.add_virtual_tty("console")
        for com in (1, 2, 33, 34, 65):
            self.rig.add_silent_port(com=com)

        result = self.run_tool("COMPORTS", "ignored", "words")

        self.assertEqual(result.stdout, golden("comports_listing.txt"))
        self.assertEqual(result.status, 0)
        # Listing opens no port for a transaction: nothing reached a module.
        for server in self.rig.servers.values():
            self.assertEqual(server.module.log(), [])

    @wine.skip_under_wine(wine.WINE_NO_EXCLUSIVE_COM)
    def test_ports_another_program_holds_are_left_out(self):
        self.sysfs.add_usb_serial(0, driver="ftdi_sio")                      # COM33
        self.sysfs.add_usb_serial(2, driver="ftdi_sio", serial="FT000002")   # COM35, locked
        self.sysfs.add_usb_serial(3, driver="cp210x", vendor="10C4", product_id="EA60",
                                  product="USB to UART Bridge", serial="0003")  # COM36, exclusive
        for com in (33, 35, 36):
            self.rig.add_silent_port(com=com)
        self.hold_port(35, exclusive_flag=False)
        self.hold_port(36, exclusive_flag=True)

        result = self.run_tool("COMPORTS")

        self.assertEqual(result.stdout, "\nCOM33\tFTDI - USB Serial Converter (COM33)\n")
        self.assertEqual(result.status, 0)

    def test_device_texts_are_shown_safely(self):
        # Terminal controls in a product text are shown as "?".
        self.sysfs.add_usb_serial(0, driver="cp210x", vendor="10C4", product_id="EA60",
                                  product="\x1b]0;title\x07\x1b[31mBridge\x7f", serial="0001")
        self.rig.add_silent_port(com=33)

        result = self.run_tool("COMPORTS")

        self.assertEqual(result.stdout, "\nCOM33\tUSB - ?]0;title??[31mBridge? (COM33)\n")
        self.assertEqual(result.status, 0)

    @wine.skip_under_wine(wine.LINUX_DEVICE_NAME)
    def test_long_product_text_is_cut_to_whole_characters(self):
        # A product text too long for the name (100 three-byte characters) is
        # cut to whole characters that fit, and the port is listed.
        self.sysfs.add_usb_serial(1, driver="cp210x", vendor="10C4", product_id="EA60",
                                  product="\u4e2d" * 100, serial="0002")
        self.rig.add_silent_port(com=34)

        result = self.run_tool("COMPORTS")

        cut = ("\u4e2d" * 83).encode("utf-8").decode("latin-1")
        self.assertEqual(result.stdout, "\nCOM34\tUSB - " + cut + " (COM34)\n")
        self.assertEqual(result.status, 0)

    def test_no_ports_at_all(self):
        self.sysfs.add_virtual_tty("tty0")
        self.rig.add_silent_port(com=33)        # a device node without a device behind it in /sys
        for keyword in ("COMPORTS", "COMSCAN", "COMSCANALL"):
            with self.subTest(keyword=keyword):
                result = self.run_tool(keyword)
                self.assertEqual(result.stdout, "\nNo COM ports found\n")
                self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
