"""The installed package as a user meets it, for both kinds of library: `cmake --install`
into a prefix, the prefix moved elsewhere (the package must not point back into the
build), then examples/ built against it with find_package(pixaro) and with
`pkg-config --cflags --libs pixaro`. Each build's shapes runs under Xvfb, shows its
figures, and ends on a key with status 0; each build's golden-image test (pixaro/testing.h,
on the headless display without any X server) matches examples/golden/badge.ppm; the
other examples run on the headless display with scripted keys and leave a screenshot of
what they drew. The static kind is this build; the shared kind
is a second, library-only build of the same sources with -DBUILD_SHARED_LIBS=ON, whose
libpixaro.so must carry the major version in its soname and export only pixaro's names.
Both packages must report the project's version through the header, the CMake package
(which refuses another major version) and pkg-config.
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
from test_harness import decode_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "pixaro shapes"
RED_BAR = (140, 100, (0xA8, 0, 0))  # inside the solid bar, default palette entry 4
YELLOW_EDGE = (40, 100, (0xFC, 0xFC, 0x54))  # the rectangle's left side, entry 14
DRAW_PATIENCE = 5.0  # seconds
# The examples run unattended on the headless display: (name, PIXARO_KEYS script, fewest
# colours the screenshot saved at the end must hold).
HEADLESS_EXAMPLES = [
    ("palette_cycling", "wait:300,space", 60),  # the stripes' rotating entries
    ("flip_animation", "wait:300,space", 2),  # background and ball
    ("mouse_paint", "wait:300,space", 2),  # background and the help line
    ("key_loop", "wait:100,a,Up,F1,ctrl+b,Escape", 3),  # ends on Escape by itself
    ("sprite", "wait:300,space", 7),  # sky, hills and their edge, sun, roof, wall, sprite
    ("centred_text", "wait:100,space", 4),  # three colours of text and frames
]


def setting(name):
    value = os.environ.get(name)
    if value is None:
        raise harness.HarnessError(f"{name} is not set: run this test through ctest")
    return value


def run(argv, env=None, expect_success=True):
    result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=1200)
    if (result.returncode == 0) != expect_success:
        raise AssertionError(f"{shlex.join(argv)} ended with status {result.returncode}:\n"
                             f"{result.stdout}\n{result.stderr}")
    return result.stdout + result.stderr if not expect_success else result.stdout


def compiler_options():
    """The outer build's compiler and flags, so that sanitizer builds link."""
    return [f"-DCMAKE_CXX_COMPILER={setting('PIXARO_CXX')}",
            f"-DCMAKE_CXX_FLAGS={setting('PIXARO_CXX_FLAGS')}",
            f"-DCMAKE_EXE_LINKER_FLAGS={setting('PIXARO_LINKER_FLAGS')}"]


def install_moved(build, work):
    """Installs build into work/staging, then moves it to a prefix with a space in it."""
    shutil.rmtree(work, ignore_errors=True)
    staging = os.path.join(work, "staging")
    run([setting("PIXARO_CMAKE"), "--install", build, "--prefix", staging])
    prefix = os.path.join(work, "moved prefix")
    os.rename(staging, prefix)
    return prefix


def build_shared_library(build):
    """Configures and builds only libpixaro.so from this source tree, with no tests."""
    run([setting("PIXARO_CMAKE"), "-S", setting("PIXARO_SOURCE_DIR"), "-B", build, "-G", "Ninja",
         "-DBUILD_SHARED_LIBS=ON", "-DPIXARO_BUILD_TESTS=OFF", "-DPIXARO_BUILD_BENCH=OFF",
         f"-DCMAKE_BUILD_TYPE={setting('PIXARO_BUILD_TYPE')}",
         f"-DCMAKE_C_COMPILER={setting('PIXARO_CC')}",
         f"-DCMAKE_C_FLAGS={setting('PIXARO_C_FLAGS')}",
         f"-DCMAKE_SHARED_LINKER_FLAGS={setting('PIXARO_LINKER_FLAGS')}", *compiler_options()])
    run([setting("PIXARO_CMAKE"), "--build", build, "--target", "pixaro"])


class PackageChecks:
    """What every installed package must do; the subclasses install one kind each."""

    work = prefix = None
    library_files = ()
    absent_files = ()

    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def pkg_config_env(self):
        return dict(os.environ, PKG_CONFIG_PATH=os.pathsep.join(
            glob.glob(os.path.join(self.prefix, "lib*", "pkgconfig"))))

    def program_env(self):
        """What a program built against the package needs to run (nothing for static)."""
        return None

    def test_installs_library_headers_cmake_package_and_pkg_config_file(self):
        for pattern in (*self.library_files, "include/pixaro/pixaro.h",
                        "include/pixaro/version.h", "include/pixaro/colours.h",
                        "include/pixaro/testing.h", "lib*/cmake/pixaro/pixaroConfig.cmake",
                        "lib*/cmake/pixaro/pixaroConfigVersion.cmake", "lib*/pkgconfig/pixaro.pc"):
            self.assertEqual(1, len(glob.glob(os.path.join(self.prefix, pattern))), pattern)
        for pattern in self.absent_files:
            self.assertEqual([], glob.glob(os.path.join(self.prefix, pattern)), pattern)

    def test_version_reaches_header_cmake_package_and_pkg_config(self):
        version = setting("PIXARO_VERSION")
        major, minor, patch = version.split(".")
        self.assertEqual(version, run(["pkg-config", "--modversion", "pixaro"],
                                      env=self.pkg_config_env()).strip())
        program = self.build_version_check(f"{major}.{minor}")
        self.assertEqual(f"{version} {major} {minor} {patch}", run([program]).strip())
        # (requested version, accepted): the same major version up to this one is accepted.
        cases = [(f"{major}.0", True), (f"{major}.{int(minor) + 1}", False),
                 (f"{int(major) + 1}.0", False), (f"{int(major) - 1}.{minor}", False)]
        for wanted, accepted in cases:
            with self.subTest(wanted=wanted):
                self.build_version_check(wanted, accepted)

    def build_version_check(self, wanted, accepted=True):
        build = os.path.join(self.work, f"version-check-{wanted}")
        output = run([setting("PIXARO_CMAKE"), "-S", os.path.join(HERE, "version_check"),
                      "-B", build, "-G", "Ninja", f"-DCMAKE_PREFIX_PATH={self.prefix}",
                      f"-DPIXARO_WANTED={wanted}", *compiler_options()], expect_success=accepted)
        if not accepted:
            self.assertIn("version", output)
            return None
        run([setting("PIXARO_CMAKE"), "--build", build])
        return os.path.join(build, "version_check")

    def test_cmake_consumer_builds_and_runs(self):
        build = os.path.join(self.work, "cmake-build")
        run([setting("PIXARO_CMAKE"), "-S", setting("PIXARO_EXAMPLES"), "-B", build, "-G", "Ninja",
             f"-DCMAKE_PREFIX_PATH={self.prefix}", *compiler_options()])
        run([setting("PIXARO_CMAKE"), "--build", build])
        self.check_shapes(os.path.join(build, "shapes"), f"consumer_cmake_{self.kind}.png")
        self.check_golden(os.path.join(build, "golden_test"))
        for name, keys, fewest_colours in HEADLESS_EXAMPLES:
            with self.subTest(example=name):
                self.check_headless_example(os.path.join(build, name), keys, fewest_colours)

    def check_headless_example(self, path, keys, fewest_colours):
        """Runs an example on the headless display with scripted keys: it must end with
        status 0 and nothing on standard error, its last picture saved as a PNG."""
        folder = os.path.join(self.work, "screenshots", os.path.basename(path))
        shutil.rmtree(folder, ignore_errors=True)
        env = dict(os.environ, **(self.program_env() or {}), PIXARO_VIDEO="headless",
                   PIXARO_KEYS=keys, PIXARO_SCREENSHOT=folder)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        result = subprocess.run([path], env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual((0, ""), (result.returncode, result.stderr), result.stdout)
        pictures = glob.glob(os.path.join(folder, "*.png"))
        self.assertEqual(1, len(pictures), "the window saved as the graph closed")
        with open(pictures[0], "rb") as file:
            width, height, rgb = decode_png(file.read())
        colours = harness.Image(width, height, rgb).colours()
        self.assertGreaterEqual(len(colours), fewest_colours, pictures[0])

    def test_pkg_config_consumer_builds_and_runs(self):
        flags = run(["pkg-config", "--cflags", "--libs", "pixaro"], env=self.pkg_config_env())
        programs = {}
        for example in ("shapes", "golden_test"):
            programs[example] = os.path.join(self.work, f"{example}-pkg-config")
            run([setting("PIXARO_CXX"), "-std=c++20", *shlex.split(setting("PIXARO_CXX_FLAGS")),
                 os.path.join(setting("PIXARO_EXAMPLES"), f"{example}.cpp"), "-o",
                 programs[example], *shlex.split(flags),
                 *shlex.split(setting("PIXARO_LINKER_FLAGS"))])
        self.check_shapes(programs["shapes"], f"consumer_pkg_config_{self.kind}.png")
        self.check_golden(programs["golden_test"])

    def check_golden(self, path):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY", "PIXARO_VIDEO")}
        env.update(self.program_env() or {})
        golden = os.path.join(setting("PIXARO_EXAMPLES"), "golden", "badge.ppm")
        run([path, golden], env=env)

    def check_shapes(self, path, picture_name):
        program = self.display.run_program(path, env=self.program_env())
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


class StaticPackageTest(PackageChecks, unittest.TestCase):
    kind = "static"
    library_files = ("lib*/libpixaro.a", "lib*/libpixaro_platform.a")
    absent_files = ("lib*/libpixaro.so*",)

    @classmethod
    def setUpClass(cls):
        cls.work = os.path.join(setting("PIXARO_INSTALL_WORK"), "static")
        cls.prefix = install_moved(setting("PIXARO_BUILD_DIR"), cls.work)


class SharedPackageTest(PackageChecks, unittest.TestCase):
    kind = "shared"
    library_files = ("lib*/libpixaro.so", "lib*/libpixaro.so.[0-9]",
                     "lib*/libpixaro.so.[0-9]*.[0-9]*.[0-9]*")
    absent_files = ("lib*/*.a",)

    @classmethod
    def setUpClass(cls):
        work = os.path.join(setting("PIXARO_INSTALL_WORK"), "shared")
        build = os.path.join(setting("PIXARO_INSTALL_WORK"), "shared-build")
        build_shared_library(build)
        cls.work = work
        cls.prefix = install_moved(build, work)
        cls.library = glob.glob(os.path.join(cls.prefix, "lib*", "libpixaro.so"))[0]

    def program_env(self):
        return {"LD_LIBRARY_PATH": os.path.dirname(self.library)}

    def test_soname_carries_the_major_version(self):
        major = setting("PIXARO_VERSION").split(".")[0]
        headers = run(["objdump", "-p", self.library])
        self.assertIn(f"SONAME               libpixaro.so.{major}\n", headers)

    def test_exports_only_names_in_the_pixaro_namespace(self):
        # The dynamic symbol table, as `objdump -T` shows it, without the undefined names
        # the library takes from others.
        lines = run(["nm", "-D", "--defined-only", "--demangle", self.library]).splitlines()
        names = [line.split(" ", 2)[2] for line in lines if line.strip()]
        self.assertIn("pixaro::gr_close()", names)
        self.assertIn("pixaro::colours::white", names)  # the named colours are data
        self.assertIn("pixaro::testing::wait_idle()", names)  # the testing header's too
        foreign = [name for name in names if not name.startswith("pixaro::")]
        self.assertEqual([], foreign, "names exported from outside the pixaro namespace")


if __name__ == "__main__":
    unittest.main(verbosity=2)
