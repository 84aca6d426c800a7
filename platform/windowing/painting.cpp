// platform/windowing painting: update regions (invalidate, query, begin/end paint) and
// presenting the framebuffer changes of a thread's windows to the display.
#include <algorithm>

#include "windowing/internal.h"

namespace platform::windowing {

namespace {

// A width or height of zero or less counts as empty, so the zeroed RECT{} that begin_paint stores
// means there is nothing to paint.
bool is_empty(const gdi::RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

gdi::RECT intersection(const gdi::RECT& a, const gdi::RECT& b) {
    // Rectangles that do not overlap give an inverted rectangle that callers must test with
    // is_empty: {0,0,10,10} and {20,20,30,30} give {20,20,10,10}.
    return gdi::RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

gdi::RECT bounding_union(const gdi::RECT& a, const gdi::RECT& b) {
    // The result is a bounding box, not an exact union: {0,0,10,10} and {20,0,30,10} give
    // {0,0,30,10}, which includes the gap. Empty inputs are skipped so that RECT{} does not
    // stretch the box back to the origin.
    if (is_empty(a)) return b;
    if (is_empty(b)) return a;
    return gdi::RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

gdi::RECT client_of(const Window& window) {
    return gdi::RECT{0, 0, window.client_width, window.client_height};
}

void present_window(Window& window, const Display& display) {
    gdi::RECT changed;
    {
        // The surface lock is held only while the changes are copied out, so a thread drawing into
        // the framebuffer is not blocked while the display presents.
        threads::SectionGuard guard(surface_lock_of(window));
        changed = gdi::take_framebuffer_changes(window.framebuffer, window.present_buffer);
    }
    if (is_empty(changed)) return;
    // The span passed on covers exactly the changed area, row by row: a 4 by 3 change gives 12
    // pixels.
    std::size_t count = static_cast<std::size_t>(changed.right - changed.left) *
                        static_cast<std::size_t>(changed.bottom - changed.top);
    display.present(window.native, changed,
                    std::span<const gdi::COLORREF>(window.present_buffer.data(), count));
}

}  // namespace

threads::CRITICAL_SECTION& surface_lock_of(Window& window) {
    std::lock_guard lock(state().mutex);
    threads::CRITICAL_SECTION* chosen = window.surface_lock;
    // When the caller has deleted their critical section, the window's own lock is used instead.
    return threads::critical_section_exists(*chosen) ? *chosen : window.own_lock;
}

bool has_update_locked(const Window& window) {
    return !is_empty(window.update);
}

bool queue_has_update_locked(const MessageQueue& queue) {
    return std::any_of(queue.windows.begin(), queue.windows.end(),
                       [](HWND window) { return has_update_locked(*window); });
}

void present_changes(MessageQueue& queue) {
    // Show and raise requests are applied first, so that presenting uses the native window state
    // that the callers asked for.
    sync_native_windows(queue);
    QueueWindows listed = windows_of(queue);
    for (HWND window : listed.windows)
        present_window(*window, *listed.display);
}

// ---- Update regions ---------------------------------------------------------------------
bool invalidate_rect(HWND window, const gdi::RECT* rect, bool erase) {
    std::lock_guard lock(state().mutex);
    if (!is_live_locked(window)) return false;
    // A null rect means the whole client area; otherwise the rect is clipped to the client area,
    // so {-5,-5,10,10} on a 100 by 50 client becomes {0,0,10,10}.
    gdi::RECT area = rect != nullptr ? intersection(*rect, client_of(*window)) : client_of(*window);
    // An area wholly outside the client area changes nothing and wakes no thread, yet the call
    // still succeeds.
    if (is_empty(area)) return true;
    window->update = bounding_union(window->update, area);
    window->erase_pending = window->erase_pending || erase;
    // Waking the owner thread lets get_message find the update region and produce a WM_PAINT.
    wake_locked(*window->queue);
    return true;
}

bool get_update_rect(HWND window, gdi::RECT* rect, bool) {
    std::lock_guard lock(state().mutex);
    // The window only needs to be listed, not live, so this still answers while WM_DESTROY is
    // running.
    if (!is_listed_locked(window)) return false;
    bool pending = has_update_locked(*window);
    if (rect != nullptr) *rect = pending ? window->update : gdi::RECT{};
    return pending;
}

// Sends WM_ERASEBKGND first when an invalidation asked for erasing; fErase then says
// whether the procedure left the background unerased.
gdi::HDC begin_paint(HWND window, PAINTSTRUCT* paint) {
    gdi::HDC dc = nullptr;
    bool erase = false;
    {
        std::lock_guard lock(state().mutex);
        if (!is_listed_locked(window)) return nullptr;
        dc = window->dc;
        erase = window->erase_pending;
        if (paint != nullptr) {
            paint->hdc = dc;
            paint->rcPaint = window->update;
        }
        // Clearing the region under the lock validates the window, so take_paint stops producing
        // WM_PAINT; any invalidation after this point starts a new region.
        window->update = gdi::RECT{};
        window->erase_pending = false;
    }
    // The procedure runs without the lock held. A nonzero reply means it erased the background;
    // when no erase was asked for, the background counts as erased.
    bool erased = !erase || window->window_class->procedure(window, WM_ERASEBKGND,
                                                            reinterpret_cast<WPARAM>(dc), 0) != 0;
    if (paint != nullptr) paint->fErase = !erased;
    return dc;
}

bool end_paint(HWND window, const PAINTSTRUCT*) {
    std::lock_guard lock(state().mutex);
    // This only reports whether the window is still listed.
    return is_listed_locked(window);
}

}  // namespace platform::windowing
