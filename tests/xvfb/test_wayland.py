"""The programs on Wayland: a real compositor (weston, with its X11 backend nested in a
private Xvfb, since its headless backend has no seat) and the programs started with
WAYLAND_DISPLAY alone. Both open and draw (read back from weston's X window), enlarge
by PIXARO_ZOOM, and end with one line and status 1 when the compositor is killed."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import harness

SOCKET = "pixaro-test"
OUTPUT_SIZE = (1024, 768)
HOUSE = (252, 124, 156)  # snow_house's walls: default palette entry 63
WHITE = (252, 252, 252)  # snow_scenes' caption: default palette entry 15
PICTURE_TIMEOUT = 20.0


class Compositor:
    """weston on a private Xvfb, with a private runtime folder."""

    def __init__(self, test):
        self.display = harness.start_display()
        test.addCleanup(self.display.stop)
        self.runtime = tempfile.mkdtemp(prefix="pixaro-wayland-")
        os.chmod(self.runtime, 0o700)
        test.addCleanup(shutil.rmtree, self.runtime, True)
        self.log = tempfile.TemporaryFile()
        test.addCleanup(self.log.close)
        width, height = OUTPUT_SIZE
        env = self.display.environment({"XDG_RUNTIME_DIR": self.runtime})
        try:
            self.process = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", "--use-pixman",
                 f"--width={width}", f"--height={height}", "--idle-time=0"],
                env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            )
        except OSError as error:
            raise harness.HarnessError(f"cannot start weston: {error}; install weston") from error
        test.addCleanup(self.stop)
        self.window = self._wait_ready()

    def _wait_ready(self):
        """Waits for weston's socket and its X window, whose id its log names ("x11
        output 1024x768, window id N"); the window has no WM_NAME to search by."""
        deadline = time.monotonic() + harness.DEFAULT_TIMEOUT
        while time.monotonic() < deadline:
            log = self._log_text()
            if self.process.poll() is not None:
                raise harness.HarnessError(f"weston ended:\n{log}")
            found = re.search(r"window id (\d+)", log)
            if found and os.path.exists(os.path.join(self.runtime, SOCKET)):
                return int(found.group(1))
            time.sleep(0.05)
        raise harness.HarnessError(f"weston did not become ready:\n{self._log_text()}")

    def _log_text(self):
        descriptor = self.log.fileno()
        return os.pread(descriptor, os.fstat(descriptor).st_size, 0).decode(errors="replace")

    def run_program(self, name, env=None):
        settings = {"DISPLAY": None, "WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": self.runtime}
        settings.update(env or {})
        return self.display.run_program(harness.program_path(name), env=settings)

    def screenshot(self):
        return self.display.screenshot(self.window)

    def wait_picture(self, program, name, condition):
        """Screenshots of weston's window until condition(image) holds; saved as name."""
        deadline = time.monotonic() + PICTURE_TIMEOUT
        while True:
            image = self.screenshot()
            if condition(image):
                image.save_png(harness.output_path(name))
                return image
            if not program.running() or time.monotonic() > deadline:
                path = image.save_png(harness.output_path(name))
                raise harness.HarnessError(
                    f"the picture awaited did not come; last: {path}\n{program.describe_output()}"
                )
            time.sleep(0.1)

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(harness.DEFAULT_TIMEOUT)


def house_pixels(image):
    return image.colours()[HOUSE]


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.fail("weston is missing: run scripts/install-deps.sh")
        self.compositor = Compositor(self)

    def test_both_programs_draw(self):
        house = self.compositor.run_program("snow_house", {"PIXARO_ZOOM": "1"})
        self.compositor.wait_picture(house, "wayland_snow_house.png", house_pixels)
        self.assertEqual(house.stop(), -15, "still running until ended")
        self.assertEqual(house.stderr(), "", "nothing but the program's own output")
        scenes = self.compositor.run_program("snow_scenes")
        self.compositor.wait_picture(scenes, "wayland_snow_scenes.png",
                                     lambda image: image.colours()[WHITE] > 0)
        self.assertEqual(scenes.stop(), -15, "still running until ended")
        self.assertEqual(scenes.stderr(), "")

    def test_zoom_enlarges_the_window(self):
        program = self.compositor.run_program("snow_house", {"PIXARO_ZOOM": "1"})
        plain = house_pixels(self.compositor.wait_picture(program, "wayland_zoom_1.png",
                                                          house_pixels))
        program.stop()
        # The closed window may still be fading out while the next one shows.
        program = self.compositor.run_program("snow_house", {"PIXARO_ZOOM": "2"})
        zoomed = house_pixels(self.compositor.wait_picture(
            program, "wayland_zoom_2.png", lambda image: house_pixels(image) > plain))
        program.stop()
        # Each pixel of the house shows as a 2x2 square at zoom 2.
        self.assertEqual(zoomed, 4 * plain)

    def test_compositor_killed_ends_with_one_line(self):
        program = self.compositor.run_program("snow_house")
        self.compositor.wait_picture(program, "wayland_before_loss.png", house_pixels)
        self.compositor.kill()
        self.assertEqual(program.wait(), 1, program.describe_output())
        self.assertEqual(
            program.stderr(),
            f"the connection to the Wayland compositor {SOCKET} was lost; the program ends\n",
        )


if __name__ == "__main__":
    unittest.main(verbosity=2)
