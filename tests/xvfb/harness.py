"""Real-window test harness: a private Xvfb server, programs run on it, and the means to
drive and watch them as a user would. Standard library only.

    display = harness.start_display()          # Xvfb on a free display number
    try:
        path = harness.program_path("snow_house")
        program = display.run_program(path)    # DISPLAY set, SDL_VIDEODRIVER unset
        window = display.wait_window("NINSOARE", program=program)
        display.window_geometry(window)        # Geometry(x, y, width, height)
        display.press(["space"], window)       # real key events (XTEST), window focused
        program.wait_output(lambda lines: "ready" in lines)  # stdout lines so far
        image = display.screenshot(window)     # Image; .pixel(x, y) -> (r, g, b)
        image.save_png(harness.output_path("scene.png"))
        display.request_close(window)          # what the caption's close box sends
        program.wait()                          # exit status
    finally:
        display.stop()                          # ends the programs, then Xvfb

Every wait has a timeout and raises HarnessError when it runs out, so a test never
hangs. Key names are xdotool's (X keysym names: "a", "space", "Escape", "F1",
"shift+a", "alt+x"). The close request is the ICCCM WM_DELETE_WINDOW client message,
sent with libX11 through ctypes: under a bare X server there is no window manager to
send it, and it is exactly what a window manager sends for the close box.
"""

import collections
import os
import select
import signal
import struct
import subprocess
import tempfile
import time
import zlib

import xlib

SCREEN_SIZE = (1280, 1024)
DEFAULT_TIMEOUT = 20.0  # seconds; sanitizer builds start slowly
# How many times slower than a release build the programs run (set by CTest for sanitizer
# builds): time limits on what a user sees are multiplied by it.
SLOWDOWN = float(os.environ.get("PIXARO_TEST_SLOWDOWN") or "1")


class HarnessError(Exception):
    """Something the harness waited for did not happen, or a tool failed."""


Geometry = collections.namedtuple("Geometry", "x y width height")


def output_path(name):
    """Where to save a debugging file: $PIXARO_XVFB_OUTPUT (set by CTest to a folder in
    the build tree), else ./xvfb-output; the folder is created."""
    folder = os.environ.get("PIXARO_XVFB_OUTPUT") or os.path.join(os.getcwd(), "xvfb-output")
    os.makedirs(folder, exist_ok=True)
    return os.path.join(folder, name)


def program_path(name):
    """The built program "snow_scenes", "snow_house", "probe" (the tests' window and
    keyboard probe), "mouse_probe" or "late_request_probe", from PIXARO_ and the name in
    capitals (CTest sets them)."""
    variable = "PIXARO_" + name.upper()
    path = os.environ.get(variable)
    if not path:
        raise HarnessError(f"{variable} is not set: run this test through ctest")
    if not os.access(path, os.X_OK):
        raise HarnessError(f"{variable}={path} is not an executable program")
    return path


# ---------------------------------------------------------------------------- images


class Image:
    """An RGB picture, 8 bits per channel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{width}x{height} image needs {width * height * 3} bytes, got {len(rgb)}")
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        """The (r, g, b) at column x, row y."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height} image")
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at : at + 3])

    def colours(self):
        """A Counter of every (r, g, b) in the image and how many pixels have it."""
        return collections.Counter(zip(self.rgb[0::3], self.rgb[1::3], self.rgb[2::3]))

    def bounds(self, colour):
        """The smallest (left, top, right, bottom), inclusive, holding every pixel of the
        colour, or None when there is none."""
        stride = self.width * 3
        rows = [self.rgb[y * stride : (y + 1) * stride] for y in range(self.height)]
        pixel = bytes(colour)
        found = [(y, _find_pixel(row, pixel), _find_pixel(row, pixel, last=True))
                 for y, row in enumerate(rows)]
        found = [(y, first, last) for y, first, last in found if first is not None]
        if not found:
            return None
        return (min(first for _, first, _ in found), found[0][0],
                max(last for _, _, last in found), found[-1][0])

    def crop(self, left, top, width, height):
        """The width x height part whose top left corner is at (left, top)."""
        if left < 0 or top < 0 or left + width > self.width or top + height > self.height:
            raise IndexError(f"{width}x{height} at ({left}, {top}) is not inside the "
                             f"{self.width}x{self.height} image")
        stride = self.width * 3
        rows = (self.rgb[(top + y) * stride + left * 3 : (top + y) * stride + (left + width) * 3]
                for y in range(height))
        return Image(width, height, b"".join(rows))

    def png_bytes(self):
        stride = self.width * 3
        rows = b"".join(
            b"\x00" + self.rgb[row * stride : (row + 1) * stride] for row in range(self.height)
        )
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (
            b"\x89PNG\r\n\x1a\n"
            + _png_chunk(b"IHDR", header)
            + _png_chunk(b"IDAT", zlib.compress(rows, 6))
            + _png_chunk(b"IEND", b"")
        )

    def save_png(self, path):
        """Writes the image as an 8-bit RGB PNG and returns the path."""
        with open(path, "wb") as file:
            file.write(self.png_bytes())
        return path


def _find_pixel(row, pixel, last=False):
    """The column of the first (or last) pixel of a row of RGB bytes that is this pixel,
    or None; a match counts only where it starts on a pixel's first byte."""
    start, end = 0, len(row)
    while True:
        at = row.rfind(pixel, start, end) if last else row.find(pixel, start, end)
        if at < 0:
            return None
        if at % 3 == 0:
            return at // 3
        start, end = (start, at + 2) if last else (at + 1, end)


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


# xwd's file header: 25 32-bit fields, written most significant byte first by xwd
# (read either way; the version field tells which).
_XWD_FIELDS = (
    "header_size file_version pixmap_format pixmap_depth pixmap_width pixmap_height "
    "xoffset byte_order bitmap_unit bitmap_bit_order bitmap_pad bits_per_pixel "
    "bytes_per_line visual_class red_mask green_mask blue_mask bits_per_rgb "
    "colormap_entries ncolors window_width window_height window_x window_y "
    "window_bdrwidth"
).split()
_XWD_VERSION = 7
_XWD_COLOUR_SIZE = 12  # pixel (32), red, green, blue (16 each), flags, pad (8 each)
_Z_PIXMAP = 2
_LSB_FIRST = 0
_TRUE_COLOR, _DIRECT_COLOR = 4, 5


def parse_xwd(data):
    """Decodes an xwd dump of a true-colour ZPixmap, 24 or 32 bits per pixel."""
    header = _read_xwd_header(data)
    width, height = header["pixmap_width"], header["pixmap_height"]
    bytes_per_pixel = header["bits_per_pixel"] // 8
    stride = header["bytes_per_line"]
    if header["pixmap_format"] != _Z_PIXMAP or header["bits_per_pixel"] not in (24, 32):
        raise HarnessError(
            f"xwd: unsupported format {header['pixmap_format']} at "
            f"{header['bits_per_pixel']} bits per pixel (want ZPixmap, 24 or 32)"
        )
    if header["visual_class"] not in (_TRUE_COLOR, _DIRECT_COLOR):
        raise HarnessError(f"xwd: visual class {header['visual_class']} is not true colour")
    if stride < width * bytes_per_pixel:
        raise HarnessError(f"xwd: {stride} bytes per line is too few for {width} pixels")
    start = header["header_size"] + header["ncolors"] * _XWD_COLOUR_SIZE
    end = start + stride * height
    if len(data) < end:
        raise HarnessError(f"xwd: {len(data)} bytes, the {width}x{height} image needs {end}")
    rows = data[start:end]
    if stride != width * bytes_per_pixel:
        rows = b"".join(rows[r * stride : r * stride + width * bytes_per_pixel] for r in range(height))
    masks = (header["red_mask"], header["green_mask"], header["blue_mask"])
    little_endian = header["byte_order"] == _LSB_FIRST
    return Image(width, height, _pixels_to_rgb(rows, bytes_per_pixel, masks, little_endian))


def _read_xwd_header(data):
    if len(data) < 4 * len(_XWD_FIELDS):
        raise HarnessError(f"xwd: {len(data)} bytes is too short for a header")
    for order in (">", "<"):
        fields = struct.unpack_from(f"{order}{len(_XWD_FIELDS)}I", data)
        if fields[1] == _XWD_VERSION:
            return dict(zip(_XWD_FIELDS, fields))
    raise HarnessError("xwd: not an xwd version 7 file")


def _pixels_to_rgb(pixels, bytes_per_pixel, masks, little_endian):
    """Turns packed pixels into RGB bytes: byte slicing when every channel is one whole
    byte of the pixel (the usual 8-8-8 layouts), arithmetic per pixel otherwise."""
    rgb = bytearray(len(pixels) // bytes_per_pixel * 3)
    byte_indexes = [_mask_byte_index(mask, bytes_per_pixel, little_endian) for mask in masks]
    if None not in byte_indexes:
        for channel, index in enumerate(byte_indexes):
            rgb[channel::3] = pixels[index::bytes_per_pixel]
        return rgb
    order = "little" if little_endian else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    for at in range(0, len(pixels), bytes_per_pixel):
        value = int.from_bytes(pixels[at : at + bytes_per_pixel], order)
        out = at // bytes_per_pixel * 3
        for channel in range(3):
            mask, shift = masks[channel], shifts[channel]
            rgb[out + channel] = ((value & mask) >> shift) * 255 // (mask >> shift)
    return rgb


def _mask_byte_index(mask, bytes_per_pixel, little_endian):
    """The byte of a pixel that holds the channel, or None if the mask is not one byte."""
    for byte in range(bytes_per_pixel):
        if mask == 0xFF << (8 * byte):
            return byte if little_endian else bytes_per_pixel - 1 - byte
    return None


# -------------------------------------------------------------------------- processes


def _die_with_parent():
    """Runs in the child before exec: it gets SIGTERM if the test process dies (a CTest
    timeout, say), so no Xvfb or program outlives the test."""
    import ctypes

    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


def _end_process(process, grace=5.0):
    """Asks a process to end (SIGTERM), then kills it if it has not within the grace."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Program:
    """A program running on the virtual display; its output goes to temporary files,
    read into memory once it has been stopped."""

    def __init__(self, argv, env):
        self.argv = argv
        self._outputs = [tempfile.TemporaryFile(), tempfile.TemporaryFile()]
        self._final_outputs = None
        try:
            self.process = subprocess.Popen(
                argv, env=env, stdin=subprocess.DEVNULL, stdout=self._outputs[0],
                stderr=self._outputs[1], preexec_fn=_die_with_parent,
            )
        except OSError as error:
            self._close_outputs()
            raise HarnessError(f"cannot start {argv[0]}: {error}") from error

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end and returns its exit status (negative: killed by
        that signal)."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(
                f"{self.argv[0]} still running after {timeout} s\n{self.describe_output()}"
            ) from None

    def wait_output(self, predicate, timeout=DEFAULT_TIMEOUT):
        """Waits until predicate(lines of stdout so far) is true and returns those lines.
        Fails at once if the program ends first, with its output in the message."""
        deadline = time.monotonic() + timeout
        while True:
            running = self.running()  # looked at first: an ended program's output is whole
            lines = self.stdout().splitlines()
            if predicate(lines):
                return lines
            if not running or time.monotonic() > deadline:
                state = "it ended" if not running else f"waited {timeout} s"
                raise HarnessError(
                    f"{self.argv[0]}: the output awaited did not come ({state})\n"
                    f"{self.describe_output()}"
                )
            time.sleep(0.02)

    def stop(self):
        """Ends the program if it is still running and keeps its output; returns its
        exit status."""
        _end_process(self.process)
        self._close_outputs()
        return self.process.returncode

    def stdout(self):
        return self._output(0)

    def stderr(self):
        return self._output(1)

    def describe_output(self):
        """Its output so far, for error messages."""
        return f"--- stdout of {self.argv[0]}:\n{self.stdout()}--- stderr:\n{self.stderr()}"

    def _output(self, which):
        if self._final_outputs is not None:
            return self._final_outputs[which]
        return _read_all(self._outputs[which])

    def _close_outputs(self):
        if self._final_outputs is None:
            self._final_outputs = [_read_all(file) for file in self._outputs]
            for file in self._outputs:
                file.close()


def _read_all(file):
    file.flush()
    file.seek(0)
    return file.read().decode(errors="replace")


# ---------------------------------------------------------------------------- display


class Display:
    """One private Xvfb server and the programs started on it."""

    def __init__(self, name, server, server_log):
        self.name = name  # ":N"
        self._server = server
        self._server_log = server_log
        self._programs = []

    def __enter__(self):
        return self

    def __exit__(self, *_exception):
        self.stop()

    def environment(self, extra=None):
        """The environment a program gets: ours, on this display, with every choice of
        video driver removed so the program takes its real X11 path. In extra, a value
        of None removes that variable."""
        env = dict(os.environ)
        for name in ("SDL_VIDEODRIVER", "PIXARO_VIDEO", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        env["DISPLAY"] = self.name
        for name, value in (extra or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def run_program(self, path, env=None, args=()):
        """Starts path with args on this display; see environment() for env."""
        program = Program([path, *args], self.environment(env))
        self._programs.append(program)
        return program

    def run_tool(self, argv, timeout=DEFAULT_TIMEOUT):
        """Runs an X tool (xdotool, xwd) on this display and returns its stdout bytes."""
        try:
            result = subprocess.run(
                argv, env=self.environment(), stdin=subprocess.DEVNULL,
                capture_output=True, timeout=timeout,
            )
        except subprocess.TimeoutExpired:
            raise HarnessError(f"'{' '.join(argv)}' did not finish within {timeout} s") from None
        except OSError as error:
            raise HarnessError(f"cannot run {argv[0]}: {error}") from error
        if result.returncode != 0:
            raise HarnessError(
                f"'{' '.join(argv)}' failed with status {result.returncode}: "
                f"{result.stderr.decode(errors='replace').strip()}"
            )
        return result.stdout

    def wait_window(self, title, timeout=DEFAULT_TIMEOUT, program=None):
        """Waits until a mapped window with exactly this title exists and returns its id.
        Given the program that should show it, fails at once if that program ends."""
        pattern = "^" + "".join("\\" + c if not c.isalnum() else c for c in title) + "$"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if program is not None and not program.running():
                raise HarnessError(
                    f"{program.argv[0]} ended with status {program.process.returncode} "
                    f"before showing a window titled {title!r}\n{program.describe_output()}"
                )
            try:
                found = self.run_tool(["xdotool", "search", "--onlyvisible", "--name", pattern])
            except HarnessError:
                found = b""  # xdotool exits 1 while nothing matches
            if found.split():
                return int(found.split()[0])
            time.sleep(0.1)
        details = f"\n{program.describe_output()}" if program is not None else ""
        raise HarnessError(f"no window titled {title!r} appeared within {timeout} s{details}")

    def window_geometry(self, window):
        """The window's position on the screen and its size, in pixels."""
        lines = self.run_tool(["xdotool", "getwindowgeometry", "--shell", str(window)])
        values = dict(line.split("=", 1) for line in lines.decode().split() if "=" in line)
        try:
            return Geometry(*(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT")))
        except (KeyError, ValueError):
            raise HarnessError(f"xdotool getwindowgeometry printed {lines!r}") from None

    def press(self, keys, window, delay_ms=40):
        """Gives the window the keyboard focus, then presses and releases each key in
        turn through XTEST, as a keyboard would. keys: one name or a list of names."""
        names = [keys] if isinstance(keys, str) else list(keys)
        self.focus(window)
        self.run_tool(["xdotool", "key", "--delay", str(delay_ms), *names])

    def focus(self, window):
        """Gives the window the keyboard focus and returns once it has it."""
        self.run_tool(["xdotool", "windowfocus", "--sync", str(window)])

    def screenshot(self, window=None):
        """The window's contents (without border), or the whole screen with window=None."""
        target = ["-id", str(window), "-nobdrs"] if window is not None else ["-root"]
        return parse_xwd(self.run_tool(["xwd", "-silent", *target]))

    def add_keysyms(self, names):
        """Adds keys for keysyms the layout lacks. xdotool types such a keysym by binding
        it to one spare keycode for a moment, the same for each; a program that reads the
        key late then looks it up under the next binding, or under none."""
        try:
            with xlib.Connection(self.name) as connection:
                connection.add_keysyms(names)
        except xlib.XError as error:
            raise HarnessError(str(error)) from error

    def request_close(self, window):
        """Sends the window the close request a window manager sends for its close box."""
        try:
            with xlib.Connection(self.name) as connection:
                connection.send_delete_window(window)
        except xlib.XError as error:
            raise HarnessError(str(error)) from error

    def server_log(self):
        """What Xvfb has written so far (with "-audit 4" among its server_args, a line
        for each client that connects, naming its process id)."""
        if self._server is None:
            raise HarnessError("the server has stopped; its log is gone")
        # Read without moving the file offset, which the running server writes at.
        descriptor = self._server_log.fileno()
        return os.pread(descriptor, os.fstat(descriptor).st_size, 0).decode(errors="replace")

    def wait_client(self, program, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has connected to the server; needs "-audit 4"."""
        connected = f"pid={program.process.pid} )"
        deadline = time.monotonic() + timeout
        while connected not in self.server_log():
            if not program.running() or time.monotonic() > deadline:
                raise HarnessError(
                    f"{program.argv[0]} did not connect to the server\n{program.describe_output()}"
                )
            time.sleep(0.001)

    def kill_server(self):
        """Kills the X server at once, as when a display goes away under its clients;
        the programs started here keep running."""
        if self._server is not None:
            self._server.kill()
            self._server.wait()
            self._server_log.close()
            self._server = None

    def stop(self):
        """Ends every program started here that still runs, then the server."""
        for program in self._programs:
            program.stop()
        self._programs.clear()
        if self._server is not None:
            _end_process(self._server)
            self._server_log.close()
            self._server = None


# Keys held down repeat only after this long unless a test asks for repeats: an xdotool
# press stalled on a busy machine between its key down and key up must not type twice.
NO_REPEAT_DELAY_MS = 10000


def start_display(timeout=DEFAULT_TIMEOUT, server_args=(), key_repeat=False):
    """Starts Xvfb on a display number it finds free itself (-displayfd), with a black
    1280x1024 24-bit screen and no TCP listener, and returns once it accepts
    connections. Keys repeat when held only with key_repeat. server_args go to Xvfb as
    well."""
    if not key_repeat:
        server_args = ("-ardelay", str(NO_REPEAT_DELAY_MS), *server_args)
    width, height = SCREEN_SIZE
    log = tempfile.TemporaryFile()
    read_end, write_end = os.pipe()
    argv = ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
            "-nolisten", "tcp", "-noreset", "-br", *server_args]
    try:
        server = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=log, pass_fds=(write_end,), preexec_fn=_die_with_parent)
    except OSError as error:
        raise HarnessError(f"cannot start Xvfb: {error}; install the xvfb package") from error
    finally:
        os.close(write_end)
    try:
        number = _read_display_number(read_end, server, log, timeout)
        display = Display(f":{number}", server, log)
        _wait_until_accepting(display.name, server, timeout)
        return display
    except BaseException:
        _end_process(server)
        log.close()
        raise
    finally:
        os.close(read_end)


def _read_display_number(read_end, server, log, timeout):
    """Xvfb writes its display number to the pipe once it listens."""
    text = b""
    deadline = time.monotonic() + timeout
    while not text.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise HarnessError(f"Xvfb did not report a display number within {timeout} s")
        ready, _, _ = select.select([read_end], [], [], remaining)
        if ready:
            chunk = os.read(read_end, 64)
            if not chunk:
                raise HarnessError(f"Xvfb ended at start-up:\n{_server_log(server, log)}")
            text += chunk
    return int(text)


def _wait_until_accepting(name, server, timeout):
    deadline = time.monotonic() + timeout
    while True:
        try:
            with xlib.Connection(name):
                return
        except xlib.XError as error:
            if server.poll() is not None or time.monotonic() > deadline:
                raise HarnessError(f"Xvfb on {name} does not accept connections: {error}") from error
            time.sleep(0.05)


def _server_log(server, log):
    server.wait()
    return f"{_read_all(log)}(Xvfb exit status {server.returncode})"
