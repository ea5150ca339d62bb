"""IPSETTIME: the computer's local time into the module clock registers
201-207 (second, minute, hour, day, day of week, month, year - 2000)."""
import datetime
import time
import unittest

from settings_setup import TcpCase

CLOCK = list(range(201, 208))


def clock_fields(moment):
    """The seven register values of a local date and time."""
    return [moment.second, moment.minute, moment.hour, moment.day, (moment.weekday() + 1) % 7,
            moment.month, moment.year - 2000]


class IpSetTimeTest(TcpCase):
    def test_seven_registers_written_in_order_from_one_reading_of_the_clock(self):
        # The local clock is shifted so that a minute ends during the run, and
        # the first write is answered late: a program reading the clock again
        # for a later register would write a minute that lies after the run.
        self.module.add_fault("delay", function=6, register=201, seconds=2.5, times=1)
        while time.time() % 1 > 0.2:
            time.sleep(0.05)
        offset = (58 - int(time.time()) % 60) % 60
        started = int(time.time())
        res = self.run_tool("IPSETTIME", self.address, env={"TZ": "XXX-00:00:%02d" % offset})
        ended = int(time.time())
        self.assertEqual([reg for reg, _ in self.module.writes()], CLOCK)
        written = [value for _, value in self.module.writes()]
        moments = [datetime.datetime.fromtimestamp(t + offset, datetime.timezone.utc)
                   for t in range(started, ended + 1)]
        matching = [m for m in moments if clock_fields(m) == written]
        self.assertEqual(len(matching), 1, "written %s is no moment of the run" % written)
        self.assertOutput(res, "Setting Module Time...\nCurrent Module Time: %s\n"
                          % matching[0].strftime("%A %m-%d-%Y %H:%M:%S"))
        self.assertEqual(self.module.reads(), [(reg, 1) for reg in CLOCK] + [(201, 7)])

    def test_third_write_failing_stops_the_writes_and_still_reads_the_clock_back(self):
        self.module.add_fault("exception", function=6, register=203)
        res = self.run_tool("IPSETTIME", self.address)
        # The refused hour is tried twice; nothing after it is sent.
        self.assertEqual([reg for reg, _ in self.module.writes()], [201, 202, 203, 203])
        self.assertEqual(self.module.get_registers(203, 5), [13, 9, 3, 3, 22])
        second, minute = self.module.get_registers(201, 2)
        self.assertOutput(res, "Setting Module Time...\n\nFailed to set module time\n\n"
                          "Current Module Time: Wednesday 03-09-2022 13:%02d:%02d\n" % (minute, second))

    def test_clock_read_back_failing_prints_nothing_more(self):
        self.module.add_fault("exception", function=3, register=207)
        res = self.run_tool("IPSETTIME", self.address)
        self.assertOutput(res, "Setting Module Time...\n\nFailed to set module time\n\n")

    def test_refused_address(self):
        res = self.run_tool("IPSETTIME", "1.2.3")
        self.assertOutput(res, "Invalid IP Address\n")
        self.assertNoRequest()


if __name__ == "__main__":
    unittest.main()
