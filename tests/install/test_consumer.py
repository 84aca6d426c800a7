"""The installed package as a user meets it: `cmake --install` into a prefix, the prefix
moved elsewhere (the package must not point back into the build), then examples/ built
against it with find_package(pixaro) and with `pkg-config --cflags --libs pixaro`. Each
build's program runs under Xvfb, shows its figures, and ends on a key with status 0; each
build's golden-image test (pixaro/testing.h, on the headless display without any X
server) matches examples/golden/badge.ppm.
Run through ctest, which sets the PIXARO_* variables read here."""

import glob
import os
import shlex
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xvfb"))
import harness  # noqa: E402

TITLE = "pixaro shapes"
RED_BAR = (140, 100, (0xA8, 0, 0))  # inside the solid bar, default palette entry 4
YELLOW_EDGE = (40, 100, (0xFC, 0xFC, 0x54))  # the rectangle's left side, entry 14
DRAW_PATIENCE = 5.0  # seconds


def setting(name):
    value = os.environ.get(name)
    if value is None:
        raise harness.HarnessError(f"{name} is not set: run this test through ctest")
    return value


def run(argv, env=None):
    result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError(f"{shlex.join(argv)} failed ({result.returncode}):\n"
                             f"{result.stdout}\n{result.stderr}")
    return result.stdout


class InstalledPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = setting("PIXARO_INSTALL_WORK")
        shutil.rmtree(cls.work, ignore_errors=True)
        staging = os.path.join(cls.work, "staging")
        run([setting("PIXARO_CMAKE"), "--install", setting("PIXARO_BUILD_DIR"), "--prefix", staging])
        cls.prefix = os.path.join(cls.work, "moved prefix")
        os.rename(staging, cls.prefix)

    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def test_installs_library_header_cmake_package_and_pkg_config_file(self):
        for pattern in ("lib*/libpixaro.a", "lib*/libpixaro_platform.a", "include/pixaro/pixaro.h",
                        "include/pixaro/testing.h",
                        "lib*/cmake/pixaro/pixaroConfig.cmake", "lib*/pkgconfig/pixaro.pc"):
            self.assertEqual(1, len(glob.glob(os.path.join(self.prefix, pattern))), pattern)

    def test_cmake_consumer_builds_and_runs(self):
        build = os.path.join(self.work, "cmake-build")
        run([setting("PIXARO_CMAKE"), "-S", setting("PIXARO_EXAMPLES"), "-B", build, "-G", "Ninja",
             f"-DCMAKE_PREFIX_PATH={self.prefix}", f"-DCMAKE_CXX_COMPILER={setting('PIXARO_CXX')}",
             f"-DCMAKE_CXX_FLAGS={setting('PIXARO_CXX_FLAGS')}",
             f"-DCMAKE_EXE_LINKER_FLAGS={setting('PIXARO_LINKER_FLAGS')}"])
        run([setting("PIXARO_CMAKE"), "--build", build])
        self.check_shapes(os.path.join(build, "shapes"), "consumer_cmake.png")
        self.check_golden(os.path.join(build, "golden_test"))

    def test_pkg_config_consumer_builds_and_runs(self):
        env = dict(os.environ, PKG_CONFIG_PATH=os.pathsep.join(
            glob.glob(os.path.join(self.prefix, "lib*", "pkgconfig"))))
        flags = run(["pkg-config", "--cflags", "--libs", "pixaro"], env=env)
        programs = {}
        for example in ("shapes", "golden_test"):
            programs[example] = os.path.join(self.work, f"{example}-pkg-config")
            run([setting("PIXARO_CXX"), "-std=c++20", *shlex.split(setting("PIXARO_CXX_FLAGS")),
                 os.path.join(setting("PIXARO_EXAMPLES"), f"{example}.cpp"), "-o",
                 programs[example], *shlex.split(flags),
                 *shlex.split(setting("PIXARO_LINKER_FLAGS"))])
        self.check_shapes(programs["shapes"], "consumer_pkg_config.png")
        self.check_golden(programs["golden_test"])

    def check_golden(self, path):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "PIXARO_VIDEO")}
        golden = os.path.join(setting("PIXARO_EXAMPLES"), "golden", "badge.ppm")
        run([path, golden], env=env)

    def check_shapes(self, path, picture_name):
        program = self.display.run_program(path)
        window = self.display.wait_window(TITLE, program=program)
        geometry = self.display.window_geometry(window)
        self.assertEqual((640, 480), (geometry.width, geometry.height))
        picture = self.figures_drawn(window)
        picture.save_png(harness.output_path(picture_name))
        for x, y, colour in (RED_BAR, YELLOW_EDGE):
            self.assertEqual(colour, picture.pixel(x, y), f"pixel ({x}, {y})")
        self.display.press("space", window)
        self.assertEqual(0, program.wait(), program.describe_output())


    def figures_drawn(self, window):
        """The window's picture once the figures show (the window appears before they
        are drawn), or the last one taken after a few seconds."""
        deadline = time.monotonic() + DRAW_PATIENCE
        while True:
            picture = self.display.screenshot(window)
            drawn = all(picture.pixel(x, y) == colour for x, y, colour in (RED_BAR, YELLOW_EDGE))
            if drawn or time.monotonic() > deadline:
                return picture
            time.sleep(0.05)


if __name__ == "__main__":
    unittest.main(verbosity=2)
