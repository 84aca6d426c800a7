// platform/windowing synthesized input: keystrokes and close requests sent to a window
// along the path real input takes (the display reports), and the wait until a window's
// thread has handled its input.
#include <chrono>

#include "windowing/internal.h"

namespace platform::windowing {

namespace {

bool is_live(HWND window) {
    std::lock_guard lock(state().mutex);
    return is_live_locked(window);
}

bool idle(const MessageQueue& queue, uint64_t target) {
    if (!queue.alive || queue.windows.empty()) return true;
    return queue.handled >= target && !queue.holding_paint && !queue_has_update_locked(queue);
}

}  // namespace

bool send_keystroke(HWND window, uint32_t vk, uint8_t modifiers) {
    if (!is_live(window)) return false;
    report_key_down(window, vk, modifiers, us_layout_char(vk, modifiers), false);
    report_key_up(window, vk, modifiers);
    return true;
}

bool send_close_request(HWND window) {
    if (!is_live(window)) return false;
    report_close(window);
    return true;
}

// Counts rather than sleeps: every counted message posted before the call has been
// handled, no WM_PAINT is being handled and no update region is left.
bool wait_for_input_idle(HWND window, uint32_t timeout_ms) {
    std::unique_lock lock(state().mutex);
    if (!is_listed_locked(window)) return true;
    std::shared_ptr<MessageQueue> queue = window->queue;
    if (queue->owner == std::this_thread::get_id()) return true;
    uint64_t target = queue->posted;
    return queue->progress.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                    [&] { return idle(*queue, target); });
}

}  // namespace platform::windowing
