"""Starting under xvfb-run, whose Xvfb resets when its last client leaves: a few
back-to-back starts of each program must all open their window (xvfb_run_starts.py
runs as many as asked; a hundred of each is the bar for a release)."""

import unittest

import harness
import xvfb_run_starts

STARTS = 8  # of each program: a fault that hits one start in ten shows four times in five


class XvfbRunStartsTest(unittest.TestCase):
    def test_every_start_opens_the_window(self):
        for name in ("snow_house", "snow_scenes"):
            with self.subTest(program=name):
                failures = xvfb_run_starts.start_many(STARTS, harness.program_path(name))
                self.assertEqual(failures, [], f"{name}: failed starts of {STARTS}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
