"""Modbus/RTU on a pseudo-terminal.

The server holds the pty master; the tool opens the slave like a serial
port. On Linux the master sees the termios the tool set on the slave, so the
module answers only when the tool's line speed and framing (8 data bits, no
parity, one stop bit) equal the module's own port-1 settings, as a real
RS-485 line would garble anything else. The adapter wires no CTS: a request
sent with CTS output flow control on never reaches the module."""
import fcntl
import os
import select
import struct
import termios
import threading
import time

from . import modbus
from .module import Request

TCGETS2 = 0x802C542A     # _IOR('T', 0x2A, struct termios2)
TIOCSPTLCK = 0x40045431
TIOCGPTN = 0x80045430
_TERMIOS2 = struct.Struct("IIII B 19B II")   # iflag oflag cflag lflag line cc[19] ispeed ospeed

QUIET_SECONDS = 0.03     # a gap this long ends a frame that is not 8 bytes


def line_settings(fd):
    """(speed, cs8, parity, two_stop) of the tty behind fd (a pty master
    reports its slave's settings); the speed is exact, 56000 included."""
    buf = bytearray(_TERMIOS2.size)
    fcntl.ioctl(fd, TCGETS2, buf)
    fields = _TERMIOS2.unpack(buf)
    cflag, ospeed = fields[2], fields[-1]
    return (ospeed, cflag & termios.CSIZE == termios.CS8, bool(cflag & termios.PARENB),
            bool(cflag & termios.CSTOPB))


def cts_flow_control(fd):
    """True when the tty behind fd sends only while CTS is up (CRTSCTS)."""
    return bool(termios.tcgetattr(fd)[2] & termios.CRTSCTS)


def open_pty(ptmx="/dev/ptmx"):
    """Opens a new pty through the given ptmx; returns (master fd, slave number)."""
    master = os.open(ptmx, os.O_RDWR | os.O_NOCTTY)
    fcntl.ioctl(master, TIOCSPTLCK, struct.pack("i", 0))
    number = struct.unpack("I", fcntl.ioctl(master, TIOCGPTN, b"\0\0\0\0"))[0]
    return master, number


class RtuServer:
    """Serves one Module on a pty master.

    master_fd  an open pty master to serve (the server closes it at stop);
               None makes a new pty here, whose slave path is .path
    path       the slave's path as the tool will open it (informational)"""

    def __init__(self, module, master_fd=None, path=None):
        self.module = module
        if master_fd is None:
            master_fd, slave = os.openpty()
            path = os.ttyname(slave)
            os.close(slave)
        self.master = master_fd
        self.path = path
        self._stop = threading.Event()
        self._thread = None

    def start(self):
        self._thread = threading.Thread(target=self._run, name="sim-rtu", daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        if self._thread:
            self._thread.join(5)
            self._thread = None
        if self.master is not None:
            os.close(self.master)
            self.master = None

    def leave_cts_flow_control(self):
        """Leaves the port as a program that used the RTS/CTS handshake
        does: CTS output flow control on (a pty master sets its slave's
        termios; Windows programs under Wine see it in the port's DCB)."""
        attributes = termios.tcgetattr(self.master)
        attributes[2] |= termios.CRTSCTS
        termios.tcsetattr(self.master, termios.TCSANOW, attributes)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def _slave_open(self):
        if self.master is None:
            return False  # the server stopped while a reply was waiting to go
        poller = select.poll()
        poller.register(self.master, select.POLLIN)
        return not any(ev & select.POLLHUP for _, ev in poller.poll(0))

    def _run(self):
        poller = select.poll()
        poller.register(self.master, select.POLLIN)
        buf = b""
        last = 0.0
        while not self._stop.is_set():
            events = poller.poll(10)
            if any(ev & select.POLLHUP for _, ev in events):
                # Nobody holds the port: what was half received is lost.
                if buf:
                    self._take(buf)
                    buf = b""
                time.sleep(0.01)
                continue
            if events:
                try:
                    data = os.read(self.master, 4096)
                except OSError:
                    continue
                buf += data
                last = time.monotonic()
            while len(buf) >= 8 and modbus.crc_ok(buf[:8]) and buf[1] in (3, 6):
                self._take(buf[:8])
                buf = buf[8:]
            if buf and time.monotonic() - last >= QUIET_SECONDS:
                self._take(buf)
                buf = b""

    def _take(self, raw):
        """Handles the bytes of one frame (or of noise)."""
        speed, cs8, parity, two_stop = line_settings(self.master)
        if cts_flow_control(self.master):
            # The adapter does not wire CTS (few RS-485 adapters do): a
            # request sent under CTS flow control never leaves the computer.
            request = Request("rtu", raw, speed=speed)
            request.dropped = "held"
            self.module.record(request)
            return
        wanted = self.module.baud_rate
        framed = modbus.crc_ok(raw)
        unit = raw[0] if raw else None
        function = raw[1] if len(raw) > 1 else None
        address = int.from_bytes(raw[2:4], "big") if len(raw) >= 6 else None
        word = int.from_bytes(raw[4:6], "big") if len(raw) >= 6 else None
        if speed != wanted or not cs8 or parity or two_stop or not framed or address is None:
            request = Request("rtu", raw, unit, function, address,
                              count=word if function == 3 else None,
                              value=word if function == 6 else None, speed=speed)
            request.dropped = "garbage" if speed == wanted and cs8 and not parity \
                and not two_stop else "speed"
            if request.dropped == "garbage":
                request.function = None
            self.module.record(request)
            return
        answer = modbus.answer(self.module, "rtu", raw, unit, function, address, word, speed)
        if answer.pdu is None:
            answer.finish(b"")
            return
        reply_unit = answer.param("unit") if answer.is_fault("wrong_unit") else unit
        frame = modbus.with_crc(bytes([reply_unit & 0xFF]) + answer.pdu)
        if answer.is_fault("bad_crc"):
            frame = frame[:-2] + bytes([frame[-2] ^ 0xFF, frame[-1] ^ 0x5A])
        modbus.deliver(answer, frame, lambda piece: os.write(self.master, piece),
                       self._slave_open)
