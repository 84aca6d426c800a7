// platform/windowing sdl backend: a real window through SDL2 (video init and shutdown,
// screen metrics, native windows, presenting framebuffer pixels, event waits and
// wake-ups from other threads).
//
// SDL is told which video driver to use (x11 when DISPLAY is set, else wayland when
// WAYLAND_DISPLAY is) unless SDL_VIDEODRIVER names one, and its offscreen and dummy
// drivers are refused unless named there: without a display, opening fails instead of
// running blind. SDL installs no signal handlers, so Ctrl-C ends the program, and the
// close box only reports a close request.
//
// Zoom: small client areas are shown enlarged by a whole factor, each client pixel as a
// square of screen pixels, as a desktop scales a program that knows nothing of its
// pixel density. The factor is PIXARO_ZOOM (1 to 8) or else the display's scale from its
// DPI, lowered until the window fits the usable screen. Everything above the backend
// keeps the client size: framebuffer, presented areas and events.
//
// The Print key saves a screenshot (see save_screenshot); programs get no key byte
// for it in any case.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    // The window surface is copied to the display by the video driver itself (shared
    // memory images on X11), not through an OpenGL renderer: on machines with only a
    // software OpenGL that renderer costs a rasteriser thread pool for a plain copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    end_process_on_display_loss(SDL_GetCurrentVideoDriver());
    *metrics = desktop_metrics();
    return true;
}

void close_sdl() {
    sdl_state.probed.reset();
    SDL_Quit();
}

constexpr int MAX_ZOOM = 8;
constexpr float UNSCALED_DPI = 96.0f;
// A display counts as scaled by n from n x 96 DPI less this much (an 180-DPI panel is 2x).
constexpr float DPI_TOLERANCE = 16.0f;

// PIXARO_ZOOM as a factor, 0 when unset; a bad value is reported and ignored.
int requested_zoom() {
    std::string_view text = environment("PIXARO_ZOOM");
    if (text.empty()) return 0;
    int zoom = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    if (error == std::errc() && end == text.data() + text.size() && zoom >= 1 && zoom <= MAX_ZOOM) {
        return zoom;
    }
    std::fprintf(stderr, "pixaro: PIXARO_ZOOM=%.*s is not a whole number from 1 to %d; ignored\n",
                 static_cast<int>(text.size()), text.data(), MAX_ZOOM);
    return 0;
}

int display_scale() {
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || dpi <= 0) return 1;
    return std::clamp(static_cast<int>((dpi + DPI_TOLERANCE) / UNSCALED_DPI), 1, MAX_ZOOM);
}

// The largest factor up to the wanted one at which the window still fits the screen.
int zoom_for(const NativeWindowShape& shape) {
    int wanted = requested_zoom();
    if (wanted == 0) wanted = display_scale();
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int zoom = wanted;
    while (zoom > 1 &&
           (shape.client_width * zoom > usable.w || shape.client_height * zoom > usable.h)) {
        --zoom;
    }
    return zoom;
}

// Keeps the enlarged window centred where the client-sized one would have been.
int zoomed_position(int position, int size, int zoom) {
    return std::max(0, position - size * (zoom - 1) / 2);
}

NativeWindow* create_sdl_window(HWND owner, const NativeWindowShape& shape) {
    uint32_t flags = SDL_WINDOW_HIDDEN | (shape.popup ? SDL_WINDOW_BORDERLESS : 0);
    int zoom = zoom_for(shape);
    SDL_Window* window =
        SDL_CreateWindow(windows_1252_to_utf8(shape.title).c_str(),
                         zoomed_position(shape.x, shape.client_width, zoom),
                         zoomed_position(shape.y, shape.client_height, zoom),
                         shape.client_width * zoom, shape.client_height * zoom, flags);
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
    native->zoom = zoom;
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

// Repeats each pixel of a converted area zoom times across and each row zoom times down.
void enlarge(const uint8_t* source, int width, int height, int bytes_per_pixel, int zoom,
             uint8_t* target, int target_pitch) {
    std::size_t row_bytes = static_cast<std::size_t>(width) * zoom * bytes_per_pixel;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<std::size_t>(y) * width * bytes_per_pixel;
        uint8_t* first = target + static_cast<std::size_t>(y) * zoom * target_pitch;
        uint8_t* out = first;
        for (int x = 0; x < width; ++x, in += bytes_per_pixel) {
            for (int copy = 0; copy < zoom; ++copy, out += bytes_per_pixel)
                std::memcpy(out, in, bytes_per_pixel);
        }
        for (int copy = 1; copy < zoom; ++copy)
            std::memcpy(first + static_cast<std::size_t>(copy) * target_pitch, first, row_bytes);
    }
}

// Copies COLORREF pixels (red in the low byte: SDL's ABGR8888) into the window surface,
// in whatever format it has and enlarged by the window's zoom, and pushes that rectangle
// to the screen.
void present_sdl(NativeWindow* native, const gdi::RECT& area,
                 std::span<const gdi::COLORREF> pixels) {
    auto* sdl_window = static_cast<SdlWindow*>(native);
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window->window);
    int zoom = sdl_window->zoom;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (surface == nullptr || area.left < 0 || area.top < 0 || area.right * zoom > surface->w ||
        area.bottom * zoom > surface->h ||
        pixels.size() < static_cast<std::size_t>(width) * height) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    int bytes_per_pixel = surface->format->BytesPerPixel;
    auto* target = static_cast<uint8_t*>(surface->pixels) + area.top * zoom * surface->pitch +
                   area.left * zoom * bytes_per_pixel;
    if (zoom == 1) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4,
                          surface->format->format, target, surface->pitch);
    } else {
        std::vector<uint8_t>& converted = sdl_window->scratch;
        converted.resize(static_cast<std::size_t>(width) * height * bytes_per_pixel);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4,
                          surface->format->format, converted.data(), width * bytes_per_pixel);
        enlarge(converted.data(), width, height, bytes_per_pixel, zoom, target, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect rect{area.left * zoom, area.top * zoom, width * zoom, height * zoom};
    SDL_UpdateWindowSurfaceRects(sdl_window->window, &rect, 1);
}

// The Print key asks for a screenshot of the window that has the keyboard.
bool is_screenshot_key(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
           event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN;
}

void save_screenshot_for(const SDL_KeyboardEvent& key) {
    SDL_Window* window = SDL_GetWindowFromID(key.windowID);
    auto* native =
        window != nullptr ? static_cast<SdlWindow*>(SDL_GetWindowData(window, "pixaro")) : nullptr;
    if (native != nullptr) save_screenshot(native->owner);
}

void wait_sdl_events(uint32_t timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) == 0) return;
    uint32_t wake_type = sdl_state.wake_event_type;
    do {
        if (event.type == wake_type) sdl_state.wake_pending = false;
        if (is_screenshot_key(event)) save_screenshot_for(event.key);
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
