"""The display going away under a running program: snow_house is drawing its snowfall
when its X server is killed. The program must end by itself, promptly, with a non-zero
status and exactly one line on standard error, instead of hanging or crashing."""

import time
import unittest

import harness

# Long enough for the program to notice and end even in a sanitizer build, short enough
# that a hang fails the test well within CTest's timeout.
END_TIMEOUT = 20.0
SNOWFALL_SECONDS = 1.0  # let the program run its passes before the server goes


class DisplayLossTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def test_program_ends_with_one_line_and_a_failure_status(self):
        program = self.display.run_program(harness.program_path("snow_house"))
        self.display.wait_window("NINSOARE", program=program)
        time.sleep(SNOWFALL_SECONDS)
        self.display.kill_server()
        status = program.wait(END_TIMEOUT)
        stderr = program.stderr()
        described = f"status {status}\n{program.describe_output()}"
        self.assertGreater(status, 0, f"the program must fail, not crash or succeed: {described}")
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, f"one line on standard error expected: {described}")
        self.assertIn("display", lines[0], described)
        self.assertEqual(program.stdout(), "", described)


if __name__ == "__main__":
    unittest.main(verbosity=2)
