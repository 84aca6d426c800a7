// platform/windowing sdl backend, screen metrics and zoom: the desktop's size, and the
// whole factor by which a window's client area is shown enlarged.
//
// Zoom: small client areas are shown enlarged by a whole factor, each client pixel as a
// square of screen pixels, as a desktop scales a program that knows nothing of its
// pixel density. The factor is PIXARO_ZOOM (1 to 8) or else the display's scale from its
// DPI, lowered until the window fits the usable screen. Everything above the backend
// keeps the client size: framebuffer, presented areas and events.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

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

}  // namespace

ScreenMetrics desktop_metrics() {
    ScreenMetrics metrics;  // a nominal screen unless the display says otherwise
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        metrics.width = mode.w;
        metrics.height = mode.h;
    }
    return metrics;  // SDL sizes the client area itself: no frame, no caption
}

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

}  // namespace platform::windowing::sdl
