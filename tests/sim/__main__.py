"""Command line: serve one simulated module so that the program can be tried
without hardware. See README.md."""
import argparse
import os
import signal
import sys
import threading

from .module import Module
from .rtu import RtuServer
from .tcp import TcpServer, MODBUS_PORT


def _register_setting(text):
    register, _, value = text.partition("=")
    try:
        return int(register, 0), int(value, 0)
    except ValueError:
        raise argparse.ArgumentTypeError("expected REGISTER=VALUE, got %r" % text)


def _parse(argv):
    parser = argparse.ArgumentParser(
        prog="python3 -m sim", description="Simulated I/O module (Modbus/RTU on a pty, Modbus/TCP).")
    parser.add_argument("--tcp", action="append", default=[], metavar="ADDR[:PORT]",
                        help="serve Modbus/TCP on this address (port 502 unless given)")
    parser.add_argument("--rtu", action="append", nargs="?", const="", default=[],
                        metavar="LINK", help="serve Modbus/RTU on a new pty; with LINK, "
                        "also make LINK a symbolic link to it")
    parser.add_argument("--namespace", action="store_true",
                        help="make the --rtu links inside a private mount namespace of their "
                        "own (root); programs reach them through nsenter")
    parser.add_argument("--discovery", action="append", default=[], metavar="ADDR",
                        help="answer discovery requests on UDP port 1234 at ADDR")
    parser.add_argument("--set", action="append", default=[], type=_register_setting,
                        metavar="REG=VALUE", help="set a register before serving")
    parser.add_argument("--reboot-seconds", type=float, default=3.0,
                        help="how long the module is silent after a reboot (default 3)")
    parser.add_argument("--quiet", action="store_true", help="do not print the requests")
    args = parser.parse_args(argv)
    if not (args.tcp or args.rtu or args.discovery):
        parser.error("nothing to serve: give --tcp, --rtu or --discovery")
    return args


def _printing_module(module, quiet):
    """Makes the module print each request as it is logged."""
    if quiet:
        return
    record = module.record

    def record_and_print(request):
        record(request)
        if request.function == 3:
            what = "read  reg %d count %d" % (request.register, request.count)
        elif request.function == 6:
            what = "write reg %d value %d" % (request.register, request.value)
        else:
            what = "bytes %s" % request.raw.hex()
        note = "" if request.dropped is None else "  (no reply: %s)" % request.dropped
        if request.speed:
            note = "  at %d%s" % (request.speed, note)
        print("%s unit %s %s%s" % (request.link, request.unit, what, note), flush=True)
    module.record = record_and_print


def main(argv=None):
    args = _parse(sys.argv[1:] if argv is None else argv)
    module = Module(dict(args.set), reboot_seconds=args.reboot_seconds, name="cli")
    _printing_module(module, args.quiet)
    servers, links = [], []
    namespace = None
    try:
        if args.namespace:
            from .mountns import MountNamespace
            try:
                namespace = MountNamespace()
            except RuntimeError as error:
                raise SystemExit(str(error))
            print("Mount namespace: run programs with  nsenter -t %d -m PROGRAM ..."
                  % namespace.pid, flush=True)
        for endpoint in args.tcp:
            address, _, port = endpoint.partition(":")
            server = TcpServer(module, address, int(port) if port else MODBUS_PORT).start()
            servers.append(server)
            print("Modbus/TCP on %s:%d" % (server.address, server.port), flush=True)
        for link in args.rtu:
            if namespace:
                master, slave = namespace.open_pty()
                server = RtuServer(module, master, slave).start()
            else:
                server = RtuServer(module).start()
            servers.append(server)
            if namespace and link:
                namespace.symlink(server.path, link)
            elif link:
                if os.path.lexists(link):
                    raise SystemExit("%s exists already; not replacing it" % link)
                os.symlink(server.path, link)
                links.append(link)
            shown = "%s -> %s" % (link, server.path) if link else server.path
            print("Modbus/RTU on %s at %d baud" % (shown, module.baud_rate), flush=True)
        for address in args.discovery:
            try:
                from .discovery import DiscoveryResponder
            except ImportError:
                raise SystemExit("discovery responder not available")
            servers.append(DiscoveryResponder(module, address).start())
            print("Discovery on %s:1234" % address, flush=True)
        stop = threading.Event()
        signal.signal(signal.SIGTERM, lambda *_: stop.set())
        try:
            while not stop.wait(0.5):
                pass
        except KeyboardInterrupt:
            pass
    finally:
        for server in servers:
            server.stop()
        for link in links:
            os.unlink(link)
        if namespace:
            namespace.close()
        module.close()


if __name__ == "__main__":
    main()
