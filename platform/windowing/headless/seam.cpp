// platform/windowing headless seam: drives the newest window as a user would (keys,
// mouse, close box, exposure) and reads what it shows, for tests in the same process.
#include "platform/headless.h"
#include "windowing/internal.h"

namespace platform::headless {

namespace wnd = platform::windowing;

namespace {

// wait_idle gives up after this long, so a window thread stuck in a procedure cannot
// hang a test run.
constexpr uint32_t IDLE_PATIENCE_MS = 10000;

// Drives the newest window from tests as a user would and reads back what it shows. Each helper
// finds that window under the windowing state's mutex and releases the mutex before calling a
// report function, which posts the message and wakes the window's thread. The mouse helpers keep
// the pointer position and held buttons on the window itself, changing and reading them under that
// mutex, so each report carries the state after the change. The pixel readers hold the seam mutex
// throughout and the window's surface lock while they copy, so no drawing on the window's DC runs
// during the copy.
wnd::HWND latest_window() {
    std::lock_guard lock(wnd::state().mutex);
    return wnd::latest_window_locked();
}

// For example, shift and alt give 1 | 4 = 5.
uint8_t modifier_bits(bool shift, bool ctrl, bool alt) {
    return static_cast<uint8_t>((shift ? wnd::MOD_SHIFT_DOWN : 0) |
                                (ctrl ? wnd::MOD_CONTROL_DOWN : 0) | (alt ? wnd::MOD_ALT_DOWN : 0));
}

// The pointer's position and held buttons after a change, read under the windowing lock.
struct Pointer {
    wnd::HWND window = nullptr;
    gdi::POINT at{};
    wnd::WPARAM buttons = 0;
};

// Without a window it returns a Pointer whose window is null, and callers then post nothing.
template <typename Change>
Pointer change_pointer(Change&& change) {
    std::lock_guard lock(wnd::state().mutex);
    wnd::HWND window = wnd::latest_window_locked();
    if (window == nullptr) return {};
    change(*window);
    return {window, window->seam_pointer, window->seam_buttons};
}

// An unknown button gives 0, and press_button then ignores the call.
wnd::WPARAM mk_bit(uint8_t button) {
    switch (button) {
        case LEFT_BUTTON:
            return wnd::MK_LBUTTON;
        case RIGHT_BUTTON:
            return wnd::MK_RBUTTON;
        case MIDDLE_BUTTON:
            return wnd::MK_MBUTTON;
        default:
            return 0;
    }
}

}  // namespace

// Posts only the key-down. The typed char travels with it so that translate_message can produce
// WM_CHAR. With alt down us_layout_char yields -1, and the report becomes WM_SYSKEYDOWN.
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

void move_mouse(int x, int y) {
    Pointer p = change_pointer([&](wnd::Window& window) { window.seam_pointer = {x, y}; });
    if (p.window != nullptr) wnd::report_mouse_move(p.window, p.at.x, p.at.y, p.buttons);
}

void press_button(uint8_t button, bool down) {
    wnd::WPARAM bit = mk_bit(button);
    if (bit == 0) return;
    Pointer p = change_pointer([&](wnd::Window& window) {
        // For example, with the left button held (1), pressing the right gives 1 | 2 = 3; then
        // releasing the left gives 3 & ~1 = 2.
        window.seam_buttons = down ? (window.seam_buttons | bit) : (window.seam_buttons & ~bit);
    });
    if (p.window != nullptr)
        wnd::report_mouse_button(p.window, bit, down, p.at.x, p.at.y, p.buttons);
}

void turn_wheel(int notches) {
    // The empty change only reads the current position and buttons for the report.
    Pointer p = change_pointer([](wnd::Window&) {});
    if (p.window != nullptr) {
        // For example, -2 notches gives -240, a turn toward the user.
        wnd::report_mouse_wheel(p.window, notches * wnd::WHEEL_DELTA, p.at.x, p.at.y, p.buttons);
    }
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
        // The lock pointer is read while the mutex is held, then used after the mutex is released.
        surface_lock = window->surface_lock;
    }
    // A point outside the client gives CLR_INVALID, while a missing window gives 0.
    if (x < 0 || y < 0 || x >= window->client_width || y >= window->client_height) {
        return gdi::CLR_INVALID;
    }
    threads::SectionGuard guard(*surface_lock);
    return gdi::framebuffer_pixel(window->framebuffer, x, y);
}

std::vector<uint32_t> window_pixels() {
    wnd::WindowingState& s = wnd::state();
    std::lock_guard seam_lock(s.seam_mutex);
    wnd::HWND window = nullptr;
    {
        std::lock_guard lock(s.mutex);
        window = wnd::latest_window_locked();
        if (window == nullptr) return {};
    }
    threads::SectionGuard guard(*window->surface_lock);
    std::span<const uint32_t> pixels = gdi::framebuffer_pixels(window->framebuffer);
    return std::vector<uint32_t>(pixels.begin(), pixels.end());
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

void wait_idle() {
    // Waits at most IDLE_PATIENCE_MS and ignores a timeout.
    if (wnd::HWND window = latest_window()) wnd::wait_for_input_idle(window, IDLE_PATIENCE_MS);
}

}  // namespace platform::headless
