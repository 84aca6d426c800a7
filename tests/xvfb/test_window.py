"""Real-window test of the graph window: under Xvfb the probe opens a 640x480 window with
256 colours and the title asked for; the screenshot of its client area is exactly the
picture drawn on page 0; a close request leaves it open."""

import unittest

import harness
import probe_runner

WIDTH, HEIGHT = 640, 480
BLACK, RED, GREEN, BLUE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (48, 96, 240)
# The probe's picture (probe.cpp): corner pixels, a bar and a rectangle outline.
BAR = (20, 30, 119, 89)  # inclusive
OUTLINE = (200, 100, 299, 179)  # inclusive corners
CORNERS = [(0, 0), (WIDTH - 1, 0), (0, HEIGHT - 1), (WIDTH - 1, HEIGHT - 1)]


def expected_colour(x, y):
    """The colour the probe drew at a client point."""
    if (x, y) in CORNERS:
        return GREEN
    left, top, right, bottom = BAR
    if left <= x <= right and top <= y <= bottom:
        return RED
    left, top, right, bottom = OUTLINE
    on_edge = x in (left, right) and top <= y <= bottom or y in (top, bottom) and left <= x <= right
    return BLUE if on_edge else BLACK


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def test_window_shows_page_0_at_the_asked_size_and_title(self):
        title = "pixaro window"
        program, window, ready = probe_runner.start(self.display, title)
        self.assertEqual(f"ready {WIDTH}x{HEIGHT}", ready)
        self.assertEqual(window, self.display.wait_window(title, timeout=2), "found by title")
        geometry = self.display.window_geometry(window)
        self.assertEqual((WIDTH, HEIGHT), (geometry.width, geometry.height), "client size")

        image = self.display.screenshot(window)
        image.save_png(harness.output_path("window_probe.png"))
        self.assertEqual((WIDTH, HEIGHT), (image.width, image.height))
        wrong = [(x, y, expected_colour(x, y), image.pixel(x, y))
                 for y in range(HEIGHT) for x in range(WIDTH)
                 if image.pixel(x, y) != expected_colour(x, y)]
        self.assertEqual([], wrong[:10], f"{len(wrong)} pixels differ: (x, y, expected, actual)")

        screen = self.display.screenshot()
        self.assertEqual(RED, screen.pixel(geometry.x + BAR[0], geometry.y + BAR[1]),
                         "the window's picture is on the screen where the window is")

        self.display.request_close(window)
        self.assertEqual([0, 107], probe_runner.wait_key_bytes(program, 2), "close request")
        self.assertTrue(program.running(), "the close request ended the program")
        self.assertEqual(window, self.display.wait_window(title, timeout=2))
        self.assertEqual(image.rgb, self.display.screenshot(window).rgb,
                         "the picture changed after the close request")
        probe_runner.stop(self.display, program, window)

    def test_titles(self):
        cases = [
            ("Windows-1252 bytes", b"Zapad\xe9 \x80 1", "Zapadé € 1"),
            ("empty title", "", "Pixaro 1.1"),
        ]
        for case, title, caption in cases:
            with self.subTest(case):
                program, window, _ = probe_runner.start(self.display, title)
                name = self.display.run_tool(["xdotool", "getwindowname", str(window)])
                self.assertEqual(caption, name.decode().rstrip("\n"), case)
                probe_runner.stop(self.display, program, window)


if __name__ == "__main__":
    unittest.main(verbosity=2)
