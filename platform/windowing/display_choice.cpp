// platform/windowing display choice: which backend PIXARO_VIDEO names, and the screen
// metrics of the open display or, while none is open, of the one that would open.
#include <cstdlib>
#include <string_view>

#include "windowing/internal.h"

namespace platform::windowing {

const Display* choose_display() {
    const char* named = std::getenv("PIXARO_VIDEO");
    std::string_view name = named != nullptr ? named : "";
    if (name.empty() || name == "sdl") return &sdl_display();
    if (name == "headless") return &headless_display();
    return nullptr;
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
