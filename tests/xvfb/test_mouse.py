"""Real-window test of the mouse unit: xdotool moves the pointer, presses and releases
buttons and turns the wheel over the mouse probe's window under Xvfb, and the probe
reports what mouse_x, mouse_y, mouse_buttons and read_mouse_event give. At PIXARO_ZOOM=3
the window is three times larger and the positions must still be surface pixels."""

import unittest

import harness

TITLE = "pixaro mouse"
LEFT, RIGHT, MIDDLE = 1, 2, 4


class MouseTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def start(self, zoom):
        program = self.display.run_program(
            harness.program_path("mouse_probe"), env={"PIXARO_ZOOM": str(zoom)}, args=[TITLE])
        program.wait_output(lambda lines: bool(lines) and lines[0].startswith("ready"))
        window = self.display.wait_window(TITLE, program=program)
        return program, window

    def xdotool(self, *argv):
        self.display.run_tool(["xdotool", *argv])

    def move(self, window, zoom, x, y):
        # Into the middle of the screen pixels that show surface pixel (x, y).
        self.xdotool("mousemove", "--sync", "--window", str(window),
                     str(x * zoom + zoom // 2), str(y * zoom + zoom // 2))

    def wait_line(self, program, line):
        program.wait_output(lambda lines: line in lines)

    def check_zoom(self, zoom):
        program, window = self.start(zoom)
        geometry = self.display.window_geometry(window)
        self.assertEqual((320 * zoom, 200 * zoom), (geometry.width, geometry.height))

        self.move(window, zoom, 30, 40)
        self.wait_line(program, "at 30 40 0")
        self.xdotool("mousedown", "1")
        self.wait_line(program, "down 1 30 40")
        self.move(window, zoom, 319, 199)
        self.wait_line(program, f"at 319 199 {LEFT}")
        self.xdotool("mousedown", "3")
        self.wait_line(program, f"at 319 199 {LEFT | RIGHT}")
        self.xdotool("mouseup", "1")
        self.xdotool("mouseup", "3")
        self.wait_line(program, "up 2 319 199")
        self.move(window, zoom, 100, 5)
        self.xdotool("click", "2")
        self.wait_line(program, "up 4 100 5")
        self.xdotool("click", "4")
        self.xdotool("click", "5")
        self.xdotool("click", "5")
        self.wait_line(program, "wheel -1 100 5")

        self.display.press("space", window)
        self.assertEqual(0, program.wait(), program.describe_output())
        events = [line for line in program.stdout().splitlines()
                  if line.split()[0] in ("down", "up", "wheel")]
        self.assertEqual(["down 1 30 40", "down 2 319 199", "up 1 319 199", "up 2 319 199",
                          "down 4 100 5", "up 4 100 5", "wheel 1 100 5", "wheel -1 100 5",
                          "wheel -1 100 5"], events, program.describe_output())
        self.assertEqual("", program.stderr())

    def test_positions_buttons_and_wheel_at_zoom_1(self):
        self.check_zoom(1)

    def test_positions_are_surface_pixels_at_zoom_3(self):
        self.check_zoom(3)


if __name__ == "__main__":
    unittest.main()
