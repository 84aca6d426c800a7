// platform/windowing display choice: which backend PIXARO_VIDEO names, and the screen
// metrics of the open display or, while none is open, of the one that would open.
#include <cstdlib>
#include <string>
#include <string_view>

#include "windowing/internal.h"

namespace platform::windowing {

namespace {

struct DisplayName {
    std::string_view name;
    const Display& (*display)();
};
constexpr DisplayName DISPLAYS[] = {{"sdl", sdl_display}, {"headless", headless_display}};

std::string_view chosen_name() {
    const char* named = std::getenv("PIXARO_VIDEO");
    return named != nullptr && *named != '\0' ? named : DISPLAYS[0].name;
}

}  // namespace

const Display* choose_display() {
    std::string_view name = chosen_name();
    for (const DisplayName& entry : DISPLAYS) {
        if (entry.name == name) return &entry.display();
    }
    return nullptr;
}

std::string display_choice_error() {
    if (choose_display() != nullptr) return "";
    std::string error =
        "PIXARO_VIDEO=" + std::string(chosen_name()) + " names no display; the valid values are";
    for (const DisplayName& entry : DISPLAYS) {
        error += (&entry == DISPLAYS ? " " : " and ") + std::string(entry.name);
    }
    return error;
}

// An unknown display still answers with a nominal screen; creating a window fails.
ScreenMetrics current_metrics() {
    WindowingState& s = state();
    std::lock_guard display_lock(s.display_mutex);
    {
        std::lock_guard lock(s.mutex);
        if (s.display != nullptr) return s.metrics;
    }
    const Display* chosen = choose_display();
    return chosen != nullptr ? chosen->probe_metrics() : ScreenMetrics{};
}

int get_system_metrics(int index) {
    ScreenMetrics metrics = current_metrics();
    switch (index) {
        case SM_CXSCREEN:
            return metrics.width;
        case SM_CYSCREEN:
            return metrics.height;
        case SM_CXDLGFRAME:
            return metrics.frame_x;
        case SM_CYDLGFRAME:
            return metrics.frame_y;
        case SM_CYCAPTION:
            return metrics.caption;
        default:
            return 0;
    }
}

}  // namespace platform::windowing
