// platform/windowing headless backend: a display with a screen of 1920x1080 (or
// PIXARO_SCREEN=WIDTHxHEIGHT), a 3-pixel dialog frame and a 20-pixel caption, whose
// windows show nothing and which has no native events (the test seam posts instead).
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "windowing/display.h"

namespace platform::windowing {

namespace {

constexpr ScreenMetrics DEFAULT_METRICS{1920, 1080, 3, 3, 20};

struct HeadlessWindow final : NativeWindow {};

bool parse_positive(std::string_view text, int32_t* value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc{} && end == text.data() + text.size() && *value > 0;
}

// PIXARO_SCREEN=WIDTHxHEIGHT, both positive; anything else keeps the default size.
ScreenMetrics headless_metrics() {
    ScreenMetrics metrics = DEFAULT_METRICS;
    const char* named = std::getenv("PIXARO_SCREEN");
    if (named == nullptr) return metrics;
    std::string_view text = named;
    std::size_t cross = text.find('x');
    int32_t width = 0;
    int32_t height = 0;
    if (cross == std::string_view::npos || !parse_positive(text.substr(0, cross), &width) ||
        !parse_positive(text.substr(cross + 1), &height)) {
        return metrics;
    }
    metrics.width = width;
    metrics.height = height;
    return metrics;
}

bool open_headless(ScreenMetrics* metrics) {
    *metrics = headless_metrics();
    return true;
}

void close_headless() {}

NativeWindow* create_headless_window(HWND owner, const NativeWindowShape&) {
    auto* native = new HeadlessWindow;
    native->owner = owner;
    return native;
}

void destroy_headless_window(NativeWindow* native) {
    delete static_cast<HeadlessWindow*>(native);
}

void show_headless(NativeWindow*, bool) {}
void raise_headless(NativeWindow*) {}
void present_headless(NativeWindow*, const gdi::RECT&, std::span<const gdi::COLORREF>) {}

}  // namespace

const Display& headless_display() {
    static const Display display{"headless",
                                 headless_metrics,
                                 open_headless,
                                 close_headless,
                                 create_headless_window,
                                 destroy_headless_window,
                                 show_headless,
                                 raise_headless,
                                 present_headless,
                                 nullptr,
                                 nullptr};
    return display;
}

}  // namespace platform::windowing
