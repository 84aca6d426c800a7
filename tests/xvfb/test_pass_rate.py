"""Real-window test of the programs' command line: `--passes-per-second N` caps the pass
rate, and at the end the program reports the passes it ran and the rate it reached; a
capped run can never exceed its cap, since pass k does not end before k / N seconds. A bad
command line gets one usage line on standard error and status 2, before any window.
(How close a capped run comes to its cap is measured, not asserted: see the README.)"""

import re
import time
import unittest

import harness

TITLE = "NINSOARE"
KEY = "space"
WATCH_TIME = 1.5  # seconds of capped snowfall in each scene
SCENES_REPORT = re.compile(r"snow_scenes: scene 1: (\d+) passes at ([\d.]+) per second; "
                           r"scene 2: (\d+) passes at ([\d.]+) per second\n")
HOUSE_REPORT = re.compile(r"snow_house: (\d+) passes at ([\d.]+) per second\n")
PRINTED_PRECISION = 0.05  # the rates are printed with one decimal


class PassRateTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def test_bad_command_lines_get_the_usage_line_and_status_2(self):
        bad_lines = [["--passes-per-second"], ["--passes-per-second", "0"],
                     ["--passes-per-second", "fast"], ["--speed", "60"], ["extra"]]
        for name in ("snow_scenes", "snow_house"):
            for arguments in bad_lines:
                with self.subTest(program=name, arguments=arguments):
                    program = self.display.run_program(harness.program_path(name),
                                                       args=arguments)
                    self.assertEqual(2, program.wait(), program.describe_output())
                    self.assertRegex(program.stderr(),
                                     rf"^usage: {name} \[--passes-per-second N\][^\n]*\n$")
                    self.assertEqual("", program.stdout())

    def test_snow_scenes_keeps_both_scenes_to_the_cap_and_reports_the_rates(self):
        cap = 60
        program = self.display.run_program(harness.program_path("snow_scenes"),
                                           args=["--passes-per-second", str(cap)])
        window = self.display.wait_window(TITLE, program=program)
        for pause in (WATCH_TIME, 0.5, WATCH_TIME, 0):  # start 1, end 1, start 2, end
            self.display.press(KEY, window)
            time.sleep(pause * harness.SLOWDOWN)
        self.assertEqual(0, program.wait(), program.describe_output())
        report = SCENES_REPORT.fullmatch(program.stdout())
        self.assertIsNotNone(report, program.describe_output())
        for passes, rate in (report.group(1, 2), report.group(3, 4)):
            self.assertGreaterEqual(int(passes), 1)
            self.assertLessEqual(float(rate), cap + PRINTED_PRECISION)

    def test_snow_house_keeps_to_a_cap_below_its_own_pace_and_reports_it(self):
        cap = 10  # the pause after each pass alone allows 40
        program = self.display.run_program(harness.program_path("snow_house"),
                                           args=["--passes-per-second", str(cap)])
        window = self.display.wait_window(TITLE, program=program)
        time.sleep(WATCH_TIME * harness.SLOWDOWN)
        self.display.press(KEY, window)
        self.assertEqual(0, program.wait(), program.describe_output())
        report = HOUSE_REPORT.fullmatch(program.stdout())
        self.assertIsNotNone(report, program.describe_output())
        self.assertGreaterEqual(int(report.group(1)), 1)
        self.assertLessEqual(float(report.group(2)), cap + PRINTED_PRECISION)


if __name__ == "__main__":
    unittest.main(verbosity=2)
