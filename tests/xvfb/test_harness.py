"""Self-test of the real-window harness: its xwd decoder and PNG writer on hand-made
data, then the whole path against a real Xvfb and a stand-in X client (window lookup,
geometry, key presses, screenshots, the close request, and every wait's timeout)."""

import os
import struct
import sys
import time
import unittest
import zlib

import harness
import xlib

HERE = os.path.dirname(os.path.abspath(__file__))


def make_xwd(width, height, pixels, bits_per_pixel, masks, lsb_first, header_order=">",
             pad_bytes=0, ncolors=0, name=b"test\0"):
    """An xwd file of true-colour pixel values (one int each, row by row)."""
    bytes_per_pixel = bits_per_pixel // 8
    stride = width * bytes_per_pixel + pad_bytes
    header_size = 100 + len(name)
    fields = [header_size, 7, 2, 24, width, height, 0, 0 if lsb_first else 1, 32,
              0 if lsb_first else 1, 32, bits_per_pixel, stride, 4, *masks, 8, 256,
              ncolors, width, height, 0, 0, 0]
    order = "little" if lsb_first else "big"
    rows = b""
    for row in range(height):
        values = pixels[row * width : (row + 1) * width]
        rows += b"".join(v.to_bytes(bytes_per_pixel, order) for v in values) + b"\xee" * pad_bytes
    colours = b"\x55" * (12 * ncolors)
    return struct.pack(f"{header_order}25I", *fields) + name + colours + rows


def decode_png(data):
    """Width, height and RGB bytes of an 8-bit RGB PNG with filter 0 rows, checking the
    signature and every chunk's CRC."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "bad signature"
    at, chunks = 8, {}
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        (crc,) = struct.unpack_from(">I", data, at + 8 + length)
        assert crc == zlib.crc32(kind + body), f"bad CRC on {kind}"
        chunks[kind] = chunks.get(kind, b"") + body
        at += 12 + length
    width, height, depth, colour_type = struct.unpack_from(">IIBB", chunks[b"IHDR"])
    assert (depth, colour_type) == (8, 2), f"depth {depth}, colour type {colour_type}"
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * 3 + 1
    assert all(raw[row * stride] == 0 for row in range(height)), "row filter is not 0"
    return width, height, b"".join(raw[r * stride + 1 : (r + 1) * stride] for r in range(height))


class XwdAndPngTest(unittest.TestCase):
    PIXELS = [0x112233, 0x445566, 0xFFFFFF, 0x000000, 0x0A0B0C, 0x808080]
    EXPECTED = [(0x11, 0x22, 0x33), (0x44, 0x55, 0x66), (255, 255, 255), (0, 0, 0),
                (0x0A, 0x0B, 0x0C), (0x80, 0x80, 0x80)]
    RGB_MASKS = (0xFF0000, 0x00FF00, 0x0000FF)

    def test_decodes_every_layout(self):
        cases = {
            "32 bpp LSB first": dict(bits_per_pixel=32, lsb_first=True),
            "32 bpp MSB first": dict(bits_per_pixel=32, lsb_first=False),
            "24 bpp LSB first, padded rows": dict(bits_per_pixel=24, lsb_first=True, pad_bytes=3),
            "24 bpp MSB first": dict(bits_per_pixel=24, lsb_first=False),
            "little-endian header, colour map": dict(bits_per_pixel=32, lsb_first=True,
                                                     header_order="<", ncolors=2),
        }
        for case, options in cases.items():
            with self.subTest(case):
                image = harness.parse_xwd(make_xwd(3, 2, self.PIXELS, masks=self.RGB_MASKS, **options))
                actual = [image.pixel(x, y) for y in range(2) for x in range(3)]
                self.assertEqual(self.EXPECTED, actual, case)

    def test_decodes_blue_first_masks_and_ten_bit_channels(self):
        bgr = harness.parse_xwd(make_xwd(1, 1, [0x332211], 32, (0xFF, 0xFF00, 0xFF0000), True))
        self.assertEqual((0x11, 0x22, 0x33), bgr.pixel(0, 0))
        ten_bit = (0x3FF << 20, 0x3FF << 10, 0x3FF)
        value = (1023 << 20) | (0 << 10) | 512
        deep = harness.parse_xwd(make_xwd(1, 1, [value], 32, ten_bit, True))
        self.assertEqual((255, 0, 127), deep.pixel(0, 0))

    def test_rejects_broken_files(self):
        good = make_xwd(3, 2, self.PIXELS, 32, self.RGB_MASKS, True)
        cases = {"truncated image": good[:-1], "short header": good[:40],
                 "not xwd": b"\0" * 200}
        for case, data in cases.items():
            with self.subTest(case), self.assertRaises(harness.HarnessError):
                harness.parse_xwd(data)

    def test_png_holds_the_pixels(self):
        image = harness.Image(3, 2, bytes(c for rgb in self.EXPECTED for c in rgb))
        self.assertEqual((3, 2, image.rgb), decode_png(image.png_bytes()))

    def test_bounds_and_crop(self):
        # 4x3, red at (1, 0) and (2, 2); the bytes 1 1 1 (pixel (0, 1) ends in 1, pixel
        # (1, 1) is 1 1 0) straddle two pixels and are not a match for (1, 1, 1).
        red, dark, other = (255, 0, 0), (1, 1, 1), (9, 1, 1)
        pixels = [other, red, other, other,
                  (0, 0, 1), (1, 1, 0), other, dark,
                  other, other, red, other]
        image = harness.Image(4, 3, bytes(c for rgb in pixels for c in rgb))
        self.assertEqual((1, 0, 2, 2), image.bounds(red))
        self.assertEqual((3, 1, 3, 1), image.bounds(dark), "only whole pixels match")
        self.assertIsNone(image.bounds((7, 7, 7)))
        part = image.crop(1, 1, 2, 2)
        self.assertEqual([(1, 1, 0), other, other, red],
                         [part.pixel(x, y) for y in range(2) for x in range(2)])
        with self.assertRaises(IndexError):
            image.crop(3, 0, 2, 1)


class LiveDisplayTest(unittest.TestCase):
    TITLE = "harness stand-in (1)"
    PLACE = harness.Geometry(40, 30, 200, 120)

    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def start_stand_in(self, title=TITLE):
        x, y, width, height = self.PLACE
        client = os.path.join(HERE, "stand_in_client.py")
        args = [client, title, str(x), str(y), str(width), str(height), "30A0F0"]
        return self.display.run_program(sys.executable, args=args)

    def test_fresh_screen_is_black(self):
        screen = self.display.screenshot()
        screen.save_png(harness.output_path("harness_fresh_screen.png"))
        self.assertEqual((1280, 1024), (screen.width, screen.height))
        self.assertEqual({(0, 0, 0): 1280 * 1024}, dict(screen.colours()))

    def test_drives_a_real_client_from_window_to_close(self):
        program = self.start_stand_in()
        window = self.display.wait_window(self.TITLE, program=program)
        self.assertEqual(self.PLACE, self.display.window_geometry(window))

        picture = self.display.screenshot(window)
        picture.save_png(harness.output_path("harness_stand_in.png"))
        self.assertEqual((200, 120), (picture.width, picture.height))
        self.assertEqual({(0x30, 0xA0, 0xF0): 200 * 120}, dict(picture.colours()))
        screen = self.display.screenshot()
        self.assertEqual((0x30, 0xA0, 0xF0), screen.pixel(40, 30))
        self.assertEqual((0, 0, 0), screen.pixel(39, 30))

        self.display.press(["a", "space", "Escape", "shift+F1"], window)
        self.display.request_close(window)
        self.assertEqual(0, program.wait(), program.describe_output())
        self.assertEqual(["key a", "key space", "key Escape", "key Shift_L", "key F1", "close"],
                         program.stdout().splitlines())

    def test_waits_end_with_errors_instead_of_hanging(self):
        started = time.monotonic()
        with self.assertRaisesRegex(harness.HarnessError, "no window titled"):
            self.display.wait_window("nobody has this title", timeout=0.5)
        ended = self.display.run_program("/bin/sh", args=["-c", "echo gone >&2; exit 3"])
        with self.assertRaisesRegex(harness.HarnessError, "status 3(.|\n)*gone"):
            self.display.wait_window("NINSOARE", program=ended)
        sleeper = self.display.run_program("/bin/sleep", args=["30"])
        with self.assertRaisesRegex(harness.HarnessError, "still running"):
            sleeper.wait(timeout=0.3)
        self.assertLess(time.monotonic() - started, 10)

    def test_close_request_to_a_missing_window_fails(self):
        with self.assertRaisesRegex(harness.HarnessError, "X error"):
            self.display.request_close(0x7FFFFF)

    def test_stop_ends_programs_and_server(self):
        program = self.start_stand_in()
        self.display.wait_window(self.TITLE, program=program)
        self.display.stop()
        self.assertFalse(program.running())
        with self.assertRaises(xlib.XError):
            xlib.Connection(self.display.name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
