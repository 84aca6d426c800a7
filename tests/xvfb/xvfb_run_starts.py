"""Back-to-back starts under xvfb-run, as our own error message recommends: each start
runs one program under a fresh `xvfb-run -a` (an Xvfb that resets when its last client
leaves) and passes when the program is still running a moment later, with its window
shown and nothing on standard error.

    python3 xvfb_run_starts.py COUNT PROGRAM...   # COUNT starts of each program

Prints one line per program with the starts that failed, and exits 1 if any did. The
suite runs a few starts of each (test_xvfb_run_starts.py); a hundred is the bar for a
release.

Nothing but the program talks to the server until it has had time to open its window:
another client would keep the server from resetting and hide the fault."""

import os
import subprocess
import sys
import tempfile
import time

TITLE = "NINSOARE"
# How long the program gets to open its window before anything else connects; a start
# that fails ends well within it.
SETTLE_SECONDS = 0.6 * float(os.environ.get("PIXARO_TEST_SLOWDOWN") or "1")
WINDOW_TIMEOUT = 20.0
RUN_TIMEOUT = 120.0


def inside(program):
    """Runs under xvfb-run: starts the program, lets it settle, checks it; status 0 when
    the start succeeded, else 1 with the reason on standard output."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([program], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        try:
            time.sleep(SETTLE_SECONDS)
            if process.poll() is not None:
                return report(f"ended with status {process.returncode}", errors)
            if not window_shown():
                return report("no window shown", errors)
        finally:
            if process.poll() is None:
                process.terminate()
                process.wait()
        errors.seek(0)
        if errors.read():
            return report("wrote to standard error", errors)
    return 0


def window_shown():
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                               capture_output=True)
        if found.stdout.split():
            return True
        time.sleep(0.05)
    return False


def report(reason, errors):
    errors.seek(0)
    print(f"{reason}: {errors.read().decode(errors='replace').strip()}")
    return 1


def start_once(program):
    """One start under a fresh xvfb-run -a; None when it succeeded, else the reason."""
    try:
        result = subprocess.run(
            ["xvfb-run", "-a", sys.executable, os.path.abspath(__file__), "--inside", program],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=RUN_TIMEOUT,
        )
    except subprocess.TimeoutExpired:
        return f"xvfb-run did not end within {RUN_TIMEOUT} s"
    if result.returncode == 0:
        return None
    output = (result.stdout + result.stderr).decode(errors="replace").strip()
    return f"status {result.returncode}: {output}"


def start_many(count, program):
    """Starts the program count times; returns the failures as (start, reason)."""
    failures = []
    for start in range(count):
        reason = start_once(program)
        if reason is not None:
            failures.append((start, reason))
    return failures


def main(argv):
    if len(argv) == 3 and argv[1] == "--inside":
        return inside(argv[2])
    if len(argv) < 3 or not argv[1].isdigit():
        print(__doc__)
        return 2
    count = int(argv[1])
    failed = False
    for program in argv[2:]:
        failures = start_many(count, program)
        print(f"{os.path.basename(program)}: {count - len(failures)} of {count} starts succeeded")
        for start, reason in failures:
            print(f"  start {start}: {reason}")
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
