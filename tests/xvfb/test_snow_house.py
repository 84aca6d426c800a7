"""Real-window test of snow_house, started as a user would start it: the house and the
tree show within a second, snow gathers on the roof and on the ground, one key press or a
close request ends it with status 0 within a second, and with no display it says so in
one line and exits with status 1."""

import time
import unittest

import harness

WIDTH, HEIGHT = 320, 200
BLACK = (0, 0, 0)
HOUSE = (252, 124, 156)  # default palette entry 63
TREE = (252, 216, 180)  # default palette entry 90
SCENE_POINTS = [
    ("roof apex", (50, 100), HOUSE),
    ("left wall", (10, 170), HOUSE),
    ("right wall", (90, 170), HOUSE),
    ("chimney top", (67, 90), HOUSE),
    ("trunk", (205, 150), TREE),
    ("crown apex", (205, 100), TREE),
    ("inside the house", (50, 150), BLACK),
]
# Seconds, in a release build, from start until the house and tree are on the screen, and
# from the key press or close request until the program ended.
SHOW_LIMIT = 1.0 * harness.SLOWDOWN
END_LIMIT = 1.0 * harness.SLOWDOWN
SNOW_TIMEOUT = 15.0
STILL_GAP = 0.3  # seconds between two shots: every falling flake moves in that time


def scene_differences(image):
    """The scene points whose colour is not the expected one: (what, expected, actual)."""
    return [(what, colour, image.pixel(*at)) for what, at, colour in SCENE_POINTS
            if image.pixel(*at) != colour]


def above_roof(x, y):
    """Over the house's roof slopes, which meet at (50, 100) and fall one row a column."""
    return x <= 100 and y < 100 + abs(x - 50)


def settled_snow(first, second):
    """Snow that lies still between two shots, as (pixels above the roof, pixels on row
    199): a flake grey in the same place in both. Falling flakes move at least half a
    pixel a pass, so between shots STILL_GAP apart they have all moved on."""
    roof = ground = 0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            colour = first.pixel(x, y)
            grey = colour[0] == colour[1] == colour[2] and colour != BLACK
            if not grey or second.pixel(x, y) != colour:
                continue
            roof += above_roof(x, y)
            ground += y == HEIGHT - 1
    return roof, ground


class SnowHouseTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        self.path = harness.program_path("snow_house")

    def start(self):
        """Starts the program and waits until its window shows the scene; returns the
        program, its window and the first picture of the scene."""
        started = time.monotonic()
        program = self.display.run_program(self.path)
        window = self.display.wait_window("NINSOARE", program=program)
        while True:
            image = self.display.screenshot(window)
            took = time.monotonic() - started
            if (image.width, image.height) == (WIDTH, HEIGHT) and not scene_differences(image):
                break
            if took > SHOW_LIMIT:
                image.save_png(harness.output_path("snow_house_late.png"))
                self.fail(f"no house and tree {took:.2f} s after start: {image.width}x"
                          f"{image.height}, {scene_differences(image)}\n{program.describe_output()}")
        self.assertLessEqual(took, SHOW_LIMIT)
        return program, window, image

    def still_pair(self, window):
        first = self.display.screenshot(window)
        time.sleep(STILL_GAP)
        return first, self.display.screenshot(window)

    def assert_ends_quietly_with_0(self, program, since):
        status = program.wait()
        took = time.monotonic() - since
        self.assertEqual(0, status, program.describe_output())
        self.assertLessEqual(took, END_LIMIT, f"the program took {took:.2f} s to end")
        self.assertEqual(("", ""), (program.stdout(), program.stderr()), "console output")

    def test_snow_gathers_on_roof_and_ground_and_a_key_ends_it(self):
        program, window, _ = self.start()
        early = self.still_pair(window)
        early_roof, early_ground = settled_snow(*early)
        deadline = time.monotonic() + SNOW_TIMEOUT
        while True:
            later = self.still_pair(window)
            roof, ground = settled_snow(*later)
            if roof > early_roof and ground > early_ground:
                break
            if time.monotonic() > deadline:
                later[1].save_png(harness.output_path("snow_house_no_snow.png"))
                self.fail(f"after {SNOW_TIMEOUT} s snow above the roof {early_roof} -> {roof}, "
                          f"on row 199 {early_ground} -> {ground}")
            time.sleep(0.5)
        early[0].save_png(harness.output_path("snow_house_early.png"))
        later[1].save_png(harness.output_path("snow_house_later.png"))
        self.assertEqual([], scene_differences(later[1]), "the scene is still whole")
        self.assertTrue(program.running(), "the program ended before any key")

        self.display.press("space", window)
        self.assert_ends_quietly_with_0(program, time.monotonic())

    def test_close_request_ends_it(self):
        program, window, _ = self.start()
        self.display.request_close(window)
        self.assert_ends_quietly_with_0(program, time.monotonic())

    def test_without_a_display_it_says_so_in_one_line_and_exits_1(self):
        program = self.display.run_program(self.path, env={"DISPLAY": None})
        status = program.wait()
        described = f"status {status}\n{program.describe_output()}"
        self.assertEqual(1, status, described)
        lines = program.stderr().splitlines()
        self.assertEqual(1, len(lines), f"one line on standard error expected: {described}")
        self.assertIn("no display", lines[0], described)
        self.assertIn("DISPLAY", lines[0], "the message says what to do")
        self.assertEqual("", program.stdout(), described)


if __name__ == "__main__":
    unittest.main(verbosity=2)
