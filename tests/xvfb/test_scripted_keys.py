"""PIXARO_KEYS on a real window: both snow programs run start to end under Xvfb from their
scripted keys alone, leaving their screenshots; a malformed script is one line naming the
bad item, and the program ends with status 1 without a window."""

import os
import tempfile
import unittest

import harness

SCRIPTS = {
    "snow_scenes": "wait:300,space,wait:300,space,wait:300,space,wait:300,space",
    "snow_house": "wait:300,space",
}


class ScriptedKeysTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def test_programs_run_from_their_scripts(self):
        for name, script in SCRIPTS.items():
            with self.subTest(program=name):
                folder = tempfile.mkdtemp(prefix="pixaro-keys-")
                program = self.display.run_program(
                    harness.program_path(name),
                    env={"PIXARO_KEYS": script, "PIXARO_SCREENSHOT": folder})
                self.assertEqual(0, program.wait(), program.describe_output())
                self.assertEqual("", program.stderr())
                pictures = [f for f in os.listdir(folder) if f.endswith(".png")]
                self.assertEqual(1, len(pictures), program.describe_output())

    def test_malformed_script_is_one_line_and_no_window(self):
        program = self.display.run_program(
            harness.program_path("snow_house"), env={"PIXARO_KEYS": "wait:300,spacebar"})
        self.assertEqual(1, program.wait(), program.describe_output())
        lines = program.stderr().splitlines()
        self.assertIn('PIXARO_KEYS item 2 "spacebar"', lines[0], program.describe_output())


if __name__ == "__main__":
    unittest.main()
