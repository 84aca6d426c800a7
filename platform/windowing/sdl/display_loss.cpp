// platform/windowing sdl backend, losing the display: what happens when the X server
// goes away under a running program.
//
// Xlib reports a broken connection to its I/O error handler on the thread that noticed
// it (the window thread) and never lets that thread go on: by default it prints a
// message and calls exit(), whose static destructors would then wait for the very
// thread that is exiting, and hang. Our handler says so in one line on standard error
// and ends the process at once with status 1, without destructors: no window can be
// shown any more, and nothing in the process can be drawn for anyone.
//
// SDL loads Xlib itself at run time, so the handler is installed through the library
// SDL already loaded, after SDL chose its x11 driver.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

constexpr const char* XLIB_NAME = "libX11.so.6";
constexpr int LOST_DISPLAY_STATUS = 1;

// Xlib's handler type, int (*)(Display*), with the display left opaque.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

// The display's name, kept from when the handler was installed.
char display_name[64] = "";

[[noreturn]] int end_on_lost_display(void*) {
    std::fprintf(stderr, "the connection to the display %s was lost; the program ends\n",
                 display_name[0] != '\0' ? display_name : "(unnamed)");
    std::fflush(stderr);
    std::_Exit(LOST_DISPLAY_STATUS);
}

void keep_display_name() {
    const char* name = std::getenv("DISPLAY");
    std::snprintf(display_name, sizeof display_name, "%s", name != nullptr ? name : "");
}

}  // namespace

void end_process_on_display_loss(std::string_view video_driver) {
    if (video_driver != "x11") return;
    void* xlib = dlopen(XLIB_NAME, RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    auto set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set_handler != nullptr) {
        keep_display_name();
        set_handler(end_on_lost_display);
    }
    dlclose(xlib);  // drops our reference only: SDL keeps the library loaded
}

}  // namespace platform::windowing::sdl
