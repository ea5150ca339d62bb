"""Simulated module for the end-to-end tests: register map, Modbus/RTU on a
pseudo-terminal, Modbus/TCP, request log, fault injection, and rigs that
place it where the unchanged program finds it. See README.md."""
from .module import (Module, Fault, Request, BAUD_CODES, CODE_OF_BAUD,  # noqa: F401
                     default_registers)
from .modbus import crc16, rtu_request, tcp_request  # noqa: F401
from .rtu import RtuServer, line_settings  # noqa: F401
from .tcp import TcpServer, free_loopback_address, MODBUS_PORT  # noqa: F401
from .mountns import MountNamespace, wait_for  # noqa: F401
from .netns import NetnsRig, call_in_netns  # noqa: F401
from .rigs import SerialRig, TcpRig, com_device, com_name, run_tool, ToolResult  # noqa: F401
