"""Screenshots from the window's own framebuffer, and the pictures in docs/: each snow
program runs under Xvfb with PIXARO_SCREENSHOT, driven through its scenes by the same
steps as scripts/show_under_xvfb.py, and the Print key saves a PNG at each picture.
While the picture stands still (snow_scenes waiting between its scenes) the PNG must
equal what xwd sees in the window, pixel for pixel; during snowfall, flakes move between
the two captures, so only most pixels must agree. Closing the graph saves one more PNG.
With PIXARO_UPDATE_DOCS=1 the programs run as the README pictures need (snow_house for a
minute, snow_scenes at 60 passes per second) and the snowfall pictures are copied into
docs/ (the snow differs on every run, so an ordinary run leaves the work tree alone and
takes seconds)."""

import os
import shutil
import sys
import tempfile
import time
import unittest

import harness
from test_harness import decode_png

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from show_under_xvfb import DOCS_SCENARIOS, SCENARIOS, SET_UP_TIME, TITLE  # noqa: E402

DOCS = os.path.join(HERE, "..", "..", "docs")
SIZES = {"snow_scenes": (640, 480), "snow_house": (320, 200)}
# Flakes move between xwd's capture and the Print key's, so a snowfall picture may
# differ from the window's in this share of its pixels.
MOVED_SHARE = 0.1
SAVE_PATIENCE = 5.0  # seconds for a PNG to appear after Print


class ScreenshotTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        self.folder = tempfile.mkdtemp(prefix="pixaro-screenshots-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def saved(self):
        return sorted(name for name in os.listdir(self.folder) if name.endswith(".png"))

    def wait_for_png(self, count):
        deadline = time.monotonic() + SAVE_PATIENCE
        while len(self.saved()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(count, len(self.saved()), "a PNG per screenshot")
        return os.path.join(self.folder, self.saved()[count - 1])

    def png_and_window(self, png_path, window_picture):
        with open(png_path, "rb") as file:
            width, height, rgb = decode_png(file.read())
        self.assertEqual((width, height), (window_picture.width, window_picture.height))
        return harness.Image(width, height, rgb)

    def differing_pixels(self, saved, shown):
        return sum(1 for y in range(saved.height) for x in range(saved.width)
                   if saved.pixel(x, y) != shown.pixel(x, y))

    def take_screenshot(self, window, count):
        """xwd's picture of the window, then the PNG the Print key saves."""
        shown = self.display.screenshot(window)
        self.display.run_tool(["xdotool", "key", "Print"])
        return shown, self.wait_for_png(count)

    def check_program(self, name):
        updating_docs = os.environ.get("PIXARO_UPDATE_DOCS") == "1"
        arguments, steps = DOCS_SCENARIOS[name] if updating_docs else ([], SCENARIOS[name])
        program = self.display.run_program(harness.program_path(name), args=arguments,
                                           env={"PIXARO_SCREENSHOT": self.folder})
        window = self.display.wait_window(TITLE, program=program)
        time.sleep(SET_UP_TIME)
        pictures = 0
        for step, (key, seconds, png_name) in enumerate(steps):
            if key is not None:
                self.display.press(key, window)
            time.sleep(seconds)
            if step == len(steps) - 1:
                break  # the program has ended
            pictures += 1
            shown, png = self.take_screenshot(window, pictures)
            saved = self.png_and_window(png, shown)
            self.assertEqual(SIZES[name], (saved.width, saved.height))
            if png_name is None:  # the picture stands still
                self.assertEqual(0, self.differing_pixels(saved, shown), png)
                continue
            self.assertLessEqual(self.differing_pixels(saved, shown),
                                 MOVED_SHARE * saved.width * saved.height, png)
            self.assertGreater(len(saved.colours()), 2, f"{png} shows the scene")
            if updating_docs:
                shutil.copyfile(png, os.path.join(DOCS, png_name))
        self.assertEqual(0, program.wait(), program.describe_output())
        self.wait_for_png(pictures + 1)  # saved as the graph closed

    def test_snow_scenes(self):
        self.check_program("snow_scenes")

    def test_snow_house(self):
        self.check_program("snow_house")


if __name__ == "__main__":
    unittest.main(verbosity=2)
