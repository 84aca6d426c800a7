// platform/windowing reports: the narrow functions through which display backends and
// the headless seam turn native events into messages on a window's queue.
#include "windowing/internal.h"

namespace platform::windowing {

namespace {

// Key messages carry a repeat count of 1 in lParam, and bit 30 for an auto-repeat.
constexpr LPARAM KEY_REPEAT_COUNT = 1;
constexpr LPARAM KEY_WAS_DOWN = LPARAM{1} << 30;

void post_report(HWND window, UINT message, WPARAM wparam, LPARAM lparam, uint8_t modifiers,
                 int16_t typed_char) {
    MSG made = make_message(window, message, wparam, lparam);
    made.modifiers = modifiers;
    made.typed_char = typed_char;
    std::lock_guard lock(state().mutex);
    if (is_live_locked(window)) post_locked(window, made);
}

bool alt_down(uint8_t modifiers) {
    return (modifiers & MOD_ALT_DOWN) != 0;
}

// The message of a button's press or release; WM_NULL for anything but one MK_ bit.
UINT button_message(WPARAM button, bool down) {
    switch (button) {
        case MK_LBUTTON:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MK_RBUTTON:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case MK_MBUTTON:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default:
            return WM_NULL;
    }
}

}  // namespace

void report_key_down(HWND window, uint32_t vk, uint8_t modifiers, int16_t typed_char, bool repeat) {
    UINT message = alt_down(modifiers) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    LPARAM lparam = KEY_REPEAT_COUNT | (repeat ? KEY_WAS_DOWN : 0);
    post_report(window, message, vk, lparam, modifiers, alt_down(modifiers) ? -1 : typed_char);
}

void report_key_up(HWND window, uint32_t vk, uint8_t modifiers) {
    UINT message = alt_down(modifiers) ? WM_SYSKEYUP : WM_KEYUP;
    post_report(window, message, vk, KEY_REPEAT_COUNT | KEY_WAS_DOWN, modifiers, -1);
}

void report_char(HWND window, uint8_t ch, uint8_t modifiers) {
    post_report(window, WM_CHAR, ch, KEY_REPEAT_COUNT, modifiers, -1);
}

void report_close(HWND window) {
    post_report(window, WM_CLOSE, 0, 0, 0, -1);
}

void report_mouse_move(HWND window, int32_t x, int32_t y, WPARAM buttons) {
    post_report(window, WM_MOUSEMOVE, buttons, make_lparam(x, y), 0, -1);
}

void report_mouse_button(HWND window, WPARAM button, bool down, int32_t x, int32_t y,
                         WPARAM buttons) {
    UINT message = button_message(button, down);
    if (message != WM_NULL) post_report(window, message, buttons, make_lparam(x, y), 0, -1);
}

void report_mouse_wheel(HWND window, int32_t delta, int32_t x, int32_t y, WPARAM buttons) {
    WPARAM turn = static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16;
    post_report(window, WM_MOUSEWHEEL, turn | buttons, make_lparam(x, y), 0, -1);
}

void report_expose(HWND window, const gdi::RECT* area) {
    invalidate_rect(window, area, true);
}

}  // namespace platform::windowing
