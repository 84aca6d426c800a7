// platform/windowing headless seam: drives the newest window as a user would (keys,
// close box, exposure) and reads what it shows, for tests in the same process.
#include <chrono>

#include "platform/headless.h"
#include "windowing/internal.h"

namespace platform::headless {

namespace wnd = platform::windowing;

namespace {

// wait_idle gives up after this long, so a window thread stuck in a procedure cannot
// hang a test run.
constexpr auto IDLE_PATIENCE = std::chrono::seconds(10);

wnd::HWND latest_window() {
    std::lock_guard lock(wnd::state().mutex);
    return wnd::latest_window_locked();
}

uint8_t modifier_bits(bool shift, bool ctrl, bool alt) {
    return static_cast<uint8_t>((shift ? wnd::MOD_SHIFT_DOWN : 0) |
                                (ctrl ? wnd::MOD_CONTROL_DOWN : 0) | (alt ? wnd::MOD_ALT_DOWN : 0));
}

bool idle(const wnd::MessageQueue& queue, uint64_t target) {
    if (!queue.alive || queue.windows.empty()) return true;
    return queue.handled >= target && !queue.holding_paint && !wnd::queue_has_update_locked(queue);
}

}  // namespace

void press_key(uint32_t vk, bool shift, bool ctrl, bool alt) {
    wnd::HWND window = latest_window();
    if (window == nullptr) return;
    uint8_t modifiers = modifier_bits(shift, ctrl, alt);
    wnd::report_key_down(window, vk, modifiers, wnd::us_layout_char(vk, modifiers), false);
}

void type_char(uint8_t ch) {
    if (wnd::HWND window = latest_window()) wnd::report_char(window, ch, 0);
}

void close_box() {
    if (wnd::HWND window = latest_window()) wnd::report_close(window);
}

void expose(int x1, int y1, int x2, int y2) {
    gdi::RECT area{x1, y1, x2, y2};
    if (wnd::HWND window = latest_window()) wnd::report_expose(window, &area);
}

uint32_t window_pixel(int x, int y) {
    wnd::WindowingState& s = wnd::state();
    std::lock_guard seam_lock(s.seam_mutex);
    wnd::HWND window = nullptr;
    threads::CRITICAL_SECTION* surface_lock = nullptr;
    {
        std::lock_guard lock(s.mutex);
        window = wnd::latest_window_locked();
        if (window == nullptr) return 0;
        surface_lock = window->surface_lock;
    }
    if (x < 0 || y < 0 || x >= window->client_width || y >= window->client_height) {
        return gdi::CLR_INVALID;
    }
    threads::SectionGuard guard(*surface_lock);
    return gdi::framebuffer_pixel(window->framebuffer, x, y);
}

bool window_visible() {
    std::lock_guard lock(wnd::state().mutex);
    wnd::HWND window = wnd::latest_window_locked();
    return window != nullptr && window->visible;
}

std::string window_title() {
    std::lock_guard lock(wnd::state().mutex);
    wnd::HWND window = wnd::latest_window_locked();
    return window != nullptr ? window->title : std::string();
}

uint32_t window_style() {
    std::lock_guard lock(wnd::state().mutex);
    wnd::HWND window = wnd::latest_window_locked();
    return window != nullptr ? window->style : 0;
}

// Counts rather than sleeps: every counted message posted before the call has been
// handled, no WM_PAINT is being handled and no update region is left. On the window's
// own thread it returns at once, since waiting there could never end.
void wait_idle() {
    std::unique_lock lock(wnd::state().mutex);
    wnd::HWND window = wnd::latest_window_locked();
    if (window == nullptr) return;
    std::shared_ptr<wnd::MessageQueue> queue = window->queue;
    if (queue->owner == std::this_thread::get_id()) return;
    uint64_t target = queue->posted;
    queue->progress.wait_for(lock, IDLE_PATIENCE, [&] { return idle(*queue, target); });
}

}  // namespace platform::headless
