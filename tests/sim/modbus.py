"""Modbus framing shared by the two links: CRC, RTU and MBAP frames, and the
step that turns one request into the reply the module (with its faults)
sends."""
import time

from .module import Request


def crc16(data, init=0xFFFF):
    """CRC-16/MODBUS (reflected polynomial 0xA001); goes on the wire low byte first."""
    crc = init
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def with_crc(frame):
    crc = crc16(frame)
    return bytes(frame) + bytes([crc & 0xFF, crc >> 8])


def crc_ok(frame):
    return len(frame) >= 4 and crc16(frame[:-2]) == frame[-2] | (frame[-1] << 8)


def rtu_request(unit, function, address, word):
    """An 8-byte RTU request (as the tool's serial master builds it)."""
    return with_crc(bytes([unit & 0xFF, function & 0xFF]) + address.to_bytes(2, "big")
                    + word.to_bytes(2, "big"))


def mbap_frame(tid, unit, pdu):
    """A Modbus/TCP frame: transaction id (2 bytes), protocol 0, the length
    of what follows, the unit and the PDU."""
    return tid + b"\0\0" + (len(pdu) + 1).to_bytes(2, "big") + bytes([unit & 0xFF]) + pdu


def tcp_request(unit, function, address, word, tid=0):
    """A 12-byte Modbus/TCP request (as the tool's TCP master builds it)."""
    return mbap_frame(tid.to_bytes(2, "big"), unit,
                      bytes([function & 0xFF]) + address.to_bytes(2, "big") + word.to_bytes(2, "big"))


class Answer:
    """What the module does with one request: the reply PDU (function code
    first) or None for silence, the fault that shaped it, and the effect to
    run once the reply is out."""

    def __init__(self, module, request, pdu, fault, effect):
        self.module = module
        self.request = request
        self.pdu = pdu
        self.fault = fault
        self.effect = effect

    def param(self, name):
        return self.fault.params[name] if self.fault else None

    def is_fault(self, *kinds):
        return self.fault is not None and self.fault.kind in kinds

    def finish(self, sent):
        """Logs the reply and applies the write's effect (the module acts on
        a write it received whether or not its reply reaches the master)."""
        self.request.reply = bytes(sent)
        if self.effect:
            self.effect()


def answer(module, link, raw, unit, function, address, word, speed=None):
    """Builds the module's answer to one well-formed request and logs it.
    Returns an Answer; its pdu is None when the module stays silent."""
    request = Request(link, raw, unit, function, address,
                      count=word if function == 3 else None,
                      value=word if function == 6 else None, speed=speed)
    module.record(request)
    if module.rebooting:
        request.dropped = "rebooting"
        return Answer(module, request, None, None, None)
    fault = module.take_fault(link, function, address + 1, word)
    kind = fault.kind if fault else None
    if kind in ("silence", "close"):
        request.dropped = "fault"
        return Answer(module, request, None, fault, None)
    if kind == "exception":
        return Answer(module, request, bytes([(function | 0x80) & 0xFF, fault.params["code"]]), fault, None)
    pdu, effect = module.handle_pdu(function, address, word)
    if kind == "ignore_write":
        effect = None  # acknowledged like any write, but the module keeps the old value
    if kind == "wrong_function":
        pdu = bytes([fault.params["function"] & 0xFF]) + pdu[1:]
    if kind == "echo":
        # The request's own PDU: framed like a reply, it is the request again.
        pdu = bytes([function & 0xFF]) + address.to_bytes(2, "big") + word.to_bytes(2, "big")
    return Answer(module, request, pdu, fault, effect)


def deliver(answer, frame, write, alive):
    """Sends a reply frame through write(bytes) with the answer's byte and
    timing faults (raw, short, delay, late, split); alive() tells whether the
    master is still there to receive. The log entry and the register change
    are in place before the first byte goes out, so a client that has the
    reply finds them; events that would cut the link (a restart closes the
    TCP listener) are announced after the last byte."""
    if answer.is_fault("raw"):
        frame = bytes(answer.param("data"))
    elif answer.is_fault("short"):
        frame = frame[:answer.param("length")]
    if answer.is_fault("delay", "late", "split"):
        time.sleep(answer.param("seconds"))
    pieces = [frame]
    if answer.is_fault("split"):
        at = answer.param("at")
        cuts = [0] + ([at] if isinstance(at, int) else list(at)) + [len(frame)]
        pieces = [frame[start:end] for start, end in zip(cuts, cuts[1:])]
    answer.finish(frame)
    sent = b""
    for number, piece in enumerate(pieces):
        if number:
            time.sleep(answer.param("gap"))
        if not alive():
            answer.request.dropped = "port closed"
            answer.request.reply = sent
            break
        if piece:
            write(piece)
            sent += piece
    answer.module.flush_events()
