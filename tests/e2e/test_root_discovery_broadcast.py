"""IPSCAN: modules that answer by broadcast are found; each search hears only
what arrives on its own address's interface for its own address."""
import os
import platform
import socket
import unittest

from discovery_setup import (BROADCAST, DIRECTED, TOOL_ADDRESS, UNICAST, DiscoveryCase,
                             SimModule, call_in_netns, make_reply, run_tool_in)
from sim import wine

REQUEST = bytes([0x64, 0, 0, 0, 0])
NOBODY = 65534


def line(source, modbus_address):
    return "\t%s\tDX72R\t Modbus %d\n" % (source, modbus_address)


def answer(source, modbus_address, reply_to):
    return SimModule(source, make_reply("VOREX DX72R", modbus_address), reply_to=reply_to)


def kernel_at_least(major, minor):
    numbers = platform.release().split("-")[0].split(".")
    return (int(numbers[0]), int(numbers[1])) >= (major, minor)


class BroadcastReplyTest(DiscoveryCase):

    def hold_tool_port(self, address, reuse):
        """A socket of another program on address:1234 in the tool's namespace."""
        def make():
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            if reuse:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind((address, 1234))
            return sock
        sock = call_in_netns(self.tool_ns, make)
        self.addCleanup(sock.close)

    def start_three_kinds_of_answer(self):
        self.add_module_addresses("10.77.1.11", "10.77.1.12", "10.77.1.13")
        return self.start_responder([
            answer("10.77.1.11", 1, UNICAST),
            answer("10.77.1.12", 2, BROADCAST),
            answer("10.77.1.13", 3, DIRECTED),
        ])

    def test_unicast_broadcast_and_directed_broadcast_answers(self):
        responder = self.start_three_kinds_of_answer()
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n" + line("10.77.1.11", 1)
                         + line("10.77.1.12", 2) + line("10.77.1.13", 3))
        self.assertEqual(result.status, 0)
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(REQUEST, (TOOL_ADDRESS, 1234))])

    def test_each_interface_hears_only_its_own_modules(self):
        _, sim_if_b = self.net.link(self.tool_ns, "10.77.2.1/24", self.sim_ns, "10.77.2.2/24")
        self.add_module_addresses("10.77.1.11")
        self.net.add_address(self.sim_ns, sim_if_b, "10.77.2.11/24")
        self.net.add_address(self.sim_ns, sim_if_b, "10.77.2.12/24")
        # Every request, whichever link it came by, gets all three answers;
        # each answer leaves by the link of its source address.
        responder = self.start_responder([
            answer("10.77.1.11", 1, BROADCAST),
            answer("10.77.2.11", 2, BROADCAST),
            answer("10.77.2.12", 3, DIRECTED),
        ])
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n" + line("10.77.1.11", 1)
                         + "10.77.2.1\n" + line("10.77.2.11", 2) + line("10.77.2.12", 3))
        self.assertEqual(result.status, 0)
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(REQUEST, (TOOL_ADDRESS, 1234)), (REQUEST, ("10.77.2.1", 1234))])

    @wine.skip_under_wine(wine.WINE_INTERFACE_BIND)
    def test_two_addresses_on_one_interface_and_a_shared_port(self):
        self.net.add_address(self.tool_ns, self.tool_if, "10.77.1.5/24")
        self.hold_tool_port("0.0.0.0", reuse=True)
        self.add_module_addresses("10.77.1.11", "10.77.1.12", "10.77.1.13", "10.77.1.14")
        responder = self.start_responder([
            answer("10.77.1.11", 1, UNICAST),
            answer("10.77.1.12", 2, TOOL_ADDRESS),
            answer("10.77.1.13", 3, "10.77.1.5"),
            answer("10.77.1.14", 4, BROADCAST),
        ])
        result = self.run_tool("IPSCAN")
        # An answer sent to the other address of the interface is not ours.
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n" + line("10.77.1.11", 1)
                         + line("10.77.1.12", 2) + line("10.77.1.14", 4)
                         + "10.77.1.5\n" + line("10.77.1.11", 1) + line("10.77.1.13", 3)
                         + line("10.77.1.14", 4))
        self.assertEqual(result.status, 0)
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(REQUEST, (TOOL_ADDRESS, 1234)), (REQUEST, ("10.77.1.5", 1234))])

    @wine.skip_under_wine(wine.LINUX_BROADCAST_FALLBACK)
    def test_port_taken_for_the_whole_interface_falls_back_to_the_address(self):
        # Another program holds the port on an address of its own without
        # sharing it, so the port cannot be taken interface-wide: the search
        # still runs on the local address, where only unicast answers arrive.
        self.hold_tool_port("127.0.0.1", reuse=False)
        responder = self.start_three_kinds_of_answer()
        result = self.run_tool("IPSCAN")
        self.assertEqual(result.stdout, TOOL_ADDRESS + "\n" + line("10.77.1.11", 1))
        self.assertEqual(result.status, 0)
        self.assertEqual([(data, sender) for data, sender, _ in responder.requests()],
                         [(REQUEST, (TOOL_ADDRESS, 1234))])

    @unittest.skipUnless(os.path.exists("/usr/bin/setpriv"), "needs setpriv")
    def test_user_without_privileges(self):
        self.start_three_kinds_of_answer()
        result = run_tool_in(self.net, self.tool_ns, "IPSCAN", uid=NOBODY)
        expected = TOOL_ADDRESS + "\n" + line("10.77.1.11", 1)
        # Since Linux 5.7 anyone may tie a new socket to an interface; before,
        # only unicast answers reach an unprivileged search.
        if kernel_at_least(5, 7):
            expected += line("10.77.1.12", 2) + line("10.77.1.13", 3)
        self.assertEqual(result.stdout, expected)
        self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
