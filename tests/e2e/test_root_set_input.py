"""COMSETINPUT and IPSETINPUT (input range registers 7805-7812) and the
buzzer commands COMSETBUZZER and IPSETBUZZER (register 8096)."""
import unittest

import sim
from settings_setup import COM, MODEL_LINE, SerialCase, TcpCase, usage_text
from toolrun import golden

BUZZER = "\nSilencing Buzzer...\n"
INPUT_READS = [(7805, 8), (7869, 8)]


class ComSetInputTest(SerialCase):
    def test_input_1_normally_closed_writes_1_to_7805(self):
        res = self.run_tool("COMSETINPUT", COM, "19200", "1", "nc")
        self.assertOutput(res, golden("comsetinput_1_nc.txt"))
        self.assertEqual(self.module.writes(), [(7805, 1)])
        self.assertEqual(self.module.reads(), [(8, 1), (9, 1), (7805, 1)] + INPUT_READS)

    def test_input_8_0_to_10_volts_writes_275_to_7812(self):
        res = self.run_tool("COMSETINPUT", COM, "19200", "8", "10V")
        self.assertOutput(res, golden("comsetinput_8_10v.txt"))
        self.assertEqual(self.module.writes(), [(7812, 275)])

    def test_refused_input_number_makes_no_module_access(self):
        for number in ("9", "0", "abc"):
            res = self.run_tool("COMSETINPUT", COM, "19200", number, "NO")
            self.assertOutput(res, "Invalid input\n")
        self.assertNoRequest()

    def test_refused_type_prints_only_its_message(self):
        res = self.run_tool("COMSETINPUT", COM, "19200", "1", "XYZ")
        self.assertOutput(res, "Invalid input type - range\n")
        self.assertNoRequest()

    def test_every_argument_refused_gives_four_messages_in_order(self):
        res = self.run_tool("COMSETINPUT", "LPT1", "1200", "9", "XYZ")
        self.assertOutput(res, "Invalid COM port\nInvalid BAUD rate\nInvalid input\nInvalid input type - range\n")
        self.assertNoRequest()

    def test_write_failing_verification(self):
        self.module.add_fault("ignore_write", function=6, register=7805)
        res = self.run_tool("COMSETINPUT", COM, "19200", "1", "nc")
        self.assertOutput(res, MODEL_LINE + "\nSetting Input 1 configuration...\n\nFailed to set input type - range\n")
        self.assertEqual(self.module.writes(), [(7805, 1), (7805, 1)])

    def test_too_few_arguments_give_the_usage_text(self):
        res = self.run_tool("COMSETINPUT", COM, "19200", "1")
        self.assertOutput(res, usage_text(), status=2)


class IpSetInputTest(TcpCase):
    def test_input_3_five_volts(self):
        res = self.run_tool("IPSETINPUT", self.address, "3", "5v")
        self.assertOutput(res, golden("ipsetinput_3_5v.txt"))
        self.assertEqual(self.module.writes(), [(7807, 267)])

    def test_three_refused_arguments_in_the_order_input_type_address(self):
        res = self.run_tool("IPSETINPUT", "1.2.3", "9", "XYZ")
        self.assertOutput(res, "Invalid input\nInvalid input type - range\nInvalid IP Address\n")
        self.assertNoRequest()

    def test_write_refused(self):
        self.module.add_fault("exception", function=6, register=7806)
        res = self.run_tool("IPSETINPUT", self.address, "2", "10F")
        self.assertOutput(res, MODEL_LINE + "\nSetting Input 2 configuration...\n\nFailed to set input type - range\n")


class ComSetBuzzerTest(SerialCase):
    def test_silences_the_buzzer(self):
        res = self.run_tool("COMSETBUZZER", COM, "19200")
        self.assertOutput(res, BUZZER)
        self.assertEqual(self.module.writes(), [(8096, 1000)])
        self.assertEqual(self.module.reads(), [])

    def test_same_output_when_no_module_answers(self):
        self.rig.add_silent_port(com=34)
        res = self.run_tool("COMSETBUZZER", "COM34", "19200")
        self.assertOutput(res, BUZZER)

    def test_bad_port_stops_before_the_module(self):
        res = self.run_tool("COMSETBUZZER", "COM0", "19200")
        self.assertOutput(res, "")
        self.assertNoRequest()


class IpSetBuzzerTest(TcpCase):
    def test_silences_the_buzzer(self):
        res = self.run_tool("IPSETBUZZER", self.address)
        self.assertOutput(res, BUZZER)
        self.assertEqual(self.module.writes(), [(8096, 1000)])

    def test_same_output_when_no_module_is_there(self):
        res = self.run_tool("IPSETBUZZER", sim.free_loopback_address())
        self.assertOutput(res, BUZZER)

    def test_refused_address(self):
        res = self.run_tool("IPSETBUZZER", "255.255.255.255")
        self.assertOutput(res, "Invalid IP Address\n")


if __name__ == "__main__":
    unittest.main()
