"""The simulated module: its holding registers, how it applies writes, the
request log and the faults a test asks for.

Register numbers are the 1-based holding-register numbers of the module's
table without the leading 4 (register 8 is 40008; it travels on the wire as
address 7). Every method is thread-safe: the link servers run in threads."""
import threading
import time

# Baud-rate codes of registers 13 and 20.
BAUD_CODES = {5: 9600, 6: 19200, 7: 38400, 8: 56000, 9: 115200}
CODE_OF_BAUD = {rate: code for code, rate in BAUD_CODES.items()}

MODEL_REGISTER = 8
HARDWARE_REGISTER = 9
MODBUS_ADDRESS_REGISTER = 7
BAUD0_REGISTER = 13
BAUD1_REGISTER = 20
REBOOT_REGISTER = 34
REBOOT_VALUE = 111
PROTOCOL0_REGISTER = 60
PROTOCOL1_REGISTER = 62
IP_CONFIG_REGISTER = 107
IP_CONFIG_COUNT = 13
CLOCK_REGISTER = 201
BUZZER_REGISTER = 8096
INPUT_VALUE_REGISTER = 7485
INPUT_RANGE_REGISTER = 7805
INPUT_SWITCH_REGISTER = 7869
DIGITAL_VALUE_REGISTER = 7101
ANALOG_VALUE_REGISTER = 7117
DIGITAL_HW_SWITCH_REGISTER = 7229
ANALOG_HW_SWITCH_REGISTER = 7237
DIGITAL_RANGE_REGISTER = 7293
ANALOG_RANGE_REGISTER = 7301
DIGITAL_SW_SWITCH_REGISTER = 7357
ANALOG_SW_SWITCH_REGISTER = 7365

INPUT_COUNT = 8
ANALOG_OUTPUT_COUNT = 6
DIGITAL_OUTPUT_COUNT = 8


def _pairs(values):
    """32-bit values as register pairs, high word first."""
    words = []
    for value in values:
        value &= 0xFFFFFFFF
        words += [value >> 16, value & 0xFFFF]
    return words


def default_registers():
    """The register map of a module as it leaves the factory."""
    regs = {}

    def put(first, values):
        for offset, value in enumerate(values):
            regs[first + offset] = value & 0xFFFF

    put(1, [0x12, 0x34, 0x56, 0x78])             # serial number, printed 78563412
    put(5, [3, 60])                              # firmware 60.3
    put(MODBUS_ADDRESS_REGISTER, [2])
    put(MODEL_REGISTER, [74])
    put(HARDWARE_REGISTER, [10])
    put(BAUD0_REGISTER, [6])                     # port 0: 19200
    put(BAUD1_REGISTER, [6])                     # port 1: 19200
    put(REBOOT_REGISTER, [0])
    put(PROTOCOL0_REGISTER, [1])                 # BACnet MS/TP
    put(PROTOCOL1_REGISTER, [2])                 # Modbus/RTU
    put(IP_CONFIG_REGISTER, [0, 169, 254, 254, 1, 255, 255, 0, 0, 169, 254, 254, 254])
    put(CLOCK_REGISTER, [5, 4, 13, 9, 3, 3, 22])  # Wednesday 03-09-2022 13:04:05
    put(DIGITAL_VALUE_REGISTER, _pairs([1, 0, 1, 0, 0, 0, 0, 1]))
    put(ANALOG_VALUE_REGISTER, _pairs([0, 1000, 2500, 5000, 7500, 10000]))
    put(DIGITAL_HW_SWITCH_REGISTER, [1] * DIGITAL_OUTPUT_COUNT)
    put(ANALOG_HW_SWITCH_REGISTER, [1] * ANALOG_OUTPUT_COUNT)
    put(DIGITAL_RANGE_REGISTER, [1] * DIGITAL_OUTPUT_COUNT)
    put(ANALOG_RANGE_REGISTER, [1] * ANALOG_OUTPUT_COUNT)
    put(DIGITAL_SW_SWITCH_REGISTER, [0] * DIGITAL_OUTPUT_COUNT)
    put(ANALOG_SW_SWITCH_REGISTER, [0] * ANALOG_OUTPUT_COUNT)
    put(INPUT_VALUE_REGISTER, _pairs([0, 1, 0, 1, 0, 0, 1, 0]))
    put(INPUT_RANGE_REGISTER, [12] * INPUT_COUNT)
    put(INPUT_SWITCH_REGISTER, [0] * INPUT_COUNT)
    put(BUZZER_REGISTER, [0])
    return regs


class Request:
    """One request as the module received it.

    link      "rtu" or "tcp"
    unit      unit (slave) address of the request
    function  function code (None when the bytes were not a frame)
    register  1-based number of the first register (address + 1)
    address   wire address of the first register
    count     registers asked by a read (function 3), else None
    value     value of a write (function 6), else None
    raw       the request bytes as received
    reply     the bytes sent back (b"" when none was sent)
    dropped   why no reply was made: None (answered), "speed" (line speed or
              framing differs from the module's), "held" (sent under CTS
              flow control, which the adapter does not wire), "rebooting", "fault",
              "garbage" (bytes that make no frame), "port closed"
    speed     RTU: the line speed the master had set, else None
    time      time.time() when the request was taken"""

    __slots__ = ("time", "link", "unit", "function", "register", "address", "count",
                 "value", "raw", "reply", "dropped", "speed")

    def __init__(self, link, raw, unit=None, function=None, address=None, count=None,
                 value=None, speed=None):
        self.time = time.time()
        self.link = link
        self.raw = bytes(raw)
        self.unit = unit
        self.function = function
        self.address = address
        self.register = None if address is None else address + 1
        self.count = count
        self.value = value
        self.speed = speed
        self.reply = b""
        self.dropped = None

    @property
    def accepted(self):
        """True for a request at the right speed, outside a reboot."""
        return self.dropped not in ("speed", "held", "rebooting", "garbage")

    def __repr__(self):
        what = "count=%s" % self.count if self.function == 3 else "value=%s" % self.value
        return "<%s unit=%s fn=%s reg=%s %s raw=%s reply=%s dropped=%s>" % (
            self.link, self.unit, self.function, self.register, what, self.raw.hex(),
            self.reply.hex(), self.dropped)


class Fault:
    """A deviation from the module's normal answer, applied to the requests it
    matches. Kinds (params in brackets):

    silence         no reply (TCP: the connection stays open, nothing sent)
    exception       exception reply [code=2]
    bad_crc         RTU: the CRC bytes are wrong
    short           only the first bytes of the reply [length=3]
    split           the reply in pieces, cut at byte at (a number, or a list
                    of cut points), gap seconds apart, the first piece after
                    seconds [at=3, gap=0.3, seconds=0]
    delay           the reply after a pause [seconds=1.0]
    late            the reply well after the master gave up waiting (a serial
                    read waits 5.58 s), so it reaches a later request
                    [seconds=8.0]
    wrong_unit      the reply carries another unit [unit=0x11]
    wrong_function  the reply carries another function code [function=4]
    close           TCP: the connection is closed without a reply
    transaction_id  TCP: the reply carries another transaction id [tid=1]
    short_frame     TCP: a frame holding only the first bytes of the reply's
                    PDU [keep=2: a read reply's function and byte count, no
                    values], then the whole reply, in one segment
    echo            the request itself comes back (a line that hears its own
                    transmission)
    ignore_write    a write is acknowledged but not stored
    raw             the given bytes in place of the reply [data=b""]

    Matching: link ("rtu"/"tcp"/None for both), function (3/6/None),
    register (the fault applies when the request covers that register;
    None for all), after (how many matching requests pass unharmed before
    it applies), times (how many matching requests it applies to; None
    for all), nth (the fault applies to the module's nth request only,
    1-based, counting every request it took on any link, faulted or not,
    since it started or its log was cleared; None for any)."""

    KINDS = ("silence", "exception", "bad_crc", "short", "split", "delay", "late", "wrong_unit",
             "wrong_function", "close", "transaction_id", "short_frame", "echo", "ignore_write", "raw")
    DEFAULTS = {"exception": {"code": 2}, "short": {"length": 3},
                "split": {"at": 3, "gap": 0.3, "seconds": 0.0}, "delay": {"seconds": 1.0},
                "late": {"seconds": 8.0},
                "wrong_unit": {"unit": 0x11}, "wrong_function": {"function": 4},
                "transaction_id": {"tid": 1}, "short_frame": {"keep": 2}, "raw": {"data": b""}}

    def __init__(self, kind, link=None, function=None, register=None, times=None, after=0,
                 nth=None, **params):
        if kind not in self.KINDS:
            raise ValueError("unknown fault kind %r" % kind)
        self.kind = kind
        self.nth = nth
        self.link = link
        self.function = function
        self.register = register
        self.times = times
        self.after = after
        self.passed = 0
        self.params = dict(self.DEFAULTS.get(kind, {}))
        self.params.update(params)
        self.used = 0

    def matches(self, link, function, register, count, number):
        if self.nth is not None and self.nth != number:
            return False
        if self.times is not None and self.used >= self.times:
            return False
        if self.link is not None and self.link != link:
            return False
        if self.function is not None and self.function != function:
            return False
        if self.register is not None:
            if register is None:
                return False
            span = count if function == 3 and count else 1
            if not register <= self.register < register + span:
                return False
        if self.passed < self.after:
            self.passed += 1
            return False
        return True

    def __repr__(self):
        return "<Fault %s %s used=%d>" % (self.kind, self.params, self.used)


class Module:
    """One simulated module.

    reboot_seconds   how long the module stays silent after 111 is written to
                     register 34 (then a pending IP configuration applies)
    registers        optional {register: value} overrides of the defaults"""

    def __init__(self, registers=None, reboot_seconds=3.0, name="module"):
        self.name = name
        self.reboot_seconds = reboot_seconds
        self._lock = threading.RLock()
        self._regs = default_registers()
        if registers:
            self._regs.update({int(k): int(v) & 0xFFFF for k, v in registers.items()})
        self._log = []
        self._faults = []
        self._taken = 0          # requests that reached the faults, for Fault.nth
        self._reboot_until = 0.0
        self._reboots = 0
        self._listeners = []     # callables(event, **details) of the link servers
        self._applied_ip = self.ip_config()
        self._reboot_timer = None
        self._pending_events = []

    # --- registers -------------------------------------------------------
    def get_register(self, register):
        with self._lock:
            return self._regs[register]

    def get_registers(self, first, count):
        with self._lock:
            return [self._regs[first + i] for i in range(count)]

    def set_register(self, register, value):
        """Sets (or adds) a register as the module holds it, without any of
        the effects of a Modbus write."""
        with self._lock:
            self._regs[int(register)] = int(value) & 0xFFFF

    def set_registers(self, first, values):
        with self._lock:
            for offset, value in enumerate(values):
                self._regs[first + offset] = int(value) & 0xFFFF

    def remove_register(self, register):
        """Makes a register unknown: reads and writes of it get exception 2."""
        with self._lock:
            self._regs.pop(register, None)

    def registers(self):
        """A copy of the whole register map."""
        with self._lock:
            return dict(self._regs)

    @property
    def baud_rate(self):
        """The line speed of port 1 (the Modbus/RTU port), None for an
        unknown code."""
        return BAUD_CODES.get(self.get_register(BAUD1_REGISTER))

    @baud_rate.setter
    def baud_rate(self, rate):
        self.set_register(BAUD1_REGISTER, CODE_OF_BAUD[rate])

    def ip_config(self):
        """(mode, ip, netmask, gateway) as the registers hold them now."""
        values = self.get_registers(IP_CONFIG_REGISTER, IP_CONFIG_COUNT)
        dotted = lambda v: ".".join(str(x) for x in v)
        return values[0], dotted(values[1:5]), dotted(values[5:9]), dotted(values[9:13])

    def set_ip_config(self, ip, netmask="255.255.0.0", gateway="0.0.0.0", mode=0):
        """Sets registers 107-119 and makes them the applied configuration."""
        octets = [int(x) for x in ("%s.%s.%s" % (ip, netmask, gateway)).split(".")]
        self.set_registers(IP_CONFIG_REGISTER, [mode] + octets)
        with self._lock:
            self._applied_ip = self.ip_config()

    @property
    def applied_ip(self):
        """The IP configuration the module runs with (registers 107-119 as
        they were at the last restart)."""
        with self._lock:
            return self._applied_ip

    # --- reboot ----------------------------------------------------------
    @property
    def rebooting(self):
        with self._lock:
            return time.monotonic() < self._reboot_until

    @property
    def reboot_count(self):
        with self._lock:
            return self._reboots

    def reboot(self, announce=True):
        """Restarts the module as a write of 111 to register 34 does. With
        announce False the link servers hear of it at flush_events (after
        the write's reply went out)."""
        with self._lock:
            self._reboots += 1
            self._reboot_until = time.monotonic() + self.reboot_seconds
            if self._reboot_timer:
                self._reboot_timer.cancel()
            self._reboot_timer = threading.Timer(self.reboot_seconds, self._finish_reboot)
            self._reboot_timer.daemon = True
            self._reboot_timer.start()
            self._pending_events.append("reboot_started")
        if announce:
            self.flush_events()

    def _finish_reboot(self):
        with self._lock:
            self._reboot_timer = None
            self._applied_ip = self.ip_config()
        self._notify("reboot_finished")

    def add_listener(self, callback):
        with self._lock:
            self._listeners.append(callback)

    def remove_listener(self, callback):
        with self._lock:
            if callback in self._listeners:
                self._listeners.remove(callback)

    def _notify(self, event):
        with self._lock:
            listeners = list(self._listeners)
        for callback in listeners:
            callback(event)

    def flush_events(self):
        """Tells the link servers what happened since the last call."""
        with self._lock:
            events, self._pending_events = self._pending_events, []
        for event in events:
            self._notify(event)

    def close(self):
        """Stops a pending reboot timer."""
        with self._lock:
            if self._reboot_timer:
                self._reboot_timer.cancel()
                self._reboot_timer = None

    # --- faults ----------------------------------------------------------
    def add_fault(self, kind, link=None, function=None, register=None, times=None, after=0,
                  nth=None, **params):
        """Adds a fault (see Fault) and returns it; the first matching fault
        of the list applies."""
        fault = Fault(kind, link, function, register, times, after, nth, **params)
        with self._lock:
            self._faults.append(fault)
        return fault

    def clear_faults(self):
        with self._lock:
            self._faults = []

    def take_fault(self, link, function, register, count):
        """The fault that applies to this request (counted as used), or None."""
        with self._lock:
            self._taken += 1
            for fault in self._faults:
                if fault.matches(link, function, register, count, self._taken):
                    fault.used += 1
                    return fault
        return None

    # --- log -------------------------------------------------------------
    def record(self, request):
        with self._lock:
            self._log.append(request)

    def log(self):
        """Every request received, oldest first (a copy)."""
        with self._lock:
            return list(self._log)

    def clear_log(self):
        """Forgets the requests so far; Fault.nth counts from here on."""
        with self._lock:
            self._log = []
            self._taken = 0

    def requests(self, link=None, function=None):
        """The accepted requests (right speed, outside a reboot), optionally
        of one link and function."""
        return [r for r in self.log() if r.accepted and r.function is not None
                and (link is None or r.link == link)
                and (function is None or r.function == function)]

    def reads(self, link=None):
        """(register, count) of every accepted read, in order."""
        return [(r.register, r.count) for r in self.requests(link, 3)]

    def writes(self, link=None):
        """(register, value) of every accepted write, in order."""
        return [(r.register, r.value) for r in self.requests(link, 6)]

    # --- Modbus application layer -----------------------------------------
    def handle_pdu(self, function, address, word):
        """Applies one request as the module does. Returns (reply PDU, effect)
        where the PDU starts with the function code and effect is a callable
        to run after the reply went out (or None)."""
        register = address + 1
        if function == 3:
            count = word
            if count < 1 or count > 125:
                return bytes([0x83, 3]), None
            with self._lock:
                if any(register + i not in self._regs for i in range(count)):
                    return bytes([0x83, 2]), None
                values = [self._regs[register + i] for i in range(count)]
            body = b"".join(v.to_bytes(2, "big") for v in values)
            return bytes([3, 2 * count]) + body, None
        if function == 6:
            with self._lock:
                if register not in self._regs:
                    return bytes([0x86, 2]), None
            echo = bytes([6]) + address.to_bytes(2, "big") + word.to_bytes(2, "big")
            return echo, self._write_effect(register, word)
        return bytes([(function | 0x80) & 0xFF, 1]), None

    def _write_effect(self, register, value):
        """The write as the module applies it once its reply is out: a new
        port-1 line speed then holds for the next request, 111 in the reboot
        register restarts the module."""
        if register == REBOOT_REGISTER:
            return (lambda: self.reboot(announce=False)) if value == REBOOT_VALUE \
                else (lambda: None)
        return lambda: self.set_register(register, value)
