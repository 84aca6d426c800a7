"""Runs the window and keyboard probe (probe.cpp) on a harness display and reads the
key bytes it reports."""

import time

import harness

DRV_256_COLORS = 3
MODE_640X480 = 4
STOP_BYTE = ord("q")  # typed as a plain "q", it ends the probe


def start(display, title, driver=DRV_256_COLORS, mode=MODE_640X480):
    """Starts the probe and waits until its picture is drawn and its window shown; returns
    (program, window id, the "ready WxH" line). title is passed as is (bytes for a
    Windows-1252 one). The window is found by the probe's process id, whatever its title."""
    path = harness.program_path("probe")
    program = display.run_program(path, args=[str(driver), str(mode), title, str(STOP_BYTE)])
    lines = program.wait_output(lambda lines: bool(lines) and lines[0].startswith("ready"))
    return program, _wait_shown_window(display, program), lines[0]


def _wait_shown_window(display, program, timeout=harness.DEFAULT_TIMEOUT):
    search = ["xdotool", "search", "--onlyvisible", "--pid", str(program.process.pid)]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = display.run_tool(search).split()
        except harness.HarnessError:
            found = []  # xdotool exits 1 while nothing matches
        if found:
            return int(found[0])
        time.sleep(0.05)
    raise harness.HarnessError(f"the probe showed no window\n{program.describe_output()}")


def key_bytes(program):
    """The key bytes the probe has reported so far."""
    return [int(line) for line in program.stdout().splitlines() if line.isdigit()]


def wait_key_bytes(program, count, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until the probe has reported at least count key bytes and returns them all."""
    program.wait_output(lambda lines: sum(line.isdigit() for line in lines) >= count, timeout)
    return key_bytes(program)


def stop(display, program, window):
    """Types the stop byte and returns the bytes reported before it, once the probe has
    closed the graph and exited with status 0."""
    display.press(["q"], window)
    status = program.wait()
    lines = program.stdout().splitlines()
    if status != 0 or lines[-2:] != [str(STOP_BYTE), "closed"]:
        raise harness.HarnessError(
            f"the probe ended with status {status}, not after the stop byte\n"
            f"{program.describe_output()}"
        )
    return key_bytes(program)[:-1]
