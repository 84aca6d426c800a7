// platform/windowing sdl backend: a real window through SDL2 (video init and shutdown,
// screen metrics, native windows, presenting framebuffer pixels, event waits and
// wake-ups from other threads).
//
// SDL is told which video driver to use (x11 when DISPLAY is set, else wayland when
// WAYLAND_DISPLAY is) unless SDL_VIDEODRIVER names one, and its offscreen and dummy
// drivers are refused unless named there: without a display, opening fails instead of
// running blind. SDL installs no signal handlers, so Ctrl-C ends the program, and the
// close box only reports a close request.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

// What the backend keeps while the display is open; used on the display's thread,
// except wake_event_type and wake_pending, which wake uses from any thread.
struct SdlState {
    std::vector<SdlWindow*> windows;
    std::atomic<uint32_t> wake_event_type{0};
    std::atomic<bool> wake_pending{false};
    std::optional<ScreenMetrics> probed;  // the screen read while no display was open
};
SdlState sdl_state;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    if (driver_is_real()) return true;
    SDL_Quit();
    return false;
}

ScreenMetrics desktop_metrics() {
    ScreenMetrics metrics;  // a nominal screen unless the display says otherwise
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        metrics.width = mode.w;
        metrics.height = mode.h;
    }
    return metrics;  // SDL sizes the client area itself: no frame, no caption
}

ScreenMetrics probe_sdl_metrics() {
    if (sdl_state.probed) return *sdl_state.probed;
    ScreenMetrics metrics;
    if (start_video()) {
        metrics = desktop_metrics();
        SDL_Quit();
    }
    sdl_state.probed = metrics;
    return metrics;
}

bool open_sdl(ScreenMetrics* metrics) {
    sdl_state.probed.reset();
    if (!start_video()) return false;
    uint32_t wake_type = SDL_RegisterEvents(1);
    if (wake_type == static_cast<uint32_t>(-1)) {
        SDL_Quit();
        return false;
    }
    sdl_state.wake_event_type = wake_type;
    sdl_state.wake_pending = false;
    *metrics = desktop_metrics();
    return true;
}

void close_sdl() {
    sdl_state.probed.reset();
    SDL_Quit();
}

NativeWindow* create_sdl_window(HWND owner, const NativeWindowSpec& spec) {
    uint32_t flags = SDL_WINDOW_HIDDEN | (spec.popup ? SDL_WINDOW_BORDERLESS : 0);
    SDL_Window* window = SDL_CreateWindow(windows_1252_to_utf8(spec.title).c_str(), spec.x, spec.y,
                                          spec.client_width, spec.client_height, flags);
    if (window == nullptr) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, 0);  // black, as the framebuffer starts
    auto* native = new SdlWindow;
    native->owner = owner;
    native->window = window;
    SDL_SetWindowData(window, "pixaro", native);
    sdl_state.windows.push_back(native);
    return native;
}

void destroy_sdl_window(NativeWindow* native) {
    auto* sdl_window = static_cast<SdlWindow*>(native);
    std::erase(sdl_state.windows, sdl_window);
    SDL_DestroyWindow(sdl_window->window);
    delete sdl_window;
}

void show_sdl(NativeWindow* native, bool visible) {
    SDL_Window* window = static_cast<SdlWindow*>(native)->window;
    if (visible) {
        SDL_ShowWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

void raise_sdl(NativeWindow* native) {
    SDL_RaiseWindow(static_cast<SdlWindow*>(native)->window);
}

// Copies COLORREF pixels (red in the low byte: SDL's ABGR8888) into the window surface,
// in whatever format it has, and pushes that rectangle to the screen.
void present_sdl(NativeWindow* native, const gdi::RECT& area,
                 std::span<const gdi::COLORREF> pixels) {
    SDL_Window* window = static_cast<SdlWindow*>(native)->window;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (surface == nullptr || area.left < 0 || area.top < 0 || area.right > surface->w ||
        area.bottom > surface->h || pixels.size() < static_cast<std::size_t>(width) * height) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* target = static_cast<uint8_t*>(surface->pixels) + area.top * surface->pitch +
                   area.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4,
                      surface->format->format, target, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect rect{area.left, area.top, width, height};
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

void wait_sdl_events(uint32_t timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) == 0) return;
    uint32_t wake_type = sdl_state.wake_event_type;
    do {
        if (event.type == wake_type) sdl_state.wake_pending = false;
        handle_event(event, wake_type);
    } while (SDL_PollEvent(&event) != 0);
}

// One wake-up event at a time is enough: the waiter looks at its queue after any event.
void wake_sdl() {
    if (sdl_state.wake_pending.exchange(true)) return;
    SDL_Event event{};
    event.type = sdl_state.wake_event_type;
    if (SDL_PushEvent(&event) != 1) sdl_state.wake_pending = false;
}

}  // namespace

void close_all_windows() {
    for (SdlWindow* native : sdl_state.windows)
        report_close(native->owner);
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
