// platform/windowing sdl backend, video start-up: which video driver SDL uses, starting
// and shutting down SDL video, the screen probe while no display is open, and the
// backend's table of operations.
//
// SDL is told which video driver to use (x11 when DISPLAY is set, else wayland when
// WAYLAND_DISPLAY is) unless SDL_VIDEODRIVER names one, and its offscreen and dummy
// drivers are refused unless named there: without a display, opening fails instead of
// running blind. SDL installs no signal handlers, so Ctrl-C ends the program, and the
// close box only reports a close request.
#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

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

// Names the driver SDL should use; false when there is no display to use.
bool choose_video_driver() {
    if (!environment("SDL_VIDEODRIVER").empty()) return true;
    if (!environment("DISPLAY").empty()) return SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!environment("WAYLAND_DISPLAY").empty())
        return SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return false;
}

bool driver_is_real() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (current == nullptr) return false;
    std::string_view driver = current;
    bool invisible = driver == "offscreen" || driver == "dummy";
    return !invisible || user_named_driver(driver);
}

// Initialises SDL video on this thread; false (with SDL shut down) when no real
// display is there.
bool start_video() {
    if (!choose_video_driver()) return false;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window surface is copied to the display by the video driver itself (shared
    // memory images on X11), not through an OpenGL renderer: on machines with only a
    // software OpenGL that renderer costs a rasteriser thread pool for a plain copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (driver_is_real()) return true;
    SDL_Quit();
    return false;
}

ScreenMetrics probe_sdl_metrics() {
    if (probed) return *probed;
    ScreenMetrics metrics;
    if (start_video()) {
        metrics = desktop_metrics();
        SDL_Quit();
    }
    probed = metrics;
    return metrics;
}

bool open_sdl(ScreenMetrics* metrics) {
    probed.reset();
    if (!start_video()) return false;
    if (!start_wake_events()) {
        SDL_Quit();
        return false;
    }
    end_process_on_display_loss(SDL_GetCurrentVideoDriver());
    *metrics = desktop_metrics();
    return true;
}

void close_sdl() {
    probed.reset();
    SDL_Quit();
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
