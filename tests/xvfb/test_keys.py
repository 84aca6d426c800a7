"""Real-window test of the keyboard: xdotool types into the probe's window under Xvfb and
the probe reports the bytes read_key returns. The expected bytes are worked out by hand
from the key translation tables: a key that types a character gives its code, another
key gives 0 and a code. With the server's layout switched to German (setxkbmap), AltGr
types its characters as well as giving the key's Ctrl+Alt bytes."""

import os
import signal
import time
import unittest

import harness
import probe_runner

# (xdotool keys, expected bytes, how they come about)
KEY_CASES = [
    ("a", [97], "the character typed"),
    ("shift+a", [65], "the character typed"),
    ("ctrl+a", [1], "Ctrl+A types control character 1"),
    ("alt+a", [0, 30], "Alt with a letter; no character while Alt is down"),
    ("Return", [13], "the character typed"),
    ("Escape", [27], "the character typed"),
    ("BackSpace", [8], "the character typed"),
    ("F1", [0, 59], "F1 with no modifier: 112 - 53"),
    ("shift+F1", [0, 84], "F1 with Shift: 112 - 28"),
    ("KP_Add", [43], "a plain keypad operator types its character"),
    ("ctrl+KP_Add", [0, 144], "keypad + with Ctrl"),
    ("Home", [0, 71], "Home with no modifier"),
    ("ctrl+alt+1", [0, 1, 0, 120], "the Ctrl rule, then the Alt rule"),
    ("alt+F4", [0, 107], "F4 with Alt: 115 - 8; it closes nothing"),
]
CLOSE_PAIR = [0, 107]
HOME = [0, 71]


# Typed with the German layout on the server: AltGr counts as Ctrl+Alt for the key's own
# translation, and the character it types follows.
ALTGR_CASES = [
    (["ISO_Level3_Shift", "q"], [0, 16, ord("@")], "Alt rule for Q, then @"),
    (["ISO_Level3_Shift", "7"], [0, 7, 0, 126, ord("{")], "Ctrl rule, Alt rule for 7, then {"),
    (["ISO_Level3_Shift", "ssharp"], [ord("\\")], "no rule for the key, then \\"),
    (["z"], [ord("z")], "a plain key types the layout's character"),
]


class AltGrTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)

    def start_probe(self, layout):
        self.display.run_tool(["setxkbmap", "-layout", layout])
        self.program, self.window, _ = probe_runner.start(self.display, "pixaro altgr")
        self.display.focus(self.window)

    def hold_and_press(self, modifier, key):
        self.display.run_tool(["xdotool", "keydown", modifier, "key", key, "keyup", modifier])

    def test_german_altgr_types_at_brace_and_backslash(self):
        self.start_probe("de")
        for keys, _, _ in ALTGR_CASES:
            if len(keys) == 2:
                self.hold_and_press(*keys)
            else:
                self.display.press(keys, self.window)
        received = probe_runner.stop(self.display, self.program, self.window)
        expected = [b for _, bytes_, _ in ALTGR_CASES for b in bytes_]
        self.assertEqual(expected, received, f"{ALTGR_CASES}\n{self.program.describe_output()}")

    def test_us_right_alt_is_a_plain_alt(self):
        self.start_probe("us")
        self.hold_and_press("Alt_R", "a")
        self.hold_and_press("Alt_R", "7")
        received = probe_runner.stop(self.display, self.program, self.window)
        self.assertEqual([0, 30, 0, 126], received, self.program.describe_output())


class KeysTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display()
        self.addCleanup(self.display.stop)
        self.program, self.window, _ = probe_runner.start(self.display, "pixaro keys")

    def assert_bytes(self, expected, actual, what):
        self.assertEqual(expected, actual, f"{what}\n{self.program.describe_output()}")

    def test_keys_and_close_request_give_the_table_bytes_and_leave_the_window_open(self):
        # A first key, waited for, shows the probe has taken the focus and reads keys.
        self.display.press(["x"], self.window)
        self.assert_bytes([ord("x")], probe_runner.wait_key_bytes(self.program, 1), "first key")
        self.display.press([keys for keys, _, _ in KEY_CASES], self.window)
        self.display.request_close(self.window)
        expected = [b for _, bytes_, _ in KEY_CASES for b in bytes_] + CLOSE_PAIR
        actual = probe_runner.wait_key_bytes(self.program, 1 + len(expected))[1:]
        for at, (keys, bytes_, why) in enumerate(KEY_CASES):
            start = sum(len(case[1]) for case in KEY_CASES[:at])
            self.assertEqual(bytes_, actual[start : start + len(bytes_)],
                             f"{keys}: {why}; all bytes: {actual}\n{self.program.describe_output()}")
        self.assert_bytes(expected, actual, "the whole stream, ending with the close pair")

        self.assertTrue(self.program.running(), "Alt+F4 or the close request ended the program")
        self.assertEqual(self.window, self.display.wait_window("pixaro keys", timeout=2))
        self.assert_bytes(expected, probe_runner.stop(self.display, self.program, self.window)[1:],
                          "bytes after the close request")

    def test_text_is_windows_1252_and_characters_without_a_byte_are_dropped(self):
        self.display.add_keysyms(["eacute", "EuroSign", "Greek_alpha", "adiaeresis"])
        self.display.press(["eacute", "EuroSign", "Greek_alpha", "adiaeresis", "b"], self.window)
        received = probe_runner.stop(self.display, self.program, self.window)
        self.assert_bytes([0xE9, 0x80, 0xE4, ord("b")], received, "é € α ä b")

    def test_keys_pumped_in_one_batch_keep_their_own_modifiers(self):
        # While the probe is stopped its key events queue up, and it then handles them
        # all at once, with the modifier state at the end of the batch.
        self.display.focus(self.window)
        with self.stopped_probe():
            self.display.press(["alt+a"], self.window)  # Alt is up again by the end
        self.assert_bytes([0, 30], probe_runner.wait_key_bytes(self.program, 2),
                          "Alt+A typed a character")
        with self.stopped_probe():
            self.display.press(["a"], self.window)
            self.display.run_tool(["xdotool", "keydown", "ctrl"])  # Ctrl down by the end
        self.display.press(["b"], self.window)
        self.display.run_tool(["xdotool", "keyup", "ctrl"])
        received = probe_runner.stop(self.display, self.program, self.window)
        self.assert_bytes([0, 30, ord("a"), 2], received, "a, then Ctrl+B")

    def stopped_probe(self):
        return _Stopped(self.program.process.pid)


class HeldKeyTest(unittest.TestCase):
    def setUp(self):
        self.display = harness.start_display(key_repeat=True)
        self.addCleanup(self.display.stop)
        self.program, self.window, _ = probe_runner.start(self.display, "pixaro keys")

    def test_held_key_repeats(self):
        self.display.focus(self.window)
        self.display.run_tool(["xdotool", "keydown", "Home"])
        time.sleep(1.5)  # the server repeats after 660 ms, 25 times a second
        self.display.run_tool(["xdotool", "keyup", "Home"])
        received = probe_runner.stop(self.display, self.program, self.window)
        self.assertGreaterEqual(len(received), 3 * len(HOME), f"no repeats: {received}")
        self.assertEqual(HOME * (len(received) // len(HOME)), received,
                         f"Home held down\n{self.program.describe_output()}")


class _Stopped:
    """Holds a process stopped (SIGSTOP) for the body of a with statement, and leaves
    X time to queue the events sent meanwhile before it goes on."""

    def __init__(self, pid):
        self.pid = pid

    def __enter__(self):
        os.kill(self.pid, signal.SIGSTOP)

    def __exit__(self, *_exception):
        time.sleep(0.3)
        os.kill(self.pid, signal.SIGCONT)


if __name__ == "__main__":
    unittest.main(verbosity=2)
