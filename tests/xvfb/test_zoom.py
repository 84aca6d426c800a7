"""Integer zoom on a real X server: snow_house's 320x200 client shown enlarged by
PIXARO_ZOOM with nearest-neighbour pixels, matching the framebuffer that PIXARO_SCREENSHOT
saves, while keys still reach the program; no zoom (or a bad value) leaves it 320x200."""

import os
import tempfile
import time
import unittest

import harness
from test_harness import decode_png

TITLE = "NINSOARE"
CLIENT = (320, 200)
SNOWFALL_SECONDS = 1.5
# The screenshot is taken after xwd's picture, so flakes that moved in between may
# differ: each of the 1000 flakes changes at most two pixels per pass.
ALLOWED_MOVED_PIXELS = 2 * 1000


class ZoomTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        self.folder = tempfile.mkdtemp(prefix="pixaro-zoom-")

    def start(self, zoom):
        env = {"PIXARO_ZOOM": zoom, "PIXARO_SCREENSHOT": self.folder}
        program = self.display.run_program(harness.program_path("snow_house"), env=env)
        return program, self.display.wait_window(TITLE, program=program)

    def saved_pngs(self):
        return sorted(name for name in os.listdir(self.folder) if name.endswith(".png"))

    def test_window_size_follows_the_zoom(self):
        cases = [("1", (320, 200), ""), ("2", (640, 400), ""), (None, (320, 200), ""),
                 ("abc", (320, 200), "PIXARO_ZOOM=abc"), ("9", (320, 200), "PIXARO_ZOOM=9"),
                 ("8", (1280, 800), "")]  # the largest factor fits the 1280x1024 screen
        for zoom, size, warning in cases:
            with self.subTest(zoom=zoom):
                program, window = self.start(zoom)
                geometry = self.display.window_geometry(window)
                self.display.press("space", window)
                status = program.wait()
                self.assertEqual(size, (geometry.width, geometry.height), program.describe_output())
                self.assertEqual(0, status, program.describe_output())
                if warning:
                    self.assertIn(warning, program.stderr())
                else:
                    self.assertEqual("", program.stderr())

    def test_zoomed_pixels_are_the_framebuffer_and_keys_still_work(self):
        program, window = self.start("3")
        geometry = self.display.window_geometry(window)
        self.assertEqual((960, 600), (geometry.width, geometry.height))
        time.sleep(SNOWFALL_SECONDS)
        shown = self.display.screenshot(window)
        shown.save_png(harness.output_path("zoom_3.png"))
        self.display.press("Print", window)  # a screenshot, and no key byte: it runs on
        time.sleep(0.5)
        self.assertTrue(program.running(), program.describe_output())
        self.assertEqual(1, len(self.saved_pngs()), self.saved_pngs())
        self.display.press("space", window)
        self.assertEqual(0, program.wait(), program.describe_output())
        self.assertEqual(2, len(self.saved_pngs()), "one more as the graph closed")

        with open(os.path.join(self.folder, self.saved_pngs()[0]), "rb") as file:
            width, height, rgb = decode_png(file.read())
        self.assertEqual(CLIENT, (width, height))
        page = harness.Image(width, height, rgb)
        uneven_blocks, moved = [], 0
        for y in range(height):
            for x in range(width):
                block = {shown.pixel(3 * x + dx, 3 * y + dy) for dx in range(3) for dy in range(3)}
                if len(block) != 1:
                    uneven_blocks.append((x, y, block))
                if shown.pixel(3 * x, 3 * y) != page.pixel(x, y):
                    moved += 1
        self.assertEqual([], uneven_blocks[:5], "each page pixel is a 3x3 square")
        self.assertLessEqual(moved, ALLOWED_MOVED_PIXELS, "screen pixel (3x, 3y) is page pixel (x, y)")
        self.assertGreater(len(page.colours()), 2, "the picture has the scene in it")


if __name__ == "__main__":
    unittest.main(verbosity=2)
