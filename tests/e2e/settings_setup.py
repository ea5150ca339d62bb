"""Shared pieces of the setting-command tests: the rigs with a module on
COM33 or on a loopback address, and the fixed texts the outputs start with."""
import re
import unittest

import sim
from sim import icmp_peer
from toolrun import golden

MODEL_LINE = "Model: DX72R Series (74-10)\n"
COM = "COM33"

# A ping line: local date and time, tab, address, tab, status text.
PING_TIME = r"\d\d-\d\d-\d{4} \d\d:\d\d:\d\d"


IP_CONFIG_PROGRESS = ("\nSetting IP address configuration...\n\tSet Static IP Address\n\tSetting IP Address\n"
                      "\tSetting Netmask\n\tSetting Gateway\n\tRebooting Module" + "." * 30)
PING_ANSWERED = "Operation completed successfully."
PING_TIMED_OUT = "The request timed out."


def ip_config_lines(address, netmask, gateway, mode="STATIC"):
    return "IP Mode: %s\nIP Address: %s\nNetmask: %s\nGateway: %s\n" % (mode, address, netmask, gateway)


def usage_text():
    return golden("usage.txt")


def ping_block(address, status_texts):
    """The ping's output as a pattern: two empty lines, the heading and
    three dated lines, with one status text for all three or a list of three."""
    if isinstance(status_texts, str):
        status_texts = [status_texts] * 3
    lines = "".join(PING_TIME + "\t" + re.escape(address) + "\t" + re.escape(text) + "\n"
                    for text in status_texts)
    return "\n\nPinging module\\.\\.\\.\n" + lines


def ping_warning(address, netmask):
    """The line after a ping whose last echo got no echo reply."""
    return "\nVerify computer is configured with same subnet as %s,%s\n" % (address, netmask)


def answered_set_ip_output(address, netmask, gateway, before=""):
    """The whole output of an IP configuration command whose module answers
    the ping at address, as a pattern: what comes before the writes (the
    model line of the serial command), the progress, the ping, the read-back."""
    return ("^" + re.escape(before + IP_CONFIG_PROGRESS) + ping_block(address, PING_ANSWERED) + "\n\n" +
            re.escape(ip_config_lines(address, netmask, gateway)) + r"\Z")


def ip_config_writes(address, netmask, gateway):
    """The writes of an IP configuration command: static mode, the twelve
    octets, then the reboot request."""
    octets = [int(part) for text in (address, netmask, gateway) for part in text.split(".")]
    return list(zip(range(107, 120), [0] + octets)) + [(34, 111)]


class UnansweredNetwork:
    """A namespace for the program in which NEW_ADDRESS lies behind a veth
    link in a second namespace that holds no such address and does not
    forward: echoes to it are lost without any answer."""
    NEW_ADDRESS = "10.99.0.5"
    NETMASK = "255.255.255.0"

    def __init__(self, test):
        self.net = sim.NetnsRig()
        test.addCleanup(self.net.close)
        self.computer = self.net.add_namespace()
        self.beyond = self.net.add_namespace()
        self.net.link(self.computer, "10.78.0.1/24", self.beyond, "10.78.0.2/24")
        self.net.run(self.computer, ["ip", "route", "add", "10.99.0.0/24", "via", "10.78.0.2"], check=True)
        self.net.run(self.beyond, ["sysctl", "-qw", "net.ipv4.ip_forward=0"], check=True)

    def prefix(self, inner=()):
        """Command prefix that runs the program in the computer's namespace."""
        return self.net.command(self.computer, list(inner))

    def serve_module(self, test, address="127.0.0.5"):
        """A default module on Modbus/TCP at address in the computer's namespace."""
        module = sim.Module()
        test.addCleanup(module.close)
        server = sim.TcpServer(module, address, netns=self.computer).start()
        test.addCleanup(server.stop)
        return module


class IcmpErrorNetwork(UnansweredNetwork):
    """As UnansweredNetwork, but the second namespace takes in the echoes to
    NEW_ADDRESS and, from its own link address as a router on the way would,
    answers the n-th with the ICMP error errors[n] (sim.icmp_peer) instead of
    an echo reply. datagram: the program's namespace grants ICMP datagram
    sockets, so that the Linux build takes one instead of a raw socket."""

    def __init__(self, test, errors, datagram):
        super().__init__(test)
        self.net.run(self.beyond, ["ip", "addr", "add", self.NEW_ADDRESS + "/32", "dev", "lo"], check=True)
        groups = "0 2147483647" if datagram else "1 0"
        self.net.run(self.computer, ["sysctl", "-qw", "net.ipv4.ping_group_range=" + groups], check=True)
        self.peer = icmp_peer.IcmpErrorPeer(self.net, self.beyond, errors)
        test.addCleanup(self.peer.close)


class SerialCase(unittest.TestCase):
    """A default module on COM33 at 19200."""

    def setUp(self):
        self.rig = sim.SerialRig()
        self.addCleanup(self.rig.close)
        self.module = self.rig.add_module(com=33)

    def run_tool(self, *words, **kwargs):
        return self.rig.run_tool(*words, **kwargs)

    def assertOutput(self, result, expected, status=0):
        self.assertEqual(result.stdout, expected)
        self.assertEqual(result.status, status)

    def assertNoRequest(self):
        self.assertEqual(self.module.log(), [])


class TcpCase(SerialCase):
    """A default module over Modbus/TCP on a loopback address of its own."""

    def setUp(self):
        self.tcp = sim.TcpRig()
        self.addCleanup(self.tcp.close)
        self.module = self.tcp.module
        self.address = self.tcp.address

    def run_tool(self, *words, **kwargs):
        return sim.run_tool(*words, **kwargs)
