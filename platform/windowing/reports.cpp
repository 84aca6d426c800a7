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

void report_expose(HWND window, const gdi::RECT* area) {
    invalidate_rect(window, area, true);
}

}  // namespace platform::windowing
