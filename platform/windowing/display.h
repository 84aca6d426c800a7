// platform/windowing display seam: the one table of operations through which the
// windowing core talks to a display backend (sdl, headless), and the narrow report
// functions through which a backend turns native events into posted messages.
//
// Threading: open, create_window, destroy_window, show, raise, present and wait_events
// run on the thread that opened the display (the window thread). wake may run on any
// thread. A backend without native events leaves wait_events and wake null; the core
// then waits on its own message queue instead, and its windows may live on any thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi.h"
#include "platform/windowing.h"

namespace platform::windowing {

// Screen size and the frame a captioned window gets around its client area (pixels).
struct ScreenMetrics {
    int32_t width = 1920;
    int32_t height = 1080;
    int32_t frame_x = 0;  // dialog frame on the left and on the right
    int32_t frame_y = 0;  // dialog frame on the top and on the bottom
    int32_t caption = 0;  // caption bar above the client area
};

// What a backend needs to make a native window. Position is the outer top-left corner.
struct NativeWindowShape {
    const char* title = "";
    int32_t x = 0;
    int32_t y = 0;
    int32_t client_width = 0;
    int32_t client_height = 0;
    bool popup = false;  // borderless; otherwise decorated with a caption, not resizable
};

// A backend's record of one native window; each backend derives its own.
struct NativeWindow {
    HWND owner = nullptr;  // the window whose messages this native window reports
};

struct Display {
    const char* name;
    ScreenMetrics (*probe_metrics)();      // while the display is closed; never fails
    bool (*open)(ScreenMetrics* metrics);  // on the calling thread; false when unavailable
    void (*close)();
    NativeWindow* (*create_window)(HWND owner, const NativeWindowShape& shape);  // hidden
    void (*destroy_window)(NativeWindow* native);
    void (*show)(NativeWindow* native, bool visible);
    void (*raise)(NativeWindow* native);
    // Shows pixels (COLORREF, row-major, area's width x height) at area of the client.
    void (*present)(NativeWindow* native, const gdi::RECT& area,
                    std::span<const gdi::COLORREF> pixels);
    // Waits up to timeout_ms for native events and reports them; returns early on wake.
    void (*wait_events)(uint32_t timeout_ms);
    void (*wake)();  // makes a wait_events in progress (or the next one) return
};

const Display& sdl_display();
const Display& headless_display();

// ---- Reports from backends (and the headless seam) ------------------------------------
// Each posts to the window's queue and wakes its thread; unknown windows are ignored.
void report_key_down(HWND window, uint32_t vk, uint8_t modifiers, int16_t typed_char,
                     bool repeat);  // WM_KEYDOWN, or WM_SYSKEYDOWN with Alt
void report_key_up(HWND window, uint32_t vk, uint8_t modifiers);  // WM_KEYUP / WM_SYSKEYUP
void report_char(HWND window, uint8_t ch, uint8_t modifiers);     // WM_CHAR
void report_close(HWND window);                                   // WM_CLOSE
// Mouse reports take client positions (surface pixels) and the MK_ bits of the buttons
// held once the event has happened.
void report_mouse_move(HWND window, int32_t x, int32_t y, WPARAM buttons);  // WM_MOUSEMOVE
// WM_LBUTTONDOWN .. WM_MBUTTONUP for the button of one MK_ bit.
void report_mouse_button(HWND window, WPARAM button, bool down, int32_t x, int32_t y,
                         WPARAM buttons);
// WM_MOUSEWHEEL turned by delta (WHEEL_DELTA per notch, away from the user positive).
void report_mouse_wheel(HWND window, int32_t delta, int32_t x, int32_t y, WPARAM buttons);
void report_expose(HWND window, const gdi::RECT* area);  // null: the whole client

// On the window's thread: when PIXARO_SCREENSHOT names a folder, saves the window's
// framebuffer there as a PNG (as the window is destroyed, or when the user asks).
void save_screenshot(HWND window);

}  // namespace platform::windowing
