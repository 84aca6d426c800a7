"""The few libX11 calls the real-window tests make themselves, through ctypes.

The harness uses them to check that a new X server accepts connections, to send a
window the window manager's close request and to add keys to the layout; the self-test's
stand-in client uses them
to be a minimal X program. X errors are recorded instead of ending the process, which
is what libX11's default error handler would do.
"""

import ctypes
import ctypes.util

# Event types and masks from X.h.
KEY_PRESS = 2
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
KEY_PRESS_MASK = 1 << 0
STRUCTURE_NOTIFY_MASK = 1 << 17
NO_EVENT_MASK = 0
CURRENT_TIME = 0


class XError(Exception):
    """An X request failed, or libX11 could not be loaded or connect."""


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class KeyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("root", ctypes.c_ulong),
        ("subwindow", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("x_root", ctypes.c_int),
        ("y_root", ctypes.c_int),
        ("state", ctypes.c_uint),
        ("keycode", ctypes.c_uint),
        ("same_screen", ctypes.c_int),
    ]


class Event(ctypes.Union):
    """XEvent: 24 longs, of which each event kind uses a prefix."""

    _fields_ = [
        ("type", ctypes.c_int),
        ("xclient", ClientMessageEvent),
        ("xkey", KeyEvent),
        ("pad", ctypes.c_long * 24),
    ]


class _ErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong),
        ("error_code", ctypes.c_ubyte),
        ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(
    ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_ErrorEvent)
)

_library = None
_error_handler = None
_errors = []


def _declare(library, name, restype, *argtypes):
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = list(argtypes)


def _load():
    """Loads libX11 once, declares the calls used here and installs the error recorder."""
    global _library, _error_handler
    if _library is not None:
        return _library
    path = ctypes.util.find_library("X11") or "libX11.so.6"
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        raise XError(f"cannot load libX11 ({path}): {error}; install libx11-6") from error
    p, ul, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    _declare(library, "XOpenDisplay", p, ctypes.c_char_p)
    _declare(library, "XCloseDisplay", i, p)
    _declare(library, "XSync", i, p, i)
    _declare(library, "XInternAtom", ul, p, ctypes.c_char_p, i)
    _declare(library, "XSendEvent", i, p, ul, i, ctypes.c_long, ctypes.POINTER(Event))
    _declare(library, "XDefaultRootWindow", ul, p)
    _declare(library, "XCreateSimpleWindow", ul, p, ul, i, i, ctypes.c_uint,
             ctypes.c_uint, ctypes.c_uint, ul, ul)
    _declare(library, "XStoreName", i, p, ul, ctypes.c_char_p)
    _declare(library, "XSetWMProtocols", i, p, ul, ctypes.POINTER(ul), i)
    _declare(library, "XSelectInput", i, p, ul, ctypes.c_long)
    _declare(library, "XMapWindow", i, p, ul)
    _declare(library, "XNextEvent", i, p, ctypes.POINTER(Event))
    _declare(library, "XLookupKeysym", ul, ctypes.POINTER(KeyEvent), i)
    _declare(library, "XKeysymToString", ctypes.c_char_p, ul)
    _declare(library, "XSetErrorHandler", p, _ERROR_HANDLER_TYPE)
    _declare(library, "XDisplayKeycodes", i, p, ctypes.POINTER(i), ctypes.POINTER(i))
    _declare(library, "XGetKeyboardMapping", ctypes.POINTER(ul), p, ctypes.c_ubyte, i,
             ctypes.POINTER(i))
    _declare(library, "XChangeKeyboardMapping", i, p, i, i, ctypes.POINTER(ul), i)
    _declare(library, "XStringToKeysym", ul, ctypes.c_char_p)
    _declare(library, "XFree", i, p)

    def record_error(_display, event):
        _errors.append((event.contents.error_code, event.contents.request_code))
        return 0

    _error_handler = _ERROR_HANDLER_TYPE(record_error)
    library.XSetErrorHandler(_error_handler)
    _library = library
    return library


class Connection:
    """One connection to an X server; use it in a with-block so it is closed."""

    def __init__(self, display_name):
        self.x = _load()
        self.handle = self.x.XOpenDisplay(display_name.encode())
        if not self.handle:
            raise XError(f"cannot connect to X display {display_name}")

    def __enter__(self):
        return self

    def __exit__(self, *_exception):
        self.close()

    def close(self):
        if self.handle:
            self.x.XCloseDisplay(self.handle)
            self.handle = None

    def atom(self, name):
        return self.x.XInternAtom(self.handle, name.encode(), 0)

    def sync_and_check(self, what):
        """Waits until the server has handled every request; raises if one failed."""
        del _errors[:]
        self.x.XSync(self.handle, 0)
        if _errors:
            code, request = _errors[0]
            raise XError(f"{what} failed: X error {code} on request {request}")

    def free_keycodes(self):
        """The keycodes the layout leaves without any keysym, lowest first."""
        low, high = ctypes.c_int(), ctypes.c_int()
        self.x.XDisplayKeycodes(self.handle, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_keycode = ctypes.c_int()
        symbols = self.x.XGetKeyboardMapping(self.handle, low.value, count,
                                             ctypes.byref(per_keycode))
        if not symbols:
            raise XError("XGetKeyboardMapping gave no keyboard mapping")
        try:
            width = per_keycode.value
            return [low.value + code for code in range(count)
                    if not any(symbols[code * width + k] for k in range(width))]
        finally:
            self.x.XFree(ctypes.cast(symbols, ctypes.c_void_p))

    def add_keysyms(self, names):
        """Gives each named keysym a keycode of its own among the free ones."""
        free = self.free_keycodes()
        if len(free) < len(names):
            raise XError(f"only {len(free)} keycodes are free for {len(names)} keysyms")
        for code, name in zip(free, names):
            keysym = self.x.XStringToKeysym(name.encode())
            if keysym == 0:
                raise XError(f"no keysym is named {name}")
            symbol = ctypes.c_ulong(keysym)
            self.x.XChangeKeyboardMapping(self.handle, code, 1, ctypes.byref(symbol), 1)
        self.sync_and_check(f"adding the keysyms {names}")

    def send_delete_window(self, window):
        """Sends the ICCCM WM_DELETE_WINDOW client message that a window manager sends
        when the user clicks the close box; the program decides what to do with it."""
        event = Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = CURRENT_TIME
        self.x.XSendEvent(self.handle, window, 0, NO_EVENT_MASK, ctypes.byref(event))
        self.sync_and_check(f"sending WM_DELETE_WINDOW to window {window:#x}")
