"""The display failing under a program: its X server killed while the program draws,
killed at random moments of its start-up, and its window destroyed by another client.
Each time the program must end by itself, promptly, with status 1 and exactly one line
on standard error naming what happened, instead of hanging, dying of a signal or
printing the X library's own messages."""

import random
import time
import unittest

import harness

# Long enough for the program to notice and end even in a sanitizer build, short enough
# that a hang fails the test well within CTest's timeout.
END_TIMEOUT = 20.0
# What a user may wait for the program to end once the display failed.
PROMPT_END = 1.0 * harness.SLOWDOWN
SNOWFALL_SECONDS = 1.0  # let the program run its passes before the server goes
START_UP_KILLS = 30
# The kills fall at random within this long after the program first connected: its
# whole start-up, up to and past its window showing.
START_UP_SECONDS = 0.4 * harness.SLOWDOWN


def lost_line(display):
    return f"the connection to the display {display.name} was lost; the program ends"


class DisplayLossTest(unittest.TestCase):
    def start(self, server_args=()):
        display = harness.start_display(server_args=server_args)
        self.addCleanup(display.stop)
        return display

    def assert_ended_with_one_line(self, program, line, timeout=END_TIMEOUT, context=""):
        status = program.wait(timeout)
        described = f"{context}status {status}\n{program.describe_output()}"
        self.assertEqual(status, 1, f"the program must fail, not crash or succeed: {described}")
        self.assertEqual(program.stderr(), line + "\n", described)
        self.assertEqual(program.stdout(), "", described)

    def test_server_killed_while_drawing(self):
        display = self.start()
        program = display.run_program(harness.program_path("snow_house"))
        display.wait_window("NINSOARE", program=program)
        time.sleep(SNOWFALL_SECONDS)
        display.kill_server()
        self.assert_ended_with_one_line(program, lost_line(display))

    def test_server_killed_at_random_moments_of_start_up(self):
        path = harness.program_path("snow_house")
        randomness = random.Random(14)
        for attempt in range(START_UP_KILLS):
            display = self.start(server_args=["-audit", "4"])  # logs each client's pid
            program = display.run_program(path)
            display.wait_client(program)
            delay = randomness.uniform(0, START_UP_SECONDS)
            time.sleep(delay)
            display.kill_server()
            self.assert_ended_with_one_line(
                program, lost_line(display),
                context=f"attempt {attempt}, killed {delay * 1000:.0f} ms after connecting: ",
            )
            display.stop()

    def test_window_destroyed_by_another_client(self):
        display = self.start()
        program = display.run_program(harness.program_path("snow_house"))
        window = display.wait_window("NINSOARE", program=program)
        display.run_tool(["xdotool", "windowclose", str(window)])
        self.assert_ended_with_one_line(
            program,
            f"the window on the display {display.name} was destroyed by another program; "
            "the program ends",
            timeout=PROMPT_END,
        )

    def test_a_request_naming_a_window_the_program_destroyed_is_no_loss(self):
        display = self.start()
        program = display.run_program(harness.program_path("late_request_probe"),
                                      args=["pixaro late request"])
        status = program.wait()
        self.assertEqual(0, status, program.describe_output())
        self.assertEqual("went on\n", program.stdout())
        self.assertEqual("", program.stderr())


if __name__ == "__main__":
    unittest.main(verbosity=2)
