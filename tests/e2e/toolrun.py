"""Runs the real tool binary the way a technician does, one command per run
(under Wine when KV_WINE names the .exe: see sim/wine.py)."""
import os
import subprocess

from sim import rigs

TOOL = rigs.tool_path()
GOLDEN_DIR = os.path.join(os.path.dirname(__file__), "golden")


Result = rigs.ToolResult


def command(words):
    """The argv that runs the tool with words in this process's namespaces."""
    return rigs.tool_command(words)


def environment(base=None):
    """base (default: this process's environment) as a run of the tool needs it."""
    return rigs.tool_env(base)


def run_tool(*args, nowarn=True, timeout=300, env=None, argv0=None):
    """Runs the tool with the given words (plus NOWARN unless told otherwise),
    without a terminal on standard input; returns its output and status."""
    import time
    if not argv0:
        return rigs.run_tool(*args, nowarn=nowarn, timeout=timeout, env=env)
    words = list(args) + (["NOWARN"] if nowarn else [])
    run_env = dict(os.environ)
    run_env.setdefault("TZ", "UTC")
    run_env["LC_ALL"] = "C"
    if env:
        run_env.update(env)
    started = time.monotonic()
    proc = subprocess.run(
        [argv0] + words, executable=TOOL, stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, env=run_env)
    return Result(proc.stdout.decode("latin-1"), proc.stderr.decode("utf-8", "replace"),
                  proc.returncode, time.monotonic() - started)


def golden(name):
    """The expected standard output kept in tests/e2e/golden/NAME."""
    with open(os.path.join(GOLDEN_DIR, name), "rb") as f:
        return f.read().decode("latin-1")
