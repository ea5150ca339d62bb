"""A peer that answers echo requests with ICMP errors instead of echo
replies, as a router does that cannot deliver them: a raw ICMP socket in a
network namespace whose kernel ignores echo requests, answering each request
with the next error of a list and quoting the request's IP header and its
first 8 bytes.

    peer = IcmpErrorPeer(net, ns, [TTL_EXPIRED, PORT_UNREACHABLE])
    ...                      # echoes into ns get these errors, in turn
    peer.requests()          # [(source, destination, (type, code)), ...]
    peer.close()
"""
import select
import socket
import struct
import threading

from .netns import call_in_netns

# (type, code) of the ICMP errors a router or host sends about a datagram.
NET_UNREACHABLE = (3, 0)
HOST_UNREACHABLE = (3, 1)
PROTOCOL_UNREACHABLE = (3, 2)
PORT_UNREACHABLE = (3, 3)
FRAGMENTATION_NEEDED = (3, 4)
SOURCE_ROUTE_FAILED = (3, 5)
HOST_PROHIBITED = (3, 10)
SOURCE_QUENCH = (4, 0)
TTL_EXPIRED = (11, 0)
REASSEMBLY_EXPIRED = (11, 1)
PARAMETER_PROBLEM = (12, 0)

ECHO_REQUEST = 8
# Next-hop MTU that a "fragmentation needed" error names.
NEXT_HOP_MTU = 1400


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def error_message(kind, request):
    """The ICMP error kind = (type, code) about request (an IP datagram,
    header first): the 4 bytes after the checksum as the type has them (a
    parameter problem points at byte 0), then the request's IP header and
    its first 8 bytes of payload."""
    icmp_type, code = kind
    rest = NEXT_HOP_MTU if kind == FRAGMENTATION_NEEDED else 0
    header_length = (request[0] & 0x0F) * 4
    quoted = request[:header_length + 8]
    body = struct.pack("!BBHI", icmp_type, code, 0, rest) + quoted
    return body[:2] + struct.pack("!H", checksum(body)) + body[4:]


class IcmpErrorPeer:
    """In namespace ns of NetnsRig net: echo requests go unanswered by the
    kernel; the n-th one that arrives gets errors[n % len(errors)]."""

    def __init__(self, net, ns, errors):
        net.run(ns, ["sysctl", "-qw", "net.ipv4.icmp_echo_ignore_all=1"], check=True)
        self.errors = list(errors)
        self._answered = []
        self._lock = threading.Lock()
        self._sock = call_in_netns(ns, socket.socket, socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_ICMP)
        self._stop_r, self._stop_w = socket.socketpair()
        self._thread = threading.Thread(target=self._serve, name="icmp-error-peer", daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            ready, _, _ = select.select([self._sock, self._stop_r], [], [])
            if self._stop_r in ready:
                return
            request, _ = self._sock.recvfrom(65535)
            header_length = (request[0] & 0x0F) * 4
            # The raw socket sees every ICMP packet, our own errors included.
            if len(request) < header_length + 8 or request[header_length] != ECHO_REQUEST:
                continue
            source = socket.inet_ntoa(request[12:16])
            destination = socket.inet_ntoa(request[16:20])
            with self._lock:
                kind = self.errors[len(self._answered) % len(self.errors)]
                self._answered.append((source, destination, kind))
            self._sock.sendto(error_message(kind, request), (source, 0))

    def requests(self):
        with self._lock:
            return list(self._answered)

    def close(self):
        if self._thread is None:
            return
        self._stop_w.send(b"x")
        self._thread.join()
        self._thread = None
        for s in (self._sock, self._stop_r, self._stop_w):
            s.close()
