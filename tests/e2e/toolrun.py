"""Runs the real tool binary the way a technician does, one command per run."""
import os
import subprocess

TOOL = os.environ.get("KV_TOOL") or os.path.join(
    os.path.dirname(__file__), "..", "..", "build", "KVR_DX72R_NLW88_Tools")
GOLDEN_DIR = os.path.join(os.path.dirname(__file__), "golden")


class Result:
    def __init__(self, stdout, stderr, status, seconds):
        self.stdout = stdout
        self.stderr = stderr
        self.status = status
        self.seconds = seconds


def run_tool(*args, nowarn=True, timeout=300, env=None, argv0=None):
    """Runs the tool with the given words (plus NOWARN unless told otherwise),
    without a terminal on standard input; returns its output and status."""
    import time
    words = list(args) + (["NOWARN"] if nowarn else [])
    run_env = dict(os.environ)
    run_env.setdefault("TZ", "UTC")
    run_env["LC_ALL"] = "C"
    if env:
        run_env.update(env)
    started = time.monotonic()
    proc = subprocess.run(
        [argv0 or TOOL] + words, executable=TOOL, stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, env=run_env)
    return Result(proc.stdout.decode("latin-1"), proc.stderr.decode("utf-8", "replace"),
                  proc.returncode, time.monotonic() - started)


def golden(name):
    """The expected standard output kept in tests/e2e/golden/NAME."""
    with open(os.path.join(GOLDEN_DIR, name), "rb") as f:
        return f.read().decode("latin-1")
