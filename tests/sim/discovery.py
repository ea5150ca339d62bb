"""The module's side of the discovery: answers the 5-byte request that the
tool broadcasts to UDP port 1234.

A reply holds the model text and, at offset 14, the module's Modbus address;
the tool reads nothing else of it. Each simulated module answers from its own
IPv4 address (it must be an address of the namespace the responder runs in),
so one responder can stand for several modules. Tests choose per module the
model text, the Modbus address, the reply length or the whole reply bytes,
whom the reply goes to (the request's sender, the limited broadcast, the
subnet-directed broadcast of the module's own subnet, or any address), and
can send empty datagrams; every request received is logged with its sender.

Run it inside a network namespace with netns.call_in_netns(ns, DiscoveryResponder, ...)
so that its sockets belong there; it serves from its own thread.
"""
import ipaddress
import select
import socket
import threading
import time

DISCOVERY_PORT = 1234
REQUEST = bytes([0x64, 0, 0, 0, 0])
ADDRESS_OFFSET = 14

# Whom an answer goes to (any other text is an address to send it to); it
# always goes to the port the request came from.
UNICAST = "unicast"        # the request's sender
BROADCAST = "broadcast"    # 255.255.255.255
DIRECTED = "directed"      # the broadcast address of the module's own subnet


def make_reply(model="VOREX DX72R", modbus_address=2, length=None):
    """Reply bytes: 14 header bytes (0x65, then zeros), the Modbus address at
    offset 14, the model text after it; padded with zeros to length, or cut
    to it when length is shorter."""
    if isinstance(model, str):
        model = model.encode("latin-1")
    data = bytes([0x65]) + bytes(ADDRESS_OFFSET - 1) + bytes([modbus_address & 0xFF]) + model
    if length is not None:
        data = data[:length] + bytes(max(0, length - len(data)))
    return data


class SimModule:
    """One answer to a request: the datagram sent from source (an address of
    the namespace), after delay seconds, to reply_to (UNICAST, BROADCAST,
    DIRECTED with the module's subnet prefix length, or an address). data
    may be any bytes, b"" for an empty datagram."""

    def __init__(self, source, data=None, delay=0.0, reply_to=UNICAST, prefix=24, **reply_args):
        self.source = source
        self.data = make_reply(**reply_args) if data is None else bytes(data)
        self.delay = delay
        self.reply_to = reply_to
        self.prefix = prefix

    def destination(self, sender):
        """Where the answer to a request from sender (address, port) goes."""
        if self.reply_to == UNICAST:
            return sender
        if self.reply_to == BROADCAST:
            return ("255.255.255.255", sender[1])
        if self.reply_to == DIRECTED:
            subnet = ipaddress.ip_network("%s/%d" % (self.source, self.prefix), strict=False)
            return (str(subnet.broadcast_address), sender[1])
        return (self.reply_to, sender[1])


class DiscoveryResponder:
    """Listens on 0.0.0.0:port in the namespace it was made in and, for each
    request, sends its answers in order, each from its own source address to
    its own destination (the request's sender unless the answer says else).

    With answers=None it stands for one module at address: the reply names
    MODEL and carries the module's Modbus address (register 7) as it is when
    the request comes (0 without a module).

        responder = DiscoveryResponder(module, "10.77.1.2").start()
        responder = DiscoveryResponder(answers=[SimModule("10.77.1.11", b"..."),
                                                SimModule("10.77.1.12", b"")]).start()
        responder.requests(); responder.stop()
    """

    MODEL = "VOREX DX72R"

    def __init__(self, module=None, address="0.0.0.0", answers=None, port=DISCOVERY_PORT,
                 answer_only_request=True):
        self.module = module
        self.address = address
        self.answers = None if answers is None else list(answers)
        self.port = port
        self.answer_only_request = answer_only_request
        self._log = []
        self._lock = threading.Lock()
        # Sockets are made here, so that they belong to the caller's namespace.
        self._listen = self._bound_socket("0.0.0.0")
        self._senders = {}
        for source in self._sources():
            if source not in self._senders:
                self._senders[source] = (self._listen if source == "0.0.0.0"
                                         else self._bound_socket(source))
        self._stopping = False
        self._thread = None

    def _sources(self):
        return [self.address] if self.answers is None else [a.source for a in self.answers]

    def _bound_socket(self, address):
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        sock.bind((address, self.port))
        return sock

    def start(self):
        self._thread = threading.Thread(target=self._serve, name="sim-discovery", daemon=True)
        self._thread.start()
        return self

    def _current_answers(self):
        if self.answers is not None:
            return self.answers
        modbus_address = self.module.get_register(7) if self.module is not None else 0
        return [SimModule(self.address, make_reply(self.MODEL, modbus_address or 0))]

    def _serve(self):
        # A broadcast request reaches the socket on 0.0.0.0; one sent straight
        # to a module's address reaches that address's own socket.
        sockets = list(set([self._listen] + list(self._senders.values())))
        while not self._stopping:
            try:
                ready, _, _ = select.select(sockets, [], [], 0.2)
            except (OSError, ValueError):
                return
            for sock in ready:
                try:
                    data, sender = sock.recvfrom(2048)
                except OSError:
                    return
                self._handle(data, sender)

    def _handle(self, data, sender):
        if sender[0] in self._senders:
            return  # one of our own answers
        with self._lock:
            self._log.append((data, sender, time.monotonic()))
        if self.answer_only_request and data != REQUEST:
            return
        for answer in self._current_answers():
            if answer.delay:
                time.sleep(answer.delay)
            self._senders[answer.source].sendto(answer.data, answer.destination(sender))

    def requests(self):
        """(payload, (address, port), monotonic time) of every datagram
        received, in order."""
        with self._lock:
            return list(self._log)

    def stop(self):
        self._stopping = True
        if self._thread is not None:
            self._thread.join(timeout=5)
        for sock in set([self._listen] + list(self._senders.values())):
            sock.close()

    close = stop

    def __enter__(self):
        return self.start() if self._thread is None else self

    def __exit__(self, *exc):
        self.stop()
