"""Runs the window and keyboard probe (probe.cpp) on a harness display and reads the
key bytes it reports."""

import harness

DRV_256_COLORS = 3
MODE_640X480 = 4
STOP_BYTE = ord("q")  # typed as a plain "q", it ends the probe


def start(display, title, driver=DRV_256_COLORS, mode=MODE_640X480):
    """Starts the probe and waits until its window is up and its picture drawn; returns
    (program, window id, the "ready WxH" line)."""
    path = harness.program_path("probe")
    program = display.run_program(path, args=[str(driver), str(mode), title, str(STOP_BYTE)])
    window = display.wait_window(title, program=program)
    lines = program.wait_output(lambda lines: bool(lines) and lines[0].startswith("ready"))
    return program, window, lines[0]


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
