"""The module simulator checked with an independent Modbus client (mbpoll),
so that the end-to-end tests of the program rest on a module that speaks
standard Modbus/RTU and Modbus/TCP."""
import os
import re
import select
import shutil
import socket
import subprocess
import tempfile
import time
import unittest
from unittest import mock

import sim

MBPOLL = "mbpoll"


def mbpoll(*args, prefix=()):
    """One poll with mbpoll; returns (exit status, {register: value})."""
    proc = subprocess.run(list(prefix) + [MBPOLL, "-1", "-o", "0.5"] + [str(a) for a in args],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=20)
    text = proc.stdout.decode(errors="replace")
    values = {int(r): int(v) for r, v in re.findall(r"^\[(\d+)\]:\s+(-?\d+)", text, re.M)}
    return proc.returncode, values


def raw_tcp(address, request, port=502):
    """Sends one request and returns the whole reply (b"" when the peer closes)."""
    with socket.create_connection((address, port), timeout=3) as sock:
        sock.sendall(request)
        reply = b""
        while True:
            try:
                data = sock.recv(4096)
            except socket.timeout:
                return reply
            if not data:
                return reply
            reply += data
            sock.settimeout(0.3)


class TcpSelfTest(unittest.TestCase):
    def setUp(self):
        self.rig = sim.TcpRig(sim.Module(reboot_seconds=1))
        self.addCleanup(self.rig.close)
        self.module = self.rig.module

    def test_reads_defaults_and_logs(self):
        status, values = mbpoll("-m", "tcp", "-a", 255, "-r", 1, "-c", 9, self.rig.address)
        self.assertEqual(status, 0)
        self.assertEqual(values, {1: 0x12, 2: 0x34, 3: 0x56, 4: 0x78, 5: 3, 6: 60, 7: 2,
                                  8: 74, 9: 10})
        status, values = mbpoll("-m", "tcp", "-a", 255, "-r", 107, "-c", 13, self.rig.address)
        self.assertEqual(list(values.values()),
                         [0, 169, 254, 254, 1, 255, 255, 0, 0, 169, 254, 254, 254])
        self.assertEqual(self.module.reads(), [(1, 9), (107, 13)])
        first = self.module.log()[0]
        self.assertEqual((first.link, first.unit, first.function, first.address),
                         ("tcp", 255, 3, 0))

    def test_write_is_stored_and_logged(self):
        status, _ = mbpoll("-m", "tcp", "-a", 1, "-r", 7, self.rig.address, 17)
        self.assertEqual(status, 0)
        self.assertEqual(self.module.get_register(7), 17)
        self.assertEqual(self.module.writes(), [(7, 17)])

    def test_exception_for_unknown_register(self):
        status, _ = mbpoll("-m", "tcp", "-a", 1, "-r", 500, self.rig.address)
        self.assertNotEqual(status, 0)
        self.assertEqual(self.module.log()[0].reply[7:], b"\x83\x02")

    def test_faults(self):
        read8 = sim.tcp_request(255, 3, 7, 1)
        normal = bytes.fromhex("000000000005ff0302004a")
        cases = [
            (dict(kind="exception", code=4), bytes.fromhex("000000000003ff8304")),
            (dict(kind="transaction_id", tid=7), bytes.fromhex("000700000005ff0302004a")),
            (dict(kind="short_frame"), bytes.fromhex("000000000003ff0302") + normal),
            (dict(kind="short_frame", keep=3), bytes.fromhex("000000000004ff030200") + normal),
            (dict(kind="wrong_function"), bytes.fromhex("000000000005ff0402004a")),
            (dict(kind="wrong_unit", unit=1), bytes.fromhex("000000000005010302004a")),
            (dict(kind="short", length=8), normal[:8]),
            (dict(kind="split", gap=0.1), normal),
            (dict(kind="close"), b""),
            (dict(kind="raw", data=b"\x01\x02"), b"\x01\x02"),
            (dict(kind="echo"), read8),
            (dict(kind="late", seconds=0.1), normal),
        ]
        for fault, expected in cases:
            with self.subTest(fault=fault["kind"]):
                self.module.add_fault(times=1, **fault)
                self.assertEqual(raw_tcp(self.rig.address, read8), expected)
        self.assertEqual(raw_tcp(self.rig.address, read8), normal)

    def test_fault_after_some_requests(self):
        self.module.add_fault("exception", after=2)
        read8 = sim.tcp_request(255, 3, 7, 1)
        replies = [raw_tcp(self.rig.address, read8)[7:8] for _ in range(4)]
        self.assertEqual(replies, [b"\x03", b"\x03", b"\x83", b"\x83"])

    def test_faults_at_the_nth_request(self):
        self.module.add_fault("exception", nth=2)
        self.module.add_fault("exception", nth=4, code=3)
        read8 = sim.tcp_request(255, 3, 7, 1)
        replies = [raw_tcp(self.rig.address, read8)[7:9] for _ in range(5)]
        self.assertEqual(replies, [b"\x03\x02", b"\x83\x02", b"\x03\x02", b"\x83\x03", b"\x03\x02"])

    def test_reply_late_and_in_pieces(self):
        self.module.add_fault("split", at=(8, 10), gap=0.2, seconds=0.4)
        started = time.monotonic()
        reply = raw_tcp(self.rig.address, sim.tcp_request(255, 3, 7, 1))
        self.assertGreaterEqual(time.monotonic() - started, 0.8)
        self.assertEqual(reply, bytes.fromhex("000000000005ff0302004a"))

    def test_silence_keeps_connection_open(self):
        self.module.add_fault("silence")
        with socket.create_connection((self.rig.address, 502), timeout=3) as sock:
            sock.sendall(sim.tcp_request(255, 3, 7, 1))
            self.assertEqual(select.select([sock], [], [], 0.5)[0], [])

    def test_delay_and_ignored_write(self):
        self.module.add_fault("delay", seconds=0.4, times=1)
        started = time.monotonic()
        raw_tcp(self.rig.address, sim.tcp_request(255, 3, 7, 1))
        self.assertGreaterEqual(time.monotonic() - started, 0.4)
        self.module.add_fault("ignore_write", register=7)
        status, _ = mbpoll("-m", "tcp", "-a", 1, "-r", 7, self.rig.address, 99)
        self.assertEqual(status, 0)
        self.assertEqual(self.module.get_register(7), 2)

    def test_reboot_applies_new_address(self):
        new_address = sim.free_loopback_address()
        octets = [int(x) for x in new_address.split(".")]
        for offset, value in enumerate(octets):
            mbpoll("-m", "tcp", "-a", 255, "-r", 108 + offset, self.rig.address, value)
        old_address = self.rig.address
        status, _ = mbpoll("-m", "tcp", "-a", 255, "-r", 34, old_address, 111)
        self.assertEqual(status, 0)
        self.assertTrue(self.module.rebooting)
        self.assertNotEqual(mbpoll("-m", "tcp", "-r", 8, old_address)[0], 0)
        self.assertTrue(sim.wait_for(lambda: not self.module.rebooting, 3))
        self.assertTrue(sim.wait_for(lambda: self.rig.address == new_address, 2))
        status, values = mbpoll("-m", "tcp", "-a", 255, "-r", 8, new_address)
        self.assertEqual((status, values), (0, {8: 74}))
        self.assertEqual(self.module.get_register(34), 0)
        self.assertEqual(self.module.reboot_count, 1)


class RtuSelfTest(unittest.TestCase):
    def setUp(self):
        self.rig = sim.SerialRig()
        self.addCleanup(self.rig.close)
        self.module = self.rig.add_module(sim.Module(reboot_seconds=1), com=33)

    def poll(self, baud, register, *values, count=1):
        """mbpoll at the given speed: a read of count registers, or a write
        of the values."""
        size = [] if values else ["-c", count]  # mbpoll writes with function 16 when given -c
        return mbpoll("-m", "rtu", "-b", baud, "-P", "none", "-a", 1, "-r", register, *size,
                      "/dev/ttyUSB0", *values, prefix=self.rig.command([]))

    def test_device_layout(self):
        listing = self.rig.run(["ls", "/dev"]).stdout.decode().split()
        self.assertIn("ttyUSB0", listing)
        self.assertIn("null", listing)
        self.assertEqual(os.readlink(self.rig.path("/dev/ttyUSB0"))[:9], "/dev/pts/")
        self.assertEqual((sim.com_device(1), sim.com_device(33), sim.com_device(65)),
                         ("ttyS0", "ttyUSB0", "ttyACM0"))
        self.assertEqual(sim.com_name("ttyUSB3"), "COM36")

    def test_answers_only_at_its_speed(self):
        self.assertEqual(self.poll(19200, 8, count=2), (0, {8: 74, 9: 10}))
        self.assertNotEqual(self.poll(9600, 8)[0], 0)
        speeds = [(r.speed, r.dropped) for r in self.module.log()]
        self.assertEqual(speeds, [(19200, None), (9600, "speed")])
        self.assertEqual(self.module.reads(), [(8, 2)])

    def test_baud_write_applies_at_once(self):
        self.assertEqual(self.poll(19200, 20, 7)[0], 0)
        self.assertEqual(self.module.baud_rate, 38400)
        self.assertNotEqual(self.poll(19200, 20)[0], 0)
        self.assertEqual(self.poll(38400, 20), (0, {20: 7}))

    def test_faults(self):
        self.module.add_fault("bad_crc", times=1)
        self.assertNotEqual(self.poll(19200, 8)[0], 0)
        self.module.add_fault("exception", times=1)
        self.assertNotEqual(self.poll(19200, 8)[0], 0)
        self.module.add_fault("silence", times=1)
        self.assertNotEqual(self.poll(19200, 8)[0], 0)
        self.assertEqual(self.poll(19200, 8), (0, {8: 74}))
        self.assertEqual([r.dropped for r in self.module.log()], [None, None, "fault", None])

    def test_reboot_silences_module(self):
        self.assertEqual(self.poll(19200, 34, 111)[0], 0)
        self.assertNotEqual(self.poll(19200, 8)[0], 0)
        self.assertEqual(self.module.log()[-1].dropped, "rebooting")
        self.assertTrue(sim.wait_for(lambda: not self.module.rebooting, 3))
        self.assertEqual(self.poll(19200, 8), (0, {8: 74}))

    def test_56000_baud(self):
        """mbpoll knows only the standard rates: a raw client sets 56000 with
        termios2, as the program does."""
        self.module.baud_rate = 56000
        slave = self.rig.servers["ttyUSB0"].path
        fd = os.open(self.rig.path(slave), os.O_RDWR | os.O_NOCTTY)
        try:
            _set_raw_speed(fd, 56000)
            os.write(fd, sim.rtu_request(255, 3, 7, 1))
            self.assertTrue(select.select([fd], [], [], 1)[0])
            time.sleep(0.05)
            reply = os.read(fd, 256)
        finally:
            os.close(fd)
        self.assertEqual(reply, bytes.fromhex("ff0302004a1067"))
        self.assertEqual(self.module.log()[0].speed, 56000)


def _set_raw_speed(fd, speed):
    import fcntl
    import struct
    import termios
    import tty
    tty.setraw(fd)
    buf = bytearray(44)
    fcntl.ioctl(fd, sim.rtu.TCGETS2, buf)
    cflag = struct.unpack_from("I", buf, 8)[0]
    cflag = (cflag & ~(termios.CBAUD | termios.PARENB | termios.CSTOPB)) | 0o010000  # BOTHER
    struct.pack_into("I", buf, 8, cflag)
    struct.pack_into("II", buf, 36, speed, speed)
    fcntl.ioctl(fd, 0x402C542B, bytes(buf))  # TCSETS2


class NetnsSelfTest(unittest.TestCase):
    def test_module_served_inside_a_namespace(self):
        net = sim.NetnsRig()
        self.addCleanup(net.close)
        inner, other = net.add_namespace(), net.add_namespace()
        net.link(None, "10.231.0.1/24", inner, "10.231.0.2/24")
        net.link(inner, "10.232.0.1/24", other, "10.232.0.2/24")
        server = sim.TcpServer(sim.Module({8: 44}), "0.0.0.0", netns=inner).start()
        self.addCleanup(server.stop)
        self.assertEqual(mbpoll("-m", "tcp", "-r", 8, "10.231.0.2"), (0, {8: 44}))
        self.assertEqual(mbpoll("-m", "tcp", "-r", 8, "10.232.0.1",
                                prefix=net.command(other, [])), (0, {8: 44}))
        names = list(net.namespaces)
        net.close()
        listed = subprocess.run(["ip", "netns", "list"], stdout=subprocess.PIPE).stdout.decode()
        self.assertFalse([n for n in names if n in listed])


class SetUpFailureTest(unittest.TestCase):
    """Where the mount namespace cannot be made, the rig and the command
    line report the helper's own message."""

    def setUp(self):
        folder = tempfile.mkdtemp(prefix="kvsim-path-")
        self.addCleanup(shutil.rmtree, folder)
        with open(os.path.join(folder, "unshare"), "w") as f:
            f.write("#!/bin/sh\necho \"unshare: unrecognized option '--propagation'\" >&2\nexit 1\n")
        os.chmod(os.path.join(folder, "unshare"), 0o755)
        self.path = folder + os.pathsep + os.environ.get("PATH", "")

    def test_rig_reports_the_cause(self):
        with mock.patch.dict(os.environ, {"PATH": self.path}):
            with self.assertRaises(RuntimeError) as caught:
                sim.SerialRig()
        self.assertIn("unrecognized option '--propagation'", str(caught.exception))

    def test_command_line_reports_the_cause(self):
        proc = subprocess.run(["python3", "-m", "sim", "--namespace", "--rtu", "/dev/ttyUSB0"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30,
                              env=dict(os.environ, PATH=self.path),
                              cwd=os.path.join(os.path.dirname(sim.__file__), ".."))
        self.assertEqual(proc.returncode, 1)
        self.assertIn("unrecognized option '--propagation'", proc.stderr.decode())
        self.assertNotIn("Traceback", proc.stderr.decode())


class CommandLineSelfTest(unittest.TestCase):
    def test_serves_tcp_and_rtu_link(self):
        address = sim.free_loopback_address()
        link = "/tmp/kvsim-selftest-%d" % os.getpid()
        proc = subprocess.Popen(
            ["python3", "-m", "sim", "--tcp", address, "--rtu", link, "--set", "8=43"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            cwd=os.path.join(os.path.dirname(sim.__file__), ".."))
        self.addCleanup(proc.wait, 5)
        self.addCleanup(proc.terminate)
        lines = [proc.stdout.readline().decode() for _ in range(2)]
        self.assertEqual(lines[0], "Modbus/TCP on %s:502\n" % address)
        self.assertTrue(lines[1].startswith("Modbus/RTU on %s -> /dev/pts/" % link), lines[1])
        self.assertEqual(mbpoll("-m", "tcp", "-r", 8, address), (0, {8: 43}))
        self.assertEqual(mbpoll("-m", "rtu", "-b", 19200, "-P", "none", "-r", 7, link), (0, {7: 2}))
        self.assertEqual(proc.stdout.readline().decode(), "tcp unit 1 read  reg 8 count 1\n")
        proc.terminate()
        proc.wait(5)
        self.assertFalse(os.path.lexists(link))


if __name__ == "__main__":
    unittest.main()
