"""IPSCAN: one reply per row of the model table, in one listening window."""
import unittest

from discovery_setup import TOOL_ADDRESS, DiscoveryCase, SimModule, make_reply


class ModelTableTest(DiscoveryCase):

    def test_every_row_of_the_model_table(self):
        rows = [
            ("10.77.1.11", make_reply("VOREX DX71E", 1), "\tDX71E\t Modbus 1"),
            ("10.77.1.12", make_reply("gq_22ai", 7), "\tDX71E\t Modbus 7"),
            ("10.77.1.13", make_reply("Vorex Dx72e", 12), "\tDX72E\t Modbus 12"),
            ("10.77.1.14", make_reply("GQ_8AO6DO", 254), "\tDX72E\t Modbus 254"),
            # The longer name wins over the name it starts with.
            ("10.77.1.15", make_reply("vorex dx72r5", 5), "\tDX72R5\t Modbus 5"),
            ("10.77.1.16", make_reply("VOREX DX72R", 2), "\tDX72R\t Modbus 2"),
            ("10.77.1.17", make_reply("gq-tb", 0), "\tDX72R Rename Module\t Modbus 0"),
            ("10.77.1.18", make_reply("BrixoPanel", 255), "\tDX72 Unnamed R-Module\t Modbus 255"),
            # Bytes that are not printable vanish before the search.
            ("10.77.1.19", make_reply(b"VOR\x00EX\x07 DX\x7f72\xffR", 9), "\tDX72R\t Modbus 9"),
            # Two match texts: the earlier row of the table wins.
            ("10.77.1.20", make_reply("VOREX DX72E and GQ_22AI", 3), "\tDX71E\t Modbus 3"),
            # A printable address byte runs into the model text; the match still holds.
            ("10.77.1.21", make_reply("VOREX DX72R", 0x41), "\tDX72R\t Modbus 65"),
        ]
        self.add_module_addresses(*[source for source, _, _ in rows])
        responder = self.start_responder([SimModule(source, data) for source, data, _ in rows])

        result = self.run_tool("IPSCAN")

        expected = TOOL_ADDRESS + "\n" + "".join(
            "\t%s%s\n" % (source, text) for source, _, text in rows)
        self.assertEqual(result.stdout, expected)
        self.assertEqual(result.status, 0)
        # The window ends 5 seconds after the last reply.
        self.assertGreaterEqual(result.seconds, 5.0)
        self.assertLess(result.seconds, 9.0)

        requests = responder.requests()
        self.assertEqual(len(requests), 1)
        payload, sender, _ = requests[0]
        self.assertEqual(payload, bytes([0x64, 0, 0, 0, 0]))
        self.assertEqual(sender, (TOOL_ADDRESS, 1234))


if __name__ == "__main__":
    unittest.main()
