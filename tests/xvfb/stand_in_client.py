"""A minimal X client for the harness self-test: one window of a given title, place,
size and background colour that takes part in WM_DELETE_WINDOW. It prints
"key NAME" for each key press it receives and "close" when asked to close, then ends
with status 0.

usage: stand_in_client.py TITLE X Y WIDTH HEIGHT RRGGBB
"""

import ctypes
import os
import sys

import xlib


def main(title, x, y, width, height, colour):
    connection = xlib.Connection(os.environ["DISPLAY"])
    x11, handle = connection.x, connection.handle
    window = x11.XCreateSimpleWindow(handle, x11.XDefaultRootWindow(handle), int(x), int(y),
                                     int(width), int(height), 0, 0, int(colour, 16))
    x11.XStoreName(handle, window, title.encode())
    delete_window = ctypes.c_ulong(connection.atom("WM_DELETE_WINDOW"))
    x11.XSetWMProtocols(handle, window, ctypes.byref(delete_window), 1)
    x11.XSelectInput(handle, window, xlib.KEY_PRESS_MASK | xlib.STRUCTURE_NOTIFY_MASK)
    x11.XMapWindow(handle, window)
    event = xlib.Event()
    while True:
        x11.XNextEvent(handle, ctypes.byref(event))
        if event.type == xlib.KEY_PRESS:
            keysym = x11.XLookupKeysym(ctypes.byref(event.xkey), 0)
            print("key", (x11.XKeysymToString(keysym) or b"?").decode(), flush=True)
        elif event.type == xlib.CLIENT_MESSAGE and event.xclient.data[0] == delete_window.value:
            print("close", flush=True)
            connection.close()
            return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
