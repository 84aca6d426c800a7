// platform/windowing sdl backend, video start-up: which video driver SDL uses, starting
// and shutting down SDL video, the screen probe while no display is open, and the
// backend's table of operations.
//
// SDL is told which video driver to use (x11 when DISPLAY is set, else wayland when
// WAYLAND_DISPLAY names a compositor socket that exists) unless SDL_VIDEODRIVER names one,
// and its offscreen and dummy drivers are refused unless named there: without a display,
// opening fails instead of running blind. SDL installs no signal handlers, so Ctrl-C ends the
// program, and the close box only reports a close request.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "leak_checks.h"
#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

constexpr const char* LIBDECOR_NAME = "libdecor-0.so.0";
constexpr const char* LIBDECOR_PLUGINS = "libdecor/plugins-1";  // beside the library

// The screen read while no display was open; used under the windowing core's display lock.
std::optional<ScreenMetrics> probed;

bool user_named_driver(std::string_view driver) {
    std::string_view named = environment("SDL_VIDEODRIVER");
    while (!named.empty()) {
        std::size_t comma = named.find(',');
        if (named.substr(0, comma) == driver) return true;
        named = comma == std::string_view::npos ? "" : named.substr(comma + 1);
    }
    return false;
}

// True when WAYLAND_DISPLAY names a compositor's socket that exists: the name itself when
// it is a path, else the name in XDG_RUNTIME_DIR, where libwayland looks. Checking first
// keeps a stale or bogus setting from reaching SDL, whose failed Wayland start-up leaks and
// lets libwayland write to standard error.
bool wayland_socket_exists() {
    std::filesystem::path name = environment("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    if (name.is_relative()) {
        std::filesystem::path runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        name = runtime / name;
    }
    std::error_code error;
    return std::filesystem::is_socket(name, error) && !error;
}

// Names the driver SDL should use and returns it (the user's first choice when
// SDL_VIDEODRIVER names any); empty when there is no display to use.
std::string_view choose_video_driver() {
    std::string_view named = environment("SDL_VIDEODRIVER");
    if (!named.empty()) return named.substr(0, named.find(','));
    if (!environment("DISPLAY").empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return "x11";
    }
    if (wayland_socket_exists()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        return "wayland";
    }
    return {};
}

// SDL draws Wayland window frames through libdecor, which says on standard error that it
// found no plugin when none is installed and then draws no frame anyway: it is let in
// only where its plugins are, so that the programs write nothing of their own.
bool libdecor_has_plugins() {
    void* library = dlopen(LIBDECOR_NAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    Dl_info where{};
    void* symbol = dlsym(library, "libdecor_new");
    bool found = symbol != nullptr && dladdr(symbol, &where) != 0 && where.dli_fname != nullptr;
    std::filesystem::path folder = environment("LIBDECOR_PLUGIN_DIR");
    if (folder.empty() && found) {
        folder = std::filesystem::path(where.dli_fname).parent_path() / LIBDECOR_PLUGINS;
    }
    dlclose(library);
    std::error_code error;
    return !folder.empty() && !std::filesystem::is_empty(folder, error) && !error;
}

bool driver_is_real() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr) return false;
    std::string_view driver = current;
    bool invisible = driver == "offscreen" || driver == "dummy";
    return !invisible || user_named_driver(driver);
}

// SDL's video start-up connects to the desktop's message bus (screen saver, input
// methods), whose library keeps a buffer for the life of the process even after SDL
// shuts down.
bool init_sdl_video() {
    return keeping_for_the_process([] { return SDL_Init(SDL_INIT_VIDEO) == 0; });
}

// Initialises SDL video on this thread; false (with SDL shut down) when no real
// display is there.
bool start_video() {
    std::string_view driver = choose_video_driver();
    if (driver.empty()) return false;
    prepare_for_display(driver);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // On X11 the window surface is copied to the display by the video driver itself
    // (shared memory images), not through an OpenGL renderer: on machines with only a
    // software OpenGL that renderer costs a rasteriser thread pool for a plain copy.
    // SDL's Wayland driver has no surface of its own and always needs the renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, driver == "wayland" ? "1" : "0");
    if (driver == "wayland" && !libdecor_has_plugins()) {
        SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    }
    if (!init_sdl_video()) return false;
    if (driver_is_real()) return true;
    SDL_Quit();
    return false;
}

ScreenMetrics probe_sdl_metrics() {
    if (probed) return *probed;
    BrokenPipeBlock talking_to_the_display;
    ScreenMetrics metrics;
    if (start_video()) {
        metrics = desktop_metrics();
        SDL_Quit();
    }
    probed = metrics;
    return metrics;
}

// The display thread talks to the display from open to close.
std::optional<BrokenPipeBlock> display_thread_block;

bool open_sdl(ScreenMetrics* metrics) {
    probed.reset();
    display_thread_block.emplace();
    if (start_video() && start_events()) {
        *metrics = desktop_metrics();
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_Quit();
    end_process_if_display_lost();  // a display that was there a moment ago has gone
    display_thread_block.reset();
    return false;
}

void close_sdl() {
    probed.reset();
    forget_wayland_display();
    SDL_Quit();
    display_thread_block.reset();
}

}  // namespace

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace platform::windowing::sdl

namespace platform::windowing {

const Display& sdl_display() {
    static const Display display{"sdl",
                                 sdl::probe_sdl_metrics,
                                 sdl::open_sdl,
                                 sdl::close_sdl,
                                 sdl::create_sdl_window,
                                 sdl::destroy_sdl_window,
                                 sdl::show_sdl,
                                 sdl::raise_sdl,
                                 sdl::present_sdl,
                                 sdl::wait_sdl_events,
                                 sdl::wake_sdl};
    return display;
}

}  // namespace platform::windowing
