"""Setting commands whose model check reaches no module: after an empty line
"Failed to get module model", exit status 0, nothing written; a module of
another model still shows only its model line.

Each table runs its commands at once, every one on a port or connection of
its own, so a table costs the time of its slowest command (about 17 s on a
silent serial port, 9 s on a TCP listener that never answers)."""
import unittest
from concurrent.futures import ThreadPoolExecutor

import sim

NOT_READ = "\nFailed to get module model\n"
OTHER_MODEL_LINE = "Model: DX71E (43-10)\n"
MODEL_READS = [(8, 1)] * 3   # the model read and its two retries

# The words after the port and rate (serial) or the address (IP).
SERIAL_COMMANDS = [
    ("COMSETMODBUS", "17"),
    ("COMSETBAUD0", "9600"),
    ("COMSETBAUD1", "9600"),
    ("COMSETINPUT", "1", "NC"),
    ("COMSET485PORT0", "1"),
    ("COMSETREBOOT",),
    ("COMSETIP", "10.1.2.3", "255.0.0.0", "0.0.0.0"),
]
IP_COMMANDS = [
    ("IPSETMODBUS", "17"),
    ("IPSETBAUD0", "9600"),
    ("IPSETBAUD1", "9600"),
    ("IPSETINPUT", "1", "NC"),
    ("IPSET485PORT0", "1"),
    ("IPSETIP", "10.1.2.3", "255.0.0.0", "0.0.0.0"),
]


def run_at_once(run, argument_lists):
    """run(*arguments) for every list at the same time; results in order."""
    with ThreadPoolExecutor(len(argument_lists)) as pool:
        return list(pool.map(lambda arguments: run(*arguments), argument_lists))


def serial_words(command, com):
    return (command[0], "COM%d" % com, "19200") + command[1:]


def ip_words(command, address):
    return (command[0], address) + command[1:]


class SerialUnansweredTest(unittest.TestCase):
    FIRST_COM = 33

    def setUp(self):
        self.rig = sim.SerialRig()
        self.addCleanup(self.rig.close)

    def run_table(self, add_port=None):
        """Runs every serial command on a port of its own (made by add_port,
        or none at all); returns the results and the ports' modules."""
        coms = [self.FIRST_COM + i for i in range(len(SERIAL_COMMANDS))]
        modules = [add_port(com) if add_port else None for com in coms]
        results = run_at_once(self.rig.run_tool,
                              [serial_words(command, com) for command, com in zip(SERIAL_COMMANDS, coms)])
        return results, modules

    def test_silent_port(self):
        results, modules = self.run_table(lambda com: self.rig.add_silent_port(com=com))
        for command, res, module in zip(SERIAL_COMMANDS, results, modules):
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (NOT_READ, 0))
                self.assertEqual([(r.register, r.count, r.function) for r in module.log()],
                                 [(8, 1, 3)] * 3)

    def test_port_without_a_device(self):
        results, _ = self.run_table()
        for command, res in zip(SERIAL_COMMANDS, results):
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (NOT_READ, 0))

    def test_other_model_shows_its_model_line_only(self):
        results, modules = self.run_table(lambda com: self.rig.add_module(sim.Module({8: 43}), com=com))
        for command, res, module in zip(SERIAL_COMMANDS, results, modules):
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (OTHER_MODEL_LINE, 0))
                self.assertEqual(module.writes(), [])


class IpUnansweredTest(unittest.TestCase):
    def run_table(self, address):
        return run_at_once(sim.run_tool, [ip_words(command, address) for command in IP_COMMANDS])

    def test_refused_connection(self):
        for command, res in zip(IP_COMMANDS, self.run_table(sim.free_loopback_address())):
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (NOT_READ, 0))

    def test_listener_that_never_answers(self):
        with sim.TcpRig() as rig:
            rig.module.add_fault("silence")
            results = self.run_table(rig.address)
            # Only model reads: three tries of each command, nothing else.
            self.assertEqual([(r.register, r.function) for r in rig.module.log()],
                             [(8, 3)] * (3 * len(IP_COMMANDS)))
        for command, res in zip(IP_COMMANDS, results):
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (NOT_READ, 0))

    def test_other_model_shows_its_model_line_only(self):
        with sim.TcpRig(sim.Module({8: 43})) as rig:
            results = self.run_table(rig.address)
            self.assertEqual(rig.module.writes(), [])
        for command, res in zip(IP_COMMANDS, results):
            # IPSETIP tests the model code alone, with its own message.
            expected = "\nInvalid module model number\n" if command[0] == "IPSETIP" else OTHER_MODEL_LINE
            with self.subTest(command=command[0]):
                self.assertEqual((res.stdout, res.status), (expected, 0))


if __name__ == "__main__":
    unittest.main()
