// Real-window probe for the Xvfb tests: opens a graph titled by its one argument, closes
// it, and then names the window it had in a request of its own, as a request that crossed
// the window's destruction would. The server refuses it (BadWindow); a program that
// destroyed the window itself must take that for what it is and go on.
//
//     pixaro_late_request_probe TITLE
//
// Standard output: "went on" once the refused request is behind it. Status 0 then; 2
// when the window could not be opened or found.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

#include "pixaro/pixaro.h"

namespace {

constexpr int FAILED = 2;

// The top-level window of the server titled title, 0 for none.
Window window_titled(Display* display, const char* title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, title) == 0) found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return FAILED;
    int16_t driver = pixaro::DRV_256_COLORS, mode = pixaro::MODE_640X480;
    pixaro::gr_open(driver, mode, argv[1]);
    if (!pixaro::gr_is_open()) return FAILED;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return FAILED;
    Window window = window_titled(display, argv[1]);
    if (window == 0) return FAILED;
    pixaro::gr_close();
    XMapWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("went on\n");
    return 0;
}
