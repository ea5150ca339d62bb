"""COMSETREBOOT: 111 to register 34, then 15 dots 1.5 s apart (22.5 s)."""
import unittest

from settings_setup import COM, MODEL_LINE, SerialCase

DOTS = "." * 15


class ComSetRebootTest(SerialCase):
    def test_reboot_then_fifteen_dots_without_a_line_end(self):
        res = self.run_tool("COMSETREBOOT", COM, "19200")
        self.assertOutput(res, MODEL_LINE + "\tRebooting Module" + DOTS)
        self.assertEqual(self.module.writes(), [(34, 111)])
        self.assertEqual(self.module.reboot_count, 1)
        self.assertGreaterEqual(res.seconds, 22.5)

    def test_reboot_write_without_reply_prints_the_failure_and_no_dots(self):
        self.module.add_fault("silence", function=6, register=34)
        res = self.run_tool("COMSETREBOOT", COM, "19200")
        self.assertOutput(res, MODEL_LINE + "\tRebooting Module\n\nFailed to reboot module\n")
        self.assertEqual(self.module.reboot_count, 0)
        # One try only: the reboot write is not repeated.
        self.assertEqual([r.register for r in self.module.log() if r.function == 6], [34])

    def test_model_check_failing_stops_before_the_reboot(self):
        self.module.set_register(8, 43)
        res = self.run_tool("COMSETREBOOT", COM, "19200")
        self.assertOutput(res, "Model: DX71E (43-10)\n")
        self.assertEqual(self.module.writes(), [])


if __name__ == "__main__":
    unittest.main()
