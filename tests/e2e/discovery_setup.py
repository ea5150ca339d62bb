"""Shared set-up of the discovery and address listing tests: the tool runs in
one network namespace, the simulated modules answer from another one joined
to it by a veth pair. Nothing leaves the machine."""
import unittest

from sim.discovery import (BROADCAST, DIRECTED, UNICAST, DiscoveryResponder,  # noqa: F401
                           SimModule, make_reply)
from sim import rigs
from sim.netns import NetnsRig, call_in_netns

TOOL_ADDRESS = "10.77.1.1"
SIM_ADDRESS = "10.77.1.2"


def run_tool_in(net, ns, *words, timeout=120, uid=None):
    """The tool run inside network namespace ns, as run_tool runs it; with
    uid, as that user (same group number, no other groups, no capabilities)."""
    place = net.command(ns, [])
    argv = rigs.tool_command(list(words) + ["NOWARN"], place, uid)
    env = rigs.tool_env({"TZ": "UTC", "LC_ALL": "C", "PATH": "/usr/sbin:/usr/bin:/sbin:/bin"},
                        place, uid)
    return rigs.run_command(argv, env, timeout)


class DiscoveryCase(unittest.TestCase):
    """A tool namespace and a module namespace joined by one veth pair:
    the tool side has TOOL_ADDRESS, the module side SIM_ADDRESS/24 plus the
    addresses given to add_module_addresses."""

    def setUp(self):
        self.net = NetnsRig()
        self.addCleanup(self.net.close)
        self.tool_ns = self.net.add_namespace()
        self.sim_ns = self.net.add_namespace()
        self.tool_if, self.sim_if = self.net.link(self.tool_ns, TOOL_ADDRESS + "/24",
                                                  self.sim_ns, SIM_ADDRESS + "/24")

    def add_module_addresses(self, *addresses):
        for address in addresses:
            self.net.add_address(self.sim_ns, self.sim_if, address + "/24")

    def start_responder(self, answers, **kwargs):
        responder = call_in_netns(
            self.sim_ns, lambda: DiscoveryResponder(answers=answers, **kwargs).start())
        self.addCleanup(responder.stop)
        return responder

    def run_tool(self, *words):
        return run_tool_in(self.net, self.tool_ns, *words)
