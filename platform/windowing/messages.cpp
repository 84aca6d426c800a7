// platform/windowing messages: the per-thread message queue, posting from any thread,
// the get/translate/dispatch loop (with presentation and display waits while idle),
// the key state of the message being handled, and the default window procedure.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "windowing/internal.h"

namespace platform::windowing {

namespace {

// Longest wait for events, so that drawing by another thread shows within a frame.
constexpr uint32_t FRAME_MS = 16;

std::atomic<std::size_t> queue_count{0};

// Owns the thread's queue; the thread's end marks it dead for waiters elsewhere.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    ~QueueHolder() {
        if (!queue) return;
        std::lock_guard lock(state().mutex);
        queue->alive = false;
        queue->progress.notify_all();
    }
};
thread_local QueueHolder this_thread_queue;

// Modifier state of the message being dispatched on this thread.
thread_local uint8_t dispatch_modifiers = 0;

bool in_filter(const MSG& message, HWND filter, UINT first, UINT last) {
    if (filter != nullptr && message.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    return message.message >= first && message.message <= last;
}

// Marks the message returned by the previous get_message as handled. A counted message
// whose translation queued a WM_CHAR passes its count on to that character.
void finish_held_message(MessageQueue& queue) {
    if (queue.holding_counted) {
        if (!queue.messages.empty() && !queue.messages.front().counted) {
            queue.messages.front().counted = true;
        } else {
            ++queue.handled;
        }
    }
    queue.holding_counted = false;
    queue.holding_paint = false;
    queue.progress.notify_all();
}

bool take_posted(MessageQueue& queue, HWND filter, UINT first, UINT last, MSG* out) {
    auto found = std::find_if(
        queue.messages.begin(), queue.messages.end(),
        [&](const QueuedMessage& q) { return in_filter(q.message, filter, first, last); });
    if (found == queue.messages.end()) return false;
    *out = found->message;
    queue.holding_counted = found->counted;
    queue.messages.erase(found);
    return true;
}

bool take_paint(MessageQueue& queue, HWND filter, MSG* out) {
    for (HWND window : queue.windows) {
        if (filter != nullptr && window != filter) continue;
        if (window->destroying || !has_update_locked(*window)) continue;
        *out = MSG{};
        out->hwnd = window;
        out->message = WM_PAINT;
        out->time = threads::get_tick_count();
        queue.holding_paint = true;
        return true;
    }
    return false;
}

bool frame_due(const MessageQueue& queue) {
    return threads::get_tick_count() - queue.last_present_tick >= FRAME_MS;
}

// Milliseconds until the next frame is due, at least 1: frames start FRAME_MS apart
// however long presenting one took, so a window keeps the display's rate.
uint32_t until_frame_due(const MessageQueue& queue) {
    uint32_t since = threads::get_tick_count() - queue.last_present_tick;
    return since + 1 >= FRAME_MS ? 1 : FRAME_MS - since;
}

void present_now(MessageQueue& queue, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    queue.last_present_tick = threads::get_tick_count();
    present_changes(queue);
    lock.lock();
}

// Waits until the next frame is due, at most one frame, for a post, an invalidation or a
// native event.
void wait_for_events(MessageQueue& queue, std::unique_lock<std::mutex>& lock) {
    const uint32_t timeout_ms = until_frame_due(queue);
    WindowingState& s = state();
    uint64_t seen = queue.wake_sequence;
    const Display* pumping =
        s.display != nullptr && s.display->wait_events != nullptr && s.display_thread == queue.owner
            ? s.display
            : nullptr;
    if (pumping != nullptr) {
        lock.unlock();
        pumping->wait_events(timeout_ms);
        lock.lock();
        return;
    }
    queue.wakeup.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                          [&] { return queue.wake_sequence != seen; });
}

}  // namespace

MSG make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG made;
    made.hwnd = window;
    made.message = message;
    made.wParam = wparam;
    made.lParam = lparam;
    made.time = threads::get_tick_count();
    return made;
}

// ---- Queues ------------------------------------------------------------------------
WindowingState& state() {
    static WindowingState* const record = new WindowingState;  // outlives every thread
    return *record;
}

MessageQueue::MessageQueue() {
    queue_count.fetch_add(1);
}
MessageQueue::~MessageQueue() {
    queue_count.fetch_sub(1);
}
std::size_t live_message_queues() {
    return queue_count.load();
}

std::shared_ptr<MessageQueue> current_queue() {
    return this_thread_queue.queue;
}

std::shared_ptr<MessageQueue> current_queue_or_make() {
    if (!this_thread_queue.queue) this_thread_queue.queue = std::make_shared<MessageQueue>();
    return this_thread_queue.queue;
}

void wake_locked(MessageQueue& queue) {
    WindowingState& s = state();
    ++queue.wake_sequence;
    queue.wakeup.notify_all();
    if (s.display != nullptr && s.display->wake != nullptr && s.display_thread == queue.owner) {
        s.display->wake();
    }
}

bool post_locked(HWND window, const MSG& message) {
    MessageQueue& queue = *window->queue;
    if (!queue.alive) return false;
    queue.messages.push_back(QueuedMessage{message, true});
    ++queue.posted;
    wake_locked(queue);
    return true;
}

// ---- Posting -------------------------------------------------------------------------
bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard lock(state().mutex);
    if (window == nullptr) {
        std::shared_ptr<MessageQueue> queue = current_queue();
        if (!queue) return false;
        queue->messages.push_back(QueuedMessage{make_message(nullptr, message, wparam, lparam)});
        ++queue->posted;
        wake_locked(*queue);
        return true;
    }
    if (!is_live_locked(window)) return false;
    return post_locked(window, make_message(window, message, wparam, lparam));
}

void post_quit_message(int exit_code) {
    std::shared_ptr<MessageQueue> queue = current_queue_or_make();
    std::lock_guard lock(state().mutex);
    queue->quit_pending = true;
    queue->quit_code = exit_code;
    wake_locked(*queue);
}

// ---- The loop ------------------------------------------------------------------------
int get_message(MSG* message, HWND filter, UINT first, UINT last) {
    std::shared_ptr<MessageQueue> queue = current_queue();
    if (!queue || message == nullptr) return -1;
    std::unique_lock lock(state().mutex);
    finish_held_message(*queue);
    bool presented = false;  // since the last wait
    for (;;) {
        if (!presented && frame_due(*queue)) {
            present_now(*queue, lock);
            presented = true;
        }
        if (take_posted(*queue, filter, first, last, message)) return 1;
        if (queue->quit_pending) {
            queue->quit_pending = false;
            *message = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quit_code), 0);
            return 0;
        }
        if (take_paint(*queue, filter, message)) return 1;
        if (!presented) {
            present_now(*queue, lock);  // the lock was released: look at the queue again
            presented = true;
            continue;
        }
        wait_for_events(*queue, lock);
        presented = false;
    }
}

bool translate_message(const MSG* message) {
    if (message == nullptr || message->message != WM_KEYDOWN || message->typed_char < 0) {
        return false;
    }
    std::lock_guard lock(state().mutex);
    if (!is_live_locked(message->hwnd)) return false;
    MSG typed = *message;
    typed.message = WM_CHAR;
    typed.wParam = static_cast<WPARAM>(static_cast<uint8_t>(message->typed_char));
    typed.typed_char = -1;
    message->hwnd->queue->messages.push_front(QueuedMessage{typed, false});
    return true;
}

LRESULT dispatch_message(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) return 0;
    WNDPROC procedure = nullptr;
    {
        std::lock_guard lock(state().mutex);
        if (!is_live_locked(message->hwnd)) return 0;
        procedure = message->hwnd->window_class->procedure;
    }
    uint8_t outer = dispatch_modifiers;
    dispatch_modifiers = message->modifiers;
    LRESULT result = procedure(message->hwnd, message->message, message->wParam, message->lParam);
    dispatch_modifiers = outer;
    return result;
}

int16_t get_key_state(uint32_t vk) {
    constexpr int16_t DOWN = -128;  // high bit set, as the platform reports a held key
    switch (vk) {
        case VK_SHIFT:
            return (dispatch_modifiers & MOD_SHIFT_DOWN) != 0 ? DOWN : 0;
        case VK_CONTROL:
            return (dispatch_modifiers & MOD_CONTROL_DOWN) != 0 ? DOWN : 0;
        case VK_MENU:
            return (dispatch_modifiers & MOD_ALT_DOWN) != 0 ? DOWN : 0;
        default:
            return 0;
    }
}

// WM_PAINT is validated here so that a procedure that leaves painting to the default
// does not receive WM_PAINT forever.
LRESULT def_window_proc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            destroy_window(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            begin_paint(window, &paint);
            end_paint(window, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace platform::windowing
