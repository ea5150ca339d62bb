"""Serial replies must answer the request they follow: a late reply to an
earlier request, a reply with another function code and a line that echoes
the request are no answer, and the command reports the failure instead of
printing values that belong to another register."""
import unittest

from getconfig_cases import NO_MODULE
from settings_setup import COM, MODEL_LINE, SerialCase


class ReplyMatchingTest(SerialCase):

    def test_late_replies_are_not_taken_for_the_next_request(self):
        cases = [
            # Model and hardware answered on time, then every reply after
            # the program stopped waiting for it. Taken for the next request,
            # the serial number's reply read as firmware "52.18" and the
            # firmware's as hardware "3".
            (2, "\n" + MODEL_LINE + "Serial #: 78563412\n\nFailed to get module firmware version\n"),
            # Every reply late: the model's second reply, of the same shape
            # as the hardware's, read as hardware "74".
            (0, NO_MODULE),
        ]
        for on_time, expected in cases:
            with self.subTest(on_time=on_time):
                self.module.clear_faults()
                self.module.add_fault("late", after=on_time)
                res = self.run_tool("COMGETVERSION", COM, "19200")
                self.assertOutput(res, expected)

    def test_echoed_request_is_no_reply(self):
        # The request read as a reply gave "Model: Undefined (1792-2048)".
        self.module.add_fault("echo")
        res = self.run_tool("COMGETVERSION", COM, "19200")
        self.assertOutput(res, NO_MODULE)
        self.assertEqual([(r.register, r.count) for r in self.module.log()], [(8, 1)] * 3)

    def test_reply_with_another_function_is_no_reply(self):
        self.module.add_fault("wrong_function")
        res = self.run_tool("COMGETVERSION", COM, "19200")
        self.assertOutput(res, NO_MODULE)

    def test_reply_from_the_module_own_address_is_taken(self):
        self.module.add_fault("wrong_unit", unit=2)
        res = self.run_tool("COMGETVERSION", COM, "19200")
        self.assertOutput(res, "\n" + MODEL_LINE + "Serial #: 78563412\nFirmware Version: 60.3\n"
                          "Hardware Version: 10\n")


if __name__ == "__main__":
    unittest.main()
