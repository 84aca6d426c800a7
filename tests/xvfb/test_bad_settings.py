"""Settings that name no display: each program ends at once with status 1 and our one
line on standard error, whatever the system libraries would have said (libwayland
complains on standard error about a WAYLAND_DISPLAY it cannot reach)."""

import tempfile
import unittest

import harness

PROGRAMS = ("snow_house", "snow_scenes")
NO_DISPLAY = ("cannot open a window: no display could be reached (set DISPLAY to a running X "
              "server or WAYLAND_DISPLAY to a Wayland one, or run the program under xvfb-run)\n")


class BadSettingsTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        runtime = tempfile.TemporaryDirectory()
        self.addCleanup(runtime.cleanup)
        self.runtime_dir = runtime.name

    def test_each_bad_setting_gives_our_one_line(self):
        cases = [
            ("unknown PIXARO_VIDEO", {"PIXARO_VIDEO": "bogus"},
             "cannot open a window: PIXARO_VIDEO=bogus names no display; the valid values are "
             "sdl and headless\n"),
            ("WAYLAND_DISPLAY without a runtime folder",
             {"DISPLAY": None, "WAYLAND_DISPLAY": "bogus", "XDG_RUNTIME_DIR": None}, NO_DISPLAY),
            ("WAYLAND_DISPLAY naming no compositor",
             {"DISPLAY": None, "WAYLAND_DISPLAY": "bogus", "XDG_RUNTIME_DIR": self.runtime_dir},
             NO_DISPLAY),
        ]
        for name in PROGRAMS:
            for case, env, line in cases:
                with self.subTest(program=name, case=case):
                    program = self.display.run_program(harness.program_path(name), env=env)
                    status = program.wait()
                    self.assertEqual(status, 1, program.describe_output())
                    self.assertEqual(program.stderr(), line)
                    self.assertEqual(program.stdout(), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
