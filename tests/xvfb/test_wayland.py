"""The programs on Wayland: a real compositor (weston, with its X11 backend nested in a
private Xvfb, since its headless backend has no seat) and the programs started with
WAYLAND_DISPLAY alone. As under X11: the probe and both snow programs draw exactly their
picture (read back from weston's X window), keys typed into weston's window reach them,
the close box of the window frame is a close request, the title reaches the compositor
in UTF-8 (seen in libwayland's WAYLAND_DEBUG trace), the Print key saves what the window
shows; PIXARO_ZOOM enlarges the window; the compositor killed ends a program with one line
and status 1.

Weston leaves window frames to its clients: SDL draws them through libdecor, whose cairo
plugin draws the title bar and its close box (weston itself never asks a Wayland window to
close). The frame is placed where weston chooses, so a program's surface is found on the
output by a colour only its picture has."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import harness
import probe_runner
from test_harness import decode_png
from test_keys import ALTGR_CASES, CLOSE_PAIR, HOME, KEY_CASES
from test_snow_house import SCENE_POINTS
from test_snow_scenes import BLUE, GREEN, SCENE_1_WALLS, SCENE_2_OUTLINES
from test_window import expected_colour

SOCKET = "pixaro-test"
OUTPUT_SIZE = (1024, 768)
# No animations, so that a window shows at once where it stays and goes at once; a key
# repeats only after 10 s, so that a program slowed down (sanitizers, a busy machine) never
# sees a key held that xdotool pressed and released.
WESTON_INI = """\
[shell]
animation=none
close-animation=none
startup-animation=none
focus-animation=none

[keyboard]
repeat-delay=10000
"""
# Under AddressSanitizer the programs run here skip the leak check at exit: SDL's Wayland
# driver leaves memory of libdecor, its plugin, libxkbcommon and libwayland behind as it
# quits, much of it allocated in libraries it has unloaded, which no suppression can name.
# The library's own leaks are checked by the other tests. Under ThreadSanitizer, what
# libraries built without it do among themselves is not checked: fontconfig, used both by
# the library and by the frame libdecor draws on the window thread, locks with atomics
# the checker cannot see, and so does Mesa's EGL rasteriser that SDL presents through.
NO_LEAK_CHECK = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
ONLY_OUR_RACES = ":".join(filter(None, [os.environ.get("TSAN_OPTIONS"),
                                        "ignore_noninstrumented_modules=1"]))
HOUSE = (252, 124, 156)  # snow_house's walls: default palette entry 63
WHITE = (252, 252, 252)  # snow_scenes' caption: default palette entry 15
RED = (255, 0, 0)  # the probe's bar, whose top left corner is at (20, 30)
PROBE_SIZE = (640, 480)
TITLE = "NINSOARE"
PICTURE_TIMEOUT = 20.0
SAVE_PATIENCE = 5.0 * harness.SLOWDOWN  # seconds for a PNG to appear after Print
STILL_GAP = 0.3  # seconds between two screenshots of a picture that stands still
# Flakes move between the Print key's capture and weston's, so a snowfall picture may
# differ from the window's in this share of its pixels.
MOVED_SHARE = 0.1
# libdecor's cairo frame: a 24-pixel title bar over the surface, whose rightmost 32-pixel
# button is the close box; clicked at its middle, from the surface's top right corner.
CLOSE_BOX = (-16, -12)
TITLE_BAR_EDGES = (-23, -1)  # rows from the surface's top, clear of the title and buttons
LIBDECOR_PLUGINS = "/usr/lib/*/libdecor/plugins-1/*.so"

# Typed with the German layout: text with characters beyond ASCII, and AltGr.
GERMAN_CASES = ALTGR_CASES + [
    (["adiaeresis"], [0xE4], "a key of its own types ä"),
    (["ISO_Level3_Shift", "e"], [0, 18, 0x80], "Alt rule for E, then the euro sign"),
]


class Surface:
    """Where a program's surface shows on weston's output."""

    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def picture(self, output):
        return output.crop(self.x, self.y, self.width, self.height)

    def close_box(self):
        return self.x + self.width + CLOSE_BOX[0], self.y + CLOSE_BOX[1]

    def frame_colour(self, output):
        """The colour of the frame's title bar above the surface, or None while no frame
        shows there: the top and bottom rows of the bar, clear of the title and the
        buttons, are all of that one colour."""
        colours = {output.pixel(x, self.y + dy) for dy in TITLE_BAR_EDGES
                   for x in range(self.x, self.x + self.width)}
        return colours.pop() if len(colours) == 1 else None


class Compositor:
    """weston on a private Xvfb, with a private runtime folder and configuration; layout
    names the keyboard layout it takes from the X server as it starts."""

    def __init__(self, test, layout=None):
        self.display = harness.start_display()
        test.addCleanup(self.display.stop)
        if layout is not None:
            self.display.run_tool(["setxkbmap", "-layout", layout])
        self.runtime = tempfile.mkdtemp(prefix="pixaro-wayland-")
        os.chmod(self.runtime, 0o700)
        test.addCleanup(shutil.rmtree, self.runtime, True)
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as file:
            file.write(WESTON_INI)
        self.log = tempfile.TemporaryFile()
        test.addCleanup(self.log.close)
        width, height = OUTPUT_SIZE
        env = self.display.environment({"XDG_RUNTIME_DIR": self.runtime})
        try:
            self.process = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", "--use-pixman",
                 f"--width={width}", f"--height={height}", "--idle-time=0",
                 f"--config={config}"],
                env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
            )
        except OSError as error:
            raise harness.HarnessError(f"cannot start weston: {error}; install weston") from error
        test.addCleanup(self.stop)
        self.window = self._wait_ready()
        # weston's X window keeps the X keyboard from here on: weston takes the keyboard
        # from its client while its window does not have it.
        self.display.focus(self.window)
        self.park_pointer()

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

    def run_program(self, name, env=None, args=()):
        """Starts a program of ours, or another one found on the PATH, as a client."""
        settings = {"DISPLAY": None, "WAYLAND_DISPLAY": SOCKET, "XDG_RUNTIME_DIR": self.runtime,
                    "ASAN_OPTIONS": NO_LEAK_CHECK, "TSAN_OPTIONS": ONLY_OUR_RACES}
        settings.update(env or {})
        path = shutil.which(name) or harness.program_path(name)
        return self.display.run_program(path, env=settings, args=args)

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

    def find_surface(self, program, name, marker, marker_at, size):
        """Waits until the colour marker shows and returns the surface of that size whose
        top left corner lies where the marker's top left corner is at marker_at."""
        output = self.wait_picture(program, name, lambda image: image.bounds(marker) is not None)
        left, top, _, _ = output.bounds(marker)
        return Surface(left - marker_at[0], top - marker_at[1], *size)

    def wait_surface_picture(self, program, surface, name, condition):
        """The surface's picture once condition(picture) holds; saved as name."""
        found = self.wait_picture(program, name, lambda image: condition(surface.picture(image)))
        return surface.picture(found)

    def type(self, keys):
        """Types the keys (xdotool names: one, or a list) into weston's window; weston
        passes them on to the window it has activated."""
        names = [keys] if isinstance(keys, str) else list(keys)
        self.display.run_tool(["xdotool", "key", "--delay", "40", *names])

    def hold_and_press(self, modifier, key):
        self.display.run_tool(["xdotool", "keydown", modifier, "key", key, "keyup", modifier])

    def wait_frame(self, program, surface, name, condition=lambda colour: colour is not None):
        """Waits until condition(the surface's frame colour) holds and returns the colour."""
        found = self.wait_picture(program, name,
                                  lambda image: condition(surface.frame_colour(image)))
        return surface.frame_colour(found)

    def click_close_box(self, program, surface):
        """Clicks the close box of the surface's frame once the frame shows, then parks
        the pointer."""
        name = f"wayland_frame_{os.path.basename(program.argv[0])}.png"
        self.wait_frame(program, surface, name)
        self.move_pointer(*surface.close_box())
        self.display.run_tool(["xdotool", "click", "1"])
        self.park_pointer()

    def show_another_window(self):
        """Starts weston's simplest client, whose window weston activates, so that the one
        active before is not; returns it. Its end makes weston activate that one again."""
        return self.run_program("weston-simple-shm")

    def park_pointer(self):
        """Weston draws the pointer on its output: it is kept on the panel at the top right
        corner, where no window goes."""
        self.move_pointer(OUTPUT_SIZE[0] - 1, 0)

    def move_pointer(self, x, y):
        """Moves weston's pointer to (x, y) of its output. Weston follows the X pointer by
        adding up its moves from where it entered weston's window, and may miss some:
        the X pointer leaves the window first and enters it again at (x, y), which weston
        takes as given."""
        outside = [str(size - 1) for size in harness.SCREEN_SIZE]
        self.display.run_tool(["xdotool", "mousemove", "--sync", *outside])
        self.display.run_tool(["xdotool", "mousemove", "--sync", "--window", str(self.window),
                               str(x), str(y)])

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(harness.DEFAULT_TIMEOUT)


def house_pixels(image):
    return image.colours()[HOUSE]


def titles(program):
    """The titles the program gave its toplevel, from libwayland's trace of requests."""
    return re.findall(r'-> xdg_toplevel@\d+\.set_title\("(.*)"\)$', program.stderr(), re.M)


def differing_pixels(first, second):
    return sum(first.rgb[at : at + 3] != second.rgb[at : at + 3]
               for at in range(0, len(first.rgb), 3))


def scene_whole(picture):
    """snow_house's house and tree are all there."""
    return all(picture.pixel(*at) == colour for _, at, colour in SCENE_POINTS)


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("weston") is None:
            self.fail("weston is missing: run scripts/install-deps.sh")
        if not glob.glob(LIBDECOR_PLUGINS):
            self.fail("libdecor draws no window frame: run scripts/install-deps.sh")

    def traced_run(self, compositor, name, env=None, args=()):
        """Runs the program with libwayland's trace on standard error and the Print key's
        screenshots saved in a folder of its own, self.folder."""
        self.folder = tempfile.mkdtemp(prefix="pixaro-wayland-shots-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        settings = {"WAYLAND_DEBUG": "client", "PIXARO_SCREENSHOT": self.folder}
        settings.update(env or {})
        return compositor.run_program(name, settings, args)

    def saved(self):
        return sorted(glob.glob(os.path.join(self.folder, "*.png")))

    def print_screen(self, compositor, program, condition=lambda picture: True):
        """Presses Print until the PNG it saves holds condition(picture); returns that
        picture."""
        deadline = time.monotonic() + PICTURE_TIMEOUT
        while True:
            count = len(self.saved()) + 1
            compositor.type("Print")
            patience = time.monotonic() + SAVE_PATIENCE
            while len(self.saved()) < count and time.monotonic() < patience:
                time.sleep(0.05)
            self.assertEqual(count, len(self.saved()), "a PNG for each Print")
            with open(self.saved()[-1], "rb") as file:
                picture = harness.Image(*decode_png(file.read()))
            if condition(picture):
                return picture
            if not program.running() or time.monotonic() > deadline:
                self.fail(f"{self.saved()[-1]}: not the picture awaited\n"
                          f"{program.describe_output()}")

    def test_both_programs_draw(self):
        compositor = Compositor(self)
        house = compositor.run_program("snow_house", {"PIXARO_ZOOM": "1"})
        compositor.wait_picture(house, "wayland_snow_house.png", house_pixels)
        self.assertEqual(house.stop(), -15, "still running until ended")
        self.assertEqual(house.stderr(), "", "nothing but the program's own output")
        scenes = compositor.run_program("snow_scenes")
        compositor.wait_picture(scenes, "wayland_snow_scenes.png",
                                lambda image: image.colours()[WHITE] > 0)
        self.assertEqual(scenes.stop(), -15, "still running until ended")
        self.assertEqual(scenes.stderr(), "")

    def test_probe_picture_title_keys_close_box_and_print(self):
        compositor = Compositor(self)
        program = self.traced_run(compositor, "probe",
                                  args=["3", "4", b"Zapad\xe9 \x80 1", str(probe_runner.STOP_BYTE)])
        surface = compositor.find_surface(program, "wayland_probe.png", RED, (20, 30), PROBE_SIZE)
        picture = surface.picture(compositor.screenshot())
        wrong = [(x, y, expected_colour(x, y), picture.pixel(x, y))
                 for y in range(picture.height) for x in range(picture.width)
                 if picture.pixel(x, y) != expected_colour(x, y)]
        self.assertEqual([], wrong[:10], f"{len(wrong)} pixels differ: (x, y, expected, actual)")
        self.assertEqual(picture.rgb, self.print_screen(compositor, program).rgb, "Print saves it")
        self.assertEqual(["Zapadé € 1"], titles(program), "Windows-1252 title, sent in UTF-8")

        compositor.type([keys for keys, _, _ in KEY_CASES])
        # Another window comes and goes: the probe's window is made inactive and active
        # again, its frame drawn anew each time, and the frame shows although the probe
        # draws nothing more.
        active = compositor.wait_frame(program, surface, "wayland_probe_active.png")
        other = compositor.show_another_window()
        compositor.wait_frame(program, surface, "wayland_probe_inactive.png",
                              lambda colour: colour not in (None, active))
        other.stop()
        compositor.wait_frame(program, surface, "wayland_probe_active_again.png",
                              lambda colour: colour == active)
        compositor.click_close_box(program, surface)
        # Clicking the frame gives it the keyboard: keys still reach the program.
        compositor.type("Home")
        expected = [b for _, bytes_, _ in KEY_CASES for b in bytes_] + CLOSE_PAIR + HOME
        actual = probe_runner.wait_key_bytes(program, len(expected))
        self.assertEqual(expected, actual, f"{KEY_CASES}, the close box, then Home")
        self.assertTrue(program.running(), "the close box ended the program")
        self.assertEqual(picture.rgb, surface.picture(compositor.screenshot()).rgb,
                         "the window is still there, unchanged")
        self.assertEqual(expected, probe_runner.stop(compositor.display, program,
                                                     compositor.window))

    def test_german_layout_types_altgr_and_accented_characters(self):
        compositor = Compositor(self, layout="de")
        program = compositor.run_program(
            "probe", args=["3", "4", "pixaro altgr", str(probe_runner.STOP_BYTE)])
        compositor.find_surface(program, "wayland_altgr.png", RED, (20, 30), PROBE_SIZE)
        for keys, _, _ in GERMAN_CASES:
            if len(keys) == 2:
                compositor.hold_and_press(*keys)
            else:
                compositor.type(keys)
        received = probe_runner.stop(compositor.display, program, compositor.window)
        expected = [b for _, bytes_, _ in GERMAN_CASES for b in bytes_]
        self.assertEqual(expected, received, f"{GERMAN_CASES}\n{program.describe_output()}")

    def test_snow_house_shows_its_scene_and_a_key_or_the_close_box_ends_it(self):
        for ending in ("key", "close box"):
            with self.subTest(ending):
                compositor = Compositor(self)
                program = self.traced_run(compositor, "snow_house", {"PIXARO_ZOOM": "1"})
                compositor.wait_picture(program, "wayland_snow_house_scene.png", house_pixels)
                saved = self.print_screen(compositor, program, scene_whole)
                marker_at = saved.bounds(HOUSE)[:2]
                surface = compositor.find_surface(program, "wayland_snow_house_shown.png",
                                                  HOUSE, marker_at, (saved.width, saved.height))
                shown = compositor.wait_surface_picture(
                    program, surface, "wayland_snow_house_whole.png", scene_whole)
                self.assertLessEqual(differing_pixels(saved, shown),
                                     MOVED_SHARE * saved.width * saved.height)
                self.assertEqual([TITLE], titles(program))
                if ending == "key":
                    compositor.type("space")
                else:
                    compositor.click_close_box(program, surface)
                self.assertEqual(0, program.wait(), program.describe_output())

    def test_snow_scenes_keys_and_the_close_box_carry_it_through_its_scenes(self):
        compositor = Compositor(self)
        program = self.traced_run(compositor, "snow_scenes")
        # Scene 1 set up, waiting for a key: it stands still.
        compositor.wait_picture(program, "wayland_snow_scenes.png",
                                lambda image: image.bounds(GREEN) is not None)
        still = self.wait_still(compositor, program)
        saved = self.print_screen(compositor, program)
        surface = compositor.find_surface(program, "wayland_snow_scenes_1.png", GREEN,
                                          saved.bounds(GREEN)[:2], (saved.width, saved.height))
        waiting = surface.picture(still)
        self.assertEqual(saved.rgb, waiting.rgb, "Print saves what the window shows")
        self.assertEqual([GREEN], list({waiting.pixel(*at) for at in SCENE_1_WALLS}),
                         "scene 1's walls")
        self.assertEqual([TITLE], titles(program))

        compositor.type("space")  # starts scene 1
        compositor.wait_surface_picture(program, surface, "wayland_snow_scenes_1_falling.png",
                                        lambda picture: picture.rgb != waiting.rgb)
        # The close request's two bytes are two keys: the first ends scene 1, the second
        # starts scene 2.
        compositor.click_close_box(program, surface)
        compositor.wait_surface_picture(
            program, surface, "wayland_snow_scenes_2_falling.png",
            lambda picture: sum(picture.pixel(*at) == BLUE for at in SCENE_2_OUTLINES)
            >= len(SCENE_2_OUTLINES) - 3)
        compositor.type("space")  # ends the program
        self.assertEqual(0, program.wait(), program.describe_output())

    def wait_still(self, compositor, program):
        """weston's output once two screenshots STILL_GAP apart are the same."""
        deadline = time.monotonic() + PICTURE_TIMEOUT
        previous = compositor.screenshot()
        while True:
            time.sleep(STILL_GAP)
            current = compositor.screenshot()
            if current.rgb == previous.rgb:
                return current
            if not program.running() or time.monotonic() > deadline:
                self.fail(f"the picture never stood still\n{program.describe_output()}")
            previous = current

    def test_zoom_enlarges_the_window(self):
        compositor = Compositor(self)
        program = compositor.run_program("snow_house", {"PIXARO_ZOOM": "1"})
        plain = house_pixels(compositor.wait_picture(program, "wayland_zoom_1.png", house_pixels))
        program.stop()
        program = compositor.run_program("snow_house", {"PIXARO_ZOOM": "2"})
        zoomed = house_pixels(compositor.wait_picture(
            program, "wayland_zoom_2.png", lambda image: house_pixels(image) > plain))
        program.stop()
        # Each pixel of the house shows as a 2x2 square at zoom 2.
        self.assertEqual(zoomed, 4 * plain)

    def test_compositor_killed_ends_with_one_line(self):
        compositor = Compositor(self)
        program = compositor.run_program("snow_house")
        compositor.wait_picture(program, "wayland_before_loss.png", house_pixels)
        compositor.kill()
        self.assertEqual(program.wait(), 1, program.describe_output())
        self.assertEqual(
            program.stderr(),
            f"the connection to the Wayland compositor {SOCKET} was lost; the program ends\n",
        )


if __name__ == "__main__":
    unittest.main(verbosity=2)
