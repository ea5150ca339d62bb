"""Modbus/TCP: MBAP framing on a listening socket, one thread per
connection. While the module restarts the listener is closed (connections
are refused); afterwards it listens on the address of the IP configuration
the restart applied, when the server follows the module's address."""
import errno
import random
import socket
import threading

from . import modbus
from .module import Request

MODBUS_PORT = 502


def bind_listener(address, port=MODBUS_PORT, netns=None):
    """A listening TCP socket on address:port (inside network namespace
    netns when given)."""
    def make():
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind((address, port))
            sock.listen(16)
        except OSError:
            sock.close()
            raise
        return sock
    if netns:
        from .netns import call_in_netns
        return call_in_netns(netns, make)
    return make()


def free_loopback_address(port=MODBUS_PORT, listen=False):
    """A loopback address 127.a.b.c (never 127.0.0.x) on which nothing
    listens at port. With listen=True returns (address, bound socket), which
    reserves the address against other tests, also in parallel processes."""
    rng = random.SystemRandom()
    for _ in range(200):
        address = "127.%d.%d.%d" % (rng.randint(100, 254), rng.randint(0, 255),
                                    rng.randint(1, 254))
        try:
            sock = bind_listener(address, port)
        except OSError as error:
            if error.errno == errno.EADDRINUSE:
                continue
            raise
        if listen:
            return address, sock
        sock.close()
        return address
    raise RuntimeError("no free loopback address found")


class TcpServer:
    """Serves one Module over Modbus/TCP.

    address         IPv4 address to listen on; None picks a free loopback
                    address (see .address)
    port            502 unless told
    netns           name of a network namespace to listen in
    follow_ip       after a restart, listen on the module's new IP address
                    (registers 108-111) instead of the old one"""

    def __init__(self, module, address=None, port=MODBUS_PORT, netns=None, follow_ip=True):
        self.module = module
        self.port = port
        self.netns = netns
        self.follow_ip = follow_ip
        self._lock = threading.Lock()
        self._conns = set()
        self._stopped = False
        if address is None:
            self.address, self._sock = free_loopback_address(port, listen=True)
        else:
            self.address = address
            self._sock = bind_listener(address, port, netns)
        self.bind_error = None
        self._accepter = None
        module.add_listener(self._on_module_event)

    def start(self):
        self._spawn_accepter()
        return self

    def stop(self):
        self.module.remove_listener(self._on_module_event)
        with self._lock:
            self._stopped = True
            sock, self._sock = self._sock, None
            conns = list(self._conns)
        self._close_listener(sock)
        for conn in conns:
            _close_quietly(conn)
        if self._accepter:
            self._accepter.join(5)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def _spawn_accepter(self):
        with self._lock:
            sock = self._sock
        if sock is None:
            return
        self._accepter = threading.Thread(target=self._accept, args=(sock,),
                                          name="sim-tcp-accept", daemon=True)
        self._accepter.start()

    @staticmethod
    def _close_listener(sock):
        if sock is not None:
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            sock.close()

    def _on_module_event(self, event):
        if event == "reboot_started":
            with self._lock:
                sock, self._sock = self._sock, None
                conns = list(self._conns)
            self._close_listener(sock)
            for conn in conns:
                _close_quietly(conn)
        elif event == "reboot_finished":
            with self._lock:
                if self._stopped:
                    return
            if self.follow_ip:
                self.address = self.module.applied_ip[1]
            try:
                sock = bind_listener(self.address, self.port, self.netns)
            except OSError as error:
                self.bind_error = error  # the module is unreachable, as at a wrong address
                return
            with self._lock:
                if self._stopped:
                    sock.close()
                    return
                self._sock = sock
            self._spawn_accepter()

    def _accept(self, listener):
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with self._lock:
                if self._stopped:
                    conn.close()
                    return
                self._conns.add(conn)
            threading.Thread(target=self._serve, args=(conn,), name="sim-tcp-conn",
                             daemon=True).start()

    def _serve(self, conn):
        buf = b""
        try:
            while True:
                data = conn.recv(4096)
                if not data:
                    return
                buf += data
                while len(buf) >= 7:
                    length = int.from_bytes(buf[4:6], "big")
                    if len(buf) < 6 + length:
                        break
                    adu, buf = buf[:6 + length], buf[6 + length:]
                    if not self._handle(conn, adu):
                        return
        except OSError:
            return
        finally:
            with self._lock:
                self._conns.discard(conn)
            _close_quietly(conn)

    def _handle(self, conn, adu):
        """Answers one ADU; False when the connection is to be closed."""
        tid, unit, function = adu[0:2], adu[6], adu[7] if len(adu) > 7 else None
        if len(adu) < 12 or adu[2:4] != b"\0\0":
            request = Request("tcp", adu, unit, function)
            request.dropped = "garbage"
            request.function = None
            self.module.record(request)
            return True
        address = int.from_bytes(adu[8:10], "big")
        word = int.from_bytes(adu[10:12], "big")
        answer = modbus.answer(self.module, "tcp", adu, unit, function, address, word)
        if answer.is_fault("close"):
            answer.finish(b"")
            return False
        if answer.pdu is None:
            answer.finish(b"")
            return True
        if answer.is_fault("transaction_id"):
            tid = answer.param("tid").to_bytes(2, "big")
        reply_unit = answer.param("unit") if answer.is_fault("wrong_unit") else unit
        frame = modbus.mbap_frame(tid, reply_unit, answer.pdu)
        if answer.is_fault("short_frame"):
            # A gateway's malformed frame with the good one right behind it.
            frame = modbus.mbap_frame(tid, reply_unit, answer.pdu[:answer.param("keep")]) + frame
        modbus.deliver(answer, frame, conn.sendall, lambda: True)
        return True


def _close_quietly(sock):
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    try:
        sock.close()
    except OSError:
        pass
