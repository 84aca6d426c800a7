// platform/windowing sdl backend, losing the display: every way the display can fail
// under the program, from the first screen probe on, ends the process at once with one
// line on standard error naming what happened and status 1, without destructors: no
// window can be shown any more, and nothing in the process can be drawn for anyone.
//
// X11. Xlib reports a broken connection to its I/O error handler and a refused request
// (a window that another client destroyed, say) to its error handler, on the thread
// that noticed, often the window thread. Its own handlers print several lines and call
// exit(), whose static destructors would close the graph and wait for the very thread
// that is exiting. Ours are installed before SDL first connects: the backend loads Xlib
// itself and keeps it loaded for the rest of the process, so they stay in place across
// SDL's starts and shutdowns (SDL's own error handler hands errors on to the one it found).
// A write to a server that has gone raises SIGPIPE, which would end the process
// silently with status 141: the threads that talk to the display block it while they
// do, so the write fails and the I/O error handler speaks.
//
// A server that resets when its last client leaves (Xvfb without -noreset, as xvfb-run
// starts it) refuses connections while it resets. The backend keeps one idle connection
// to the server from its first contact on, so the server never sees its last client
// go between the screen probe and the window, nor between one graph and the next.
//
// A window the program destroys itself may still be named by requests that cross its
// destruction (a present already on its way, say): the errors they draw tell nothing
// about the display, and are let pass.
//
// Wayland. libwayland writes its complaints (a WAYLAND_DISPLAY that names nothing, say)
// on standard error itself: they are silenced, the failure is ours to report. SDL
// turns a lost compositor into a quit request; the backend asks libwayland whether the
// connection failed before it takes a quit request for one.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

constexpr const char* XLIB_NAME = "libX11.so.6";
constexpr const char* WAYLAND_CLIENT_NAME = "libwayland-client.so.0";
constexpr int LOST_DISPLAY_STATUS = 1;
// X protocol errors for a window that is gone: BadWindow from window requests, and
// BadDrawable from drawing into it (shared-memory image puts), whichever comes first.
constexpr unsigned char BAD_WINDOW = 3;
constexpr unsigned char BAD_DRAWABLE = 9;

// Xlib's error record, with the display left opaque.
struct XErrorEvent {
    int type;
    void* display;
    unsigned long resource_id;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

using IoErrorHandler = int (*)(void* display);
using ErrorHandler = int (*)(void* display, XErrorEvent* error);

// Xlib's calls the backend makes, found once; the library stays loaded from then on.
struct Xlib {
    void* (*open_display)(const char* name) = nullptr;
    int (*sync)(void* display, int discard) = nullptr;
    IoErrorHandler (*set_io_error_handler)(IoErrorHandler handler) = nullptr;
    ErrorHandler (*set_error_handler)(ErrorHandler handler) = nullptr;
};

// Used while opening, probing or closing the display, which the windowing core
// serialises; the handlers only read display_name.
struct LossState {
    bool xlib_loaded = false;
    Xlib xlib;
    void* held_connection = nullptr;  // the idle connection that keeps the server up
    char display_name[64] = "";
    bool wayland_log_silenced = false;
    void* wayland_display = nullptr;  // the compositor connection SDL opened
};
LossState loss;

// The X windows the program destroyed itself, the newest few: written on the display's
// thread, read by the error handler on whichever thread met the error.
constexpr std::size_t REMEMBERED_WINDOWS = 16;
std::array<std::atomic<unsigned long>, REMEMBERED_WINDOWS> own_destroyed_windows{};
std::atomic<std::size_t> next_destroyed_slot{0};

bool destroyed_by_the_program(unsigned long window) {
    for (const std::atomic<unsigned long>& slot : own_destroyed_windows) {
        if (slot.load(std::memory_order_acquire) == window) return true;
    }
    return false;
}

const char* shown_display_name() {
    return loss.display_name[0] != '\0' ? loss.display_name : "(unnamed)";
}

[[noreturn]] void end_process(const char* what) {
    std::fprintf(stderr, "%s; the program ends\n", what);
    std::fflush(stderr);
    std::_Exit(LOST_DISPLAY_STATUS);
}

int end_on_lost_connection(void*) {
    char line[160];
    std::snprintf(line, sizeof line, "the connection to the display %s was lost",
                  shown_display_name());
    end_process(line);
}

int end_on_protocol_error(void*, XErrorEvent* error) {
    char line[200];
    bool window_gone = error->error_code == BAD_WINDOW || error->error_code == BAD_DRAWABLE;
    if (window_gone && destroyed_by_the_program(error->resource_id)) return 0;
    if (window_gone) {
        std::snprintf(line, sizeof line,
                      "the window on the display %s was destroyed by another program",
                      shown_display_name());
    } else {
        std::snprintf(line, sizeof line,
                      "the display %s refused a request of the program (X error %u, request "
                      "%u.%u)",
                      shown_display_name(), error->error_code, error->request_code,
                      error->minor_code);
    }
    end_process(line);
}

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loads Xlib for the rest of the process and installs the handlers; false when Xlib
// cannot be loaded (SDL's x11 driver then cannot start either).
bool load_xlib() {
    if (loss.xlib_loaded) return true;
    void* library = dlopen(XLIB_NAME, RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return false;
    Xlib& x = loss.xlib;
    if (!find(library, "XOpenDisplay", x.open_display) || !find(library, "XSync", x.sync) ||
        !find(library, "XSetIOErrorHandler", x.set_io_error_handler) ||
        !find(library, "XSetErrorHandler", x.set_error_handler)) {
        dlclose(library);
        return false;
    }
    x.set_io_error_handler(end_on_lost_connection);
    x.set_error_handler(end_on_protocol_error);
    loss.xlib_loaded = true;  // never closed: the handlers must outlive every SDL start
    return true;
}

void keep_display_name() {
    std::snprintf(loss.display_name, sizeof loss.display_name, "%s",
                  std::string(environment("DISPLAY")).c_str());
}

void ignore_wayland_log(const char*, va_list) {}

void silence_wayland_log() {
    if (loss.wayland_log_silenced) return;
    void* library = dlopen(WAYLAND_CLIENT_NAME, RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return;
    using SetLogHandler = void (*)(void (*)(const char*, va_list));
    SetLogHandler set_handler = nullptr;
    if (!find(library, "wl_log_set_handler_client", set_handler)) {
        dlclose(library);
        return;
    }
    set_handler(ignore_wayland_log);
    loss.wayland_log_silenced = true;  // kept loaded, so the handler stays
}

sigset_t broken_pipe_signal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

// Takes a SIGPIPE that a failed write left pending on this thread, before the thread
// lets the signal through again.
void discard_pending_broken_pipe() {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) != 1) return;
    sigset_t set = broken_pipe_signal();
    timespec no_wait{0, 0};
    sigtimedwait(&set, nullptr, &no_wait);
}

bool compositor_lost() {
    if (loss.wayland_display == nullptr) return false;
    void* library = dlopen(WAYLAND_CLIENT_NAME, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    using GetError = int (*)(void* display);
    GetError get_error = nullptr;
    bool lost =
        find(library, "wl_display_get_error", get_error) && get_error(loss.wayland_display) != 0;
    dlclose(library);  // drops our reference only: SDL keeps the library loaded
    return lost;
}

}  // namespace

void prepare_for_display(std::string_view video_driver) {
    if (video_driver == "wayland") silence_wayland_log();
    if (video_driver != "x11" || !load_xlib()) return;
    keep_display_name();
    if (loss.held_connection == nullptr) loss.held_connection = loss.xlib.open_display(nullptr);
}

void watch_wayland_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND) {
        loss.wayland_display = info.info.wl.display;
    }
}

void end_process_if_display_lost() {
    // A round trip on the idle connection: a server that has gone calls the handler.
    if (loss.held_connection != nullptr) loss.xlib.sync(loss.held_connection, 0);
    if (compositor_lost()) {
        char line[160];
        std::snprintf(line, sizeof line, "the connection to the Wayland compositor %s was lost",
                      std::string(environment("WAYLAND_DISPLAY")).c_str());
        end_process(line);
    }
}

void note_window_destroyed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    std::size_t slot = next_destroyed_slot.fetch_add(1, std::memory_order_relaxed);
    own_destroyed_windows[slot % REMEMBERED_WINDOWS].store(info.info.x11.window,
                                                           std::memory_order_release);
}

void forget_wayland_display() {
    loss.wayland_display = nullptr;
}

BrokenPipeBlock::BrokenPipeBlock() {
    sigset_t set = broken_pipe_signal();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
}

BrokenPipeBlock::~BrokenPipeBlock() {
    if (sigismember(&before_, SIGPIPE) == 1) return;
    discard_pending_broken_pipe();
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace platform::windowing::sdl
