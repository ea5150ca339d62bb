"""IPSCAN: replies of unusual length or content, and two modules."""
import unittest

from discovery_setup import TOOL_ADDRESS, DiscoveryCase, SimModule, make_reply


class ReplyContentTest(DiscoveryCase):

    def test_unusual_replies_and_two_modules(self):
        long_unknown = make_reply("SOMETHING ELSE", 4, length=200)
        # Only the first 255 bytes are read: a model text beyond them is not seen.
        late_model = b"\x00" * 255 + b"VOREX DX72R"
        early_model = make_reply("GQ-TB", 17, length=400)
        # Terminal controls in a reply never reach the terminal: the line
        # shows only the sender and a fixed label.
        escapes = b"\x1b]0;title\x07\x1b[31m"
        controlled_model = make_reply(escapes + b"VOREX DX72R\x1b[0m\r\n", 5)
        controlled_unknown = escapes + b"owned\x1b[2J\x7f"
        rows = [
            # 14 bytes or fewer: the label ends with "Modbus" and a blank.
            ("10.77.1.11", b"VOREX DX72R\x00\x00\x00", "\tDX72R\t Modbus "),
            ("10.77.1.12", b"BRIXOPANEL", "\tDX72 Unnamed R-Module\t Modbus "),
            # 15 bytes: the byte at offset 14 is the address.
            ("10.77.1.13", b"VOREX DX72E\x00\x00\x00\x2a", "\tDX72E\t Modbus 42"),
            ("10.77.1.14", long_unknown, "\tUnknown Module"),
            # Another computer asking the same question counts as a device.
            ("10.77.1.15", bytes([0x64, 0, 0, 0, 0]), "\tUnknown Module"),
            ("10.77.1.16", late_model, "\tUnknown Module"),
            ("10.77.1.17", early_model, "\tDX72R Rename Module\t Modbus 17"),
            # Two modules of the same kind, each with its own line.
            ("10.77.1.18", make_reply("VOREX DX72R", 2), "\tDX72R\t Modbus 2"),
            ("10.77.1.19", make_reply("VOREX DX72R", 3), "\tDX72R\t Modbus 3"),
            ("10.77.1.20", controlled_model, "\tDX72R\t Modbus 5"),
            ("10.77.1.21", controlled_unknown, "\tUnknown Module"),
        ]
        self.add_module_addresses(*[source for source, _, _ in rows])
        self.start_responder([SimModule(source, data) for source, data, _ in rows])

        result = self.run_tool("IPSCAN")

        expected = TOOL_ADDRESS + "\n" + "".join(
            "\t%s%s\n" % (source, text) for source, _, text in rows)
        self.assertEqual(result.stdout, expected)
        self.assertEqual(result.status, 0)


if __name__ == "__main__":
    unittest.main()
