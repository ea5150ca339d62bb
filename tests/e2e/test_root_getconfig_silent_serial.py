"""COMGETVERSION against a module that never answers: the whole retry time
of the model read (three tries of 100 ms delay plus 5480 ms) passes."""
import unittest

from getconfig_cases import NO_MODULE
from settings_setup import COM, SerialCase


class ComSilentModuleTest(SerialCase):
    def test_silent_module_fails_the_model_check_after_three_tries(self):
        self.module.add_fault("silence")
        res = self.run_tool("COMGETVERSION", COM, "19200")
        self.assertOutput(res, NO_MODULE)
        self.assertEqual([(r.register, r.count) for r in self.module.log()], [(8, 1)] * 3)
        self.assertGreater(res.seconds, 16.0)
        self.assertLess(res.seconds, 25.0)


if __name__ == "__main__":
    unittest.main()
