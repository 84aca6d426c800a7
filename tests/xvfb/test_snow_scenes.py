"""Real-window test of snow_scenes: under Xvfb the real program, driven by four key
presses as a user would, shows "Zapada 1" with the house and falling snow, then "Zapada 2"
with the thick house, ground and circle, and ends with status 0 after the fourth key.
Without a display it ends at once with the same message and status as snow_house."""

import os
import time
import unittest

import harness

WIDTH, HEIGHT = 640, 480
WHITE, GREEN, BLUE = (252, 252, 252), (0, 168, 0), (0, 0, 168)  # palette entries 15, 2, 1
CAPTION_BOX = (230, 340, 339, 369)  # inclusive; the caption starts at (230, 340)
STAGE_TIMEOUT = 20.0  # seconds; sanitizer builds run slowly
KEY = "space"

# Scene 1: one-pixel walls that no flake can erase (a flake on a wall pixel has the wall
# below it), and the rows just above the left roof slope, y = 479 - x.
SCENE_1_WALLS = [(200, y) for y in range(281, 478, 7)] + [(400, y) for y in range(281, 478, 7)]
ABOVE_LEFT_SLOPE = [(x, 478 - x) for x in range(181, 300)]
# Scene 2: cross-sections of the thick outlines, all three pixels of each.
SCENE_2_OUTLINES = (
    [(x, 380) for x in (199, 200, 201, 399, 400, 401)]  # walls
    + [(50, 478), (50, 479), (600, 478), (600, 479)]  # ground line, clipped at the bottom
    + [(520, y) for y in (358, 359, 360)]  # top of the circle
    + [(x, 449) for x in (429, 430, 431)]  # left of the circle
)
ABOVE_GROUND = [(x, 477) for x in list(range(0, 196)) + list(range(205, 395))]


def in_box(x, y, box):
    left, top, right, bottom = box
    return left <= x <= right and top <= y <= bottom


def count(image, points, colour):
    return sum(1 for x, y in points if image.pixel(x, y) == colour)


def positions(image, colour):
    """Every (x, y) of the image in the colour."""
    found = set()
    for at in range(0, len(image.rgb), 3):
        if tuple(image.rgb[at : at + 3]) == colour:
            found.add(((at // 3) % image.width, (at // 3) // image.width))
    return found


class SnowScenesTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        self.path = harness.program_path("snow_scenes")

    def wait_for_picture(self, window, name, condition):
        """Takes screenshots until condition(image) holds and returns that image, saved
        as name; fails with the last one saved when the stage does not come."""
        deadline = time.monotonic() + STAGE_TIMEOUT
        while True:
            image = self.display.screenshot(window)
            if condition(image):
                image.save_png(harness.output_path(name))
                return image
            if time.monotonic() > deadline:
                path = image.save_png(harness.output_path("failed_" + name))
                self.fail(f"{name}: the window never showed the expected picture; last: {path}")
            time.sleep(0.05)

    def scene_1_house_shown(self, image, roof=True):
        """The walls, and both roof slopes on three rows. Once snow falls, a flake placed
        on the roof line before the house was drawn may have blanked a roof pixel as it
        fell through, so only the walls are checked then."""
        return count(image, SCENE_1_WALLS, GREEN) == len(SCENE_1_WALLS) and (not roof or all(
            GREEN in [image.pixel(x, row) for x in columns]
            for row in (200, 239, 260) for columns in (range(180, 300), range(301, 421))))

    def scene_2_shown(self, image, holes=0):
        """The caption alone in green, and the outlines in blue but for `holes` pixels: a
        flake placed where the picture was drawn later blanks that pixel when it moves."""
        green = positions(image, GREEN)
        return (
            len(green) > 50
            and all(in_box(x, y, CAPTION_BOX) for x, y in green)
            and count(image, SCENE_2_OUTLINES, BLUE) >= len(SCENE_2_OUTLINES) - holes
        )

    def test_four_keys_carry_both_scenes_to_the_end(self):
        program = self.display.run_program(self.path)
        window = self.display.wait_window("NINSOARE", program=program)
        geometry = self.display.window_geometry(window)
        self.assertEqual((WIDTH, HEIGHT), (geometry.width, geometry.height), "client size")

        waiting = self.wait_for_picture(window, "snow_scenes_1_waiting.png",
                                        self.scene_1_house_shown)
        caption = [(x, y) for x, y in positions(waiting, WHITE) if in_box(x, y, CAPTION_BOX)]
        self.assertGreater(len(caption), 100, "the white caption 'Zapada 1'")
        self.assertGreater(len(positions(waiting, WHITE)), 2000, "2500 white flakes")
        time.sleep(0.3)
        self.assertEqual(waiting.rgb, self.display.screenshot(window).rgb,
                         "nothing moves before the first key")

        self.display.press(KEY, window)
        self.wait_for_picture(
            window, "snow_scenes_1_falling.png",
            lambda image: count(image, ABOVE_LEFT_SLOPE, WHITE) > len(ABOVE_LEFT_SLOPE) // 2
            and self.scene_1_house_shown(image, roof=False))

        self.display.press(KEY, window)
        scene_2 = self.wait_for_picture(window, "snow_scenes_2_waiting.png", self.scene_2_shown)
        time.sleep(0.3)
        self.assertEqual(scene_2.rgb, self.display.screenshot(window).rgb,
                         "nothing moves before the third key")

        self.display.press(KEY, window)
        self.wait_for_picture(
            window, "snow_scenes_2_falling.png",
            lambda image: count(image, ABOVE_GROUND, WHITE) > 20
            and self.scene_2_shown(image, holes=3))
        self.assertTrue(program.running(), "the program ended before the fourth key")

        self.display.press(KEY, window)
        self.assertEqual(0, program.wait(), program.describe_output())
        self.assertEqual("", program.stderr(), "the program writes nothing to the console")

    def test_without_a_display_it_fails_as_snow_house_does(self):
        no_display = {"DISPLAY": None}
        program = self.display.run_program(self.path, env=no_display)
        self.assertEqual(1, program.wait(), program.describe_output())
        message = program.stderr()
        self.assertIn("cannot open a window", message)
        if os.environ.get("PIXARO_SNOW_HOUSE"):
            house = self.display.run_program(harness.program_path("snow_house"), env=no_display)
            self.assertEqual(1, house.wait(), house.describe_output())
            self.assertEqual(house.stderr(), message, "the same message as snow_house")


if __name__ == "__main__":
    unittest.main(verbosity=2)
