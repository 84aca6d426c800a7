// platform/headless: the test seam of the headless display (PIXARO_VIDEO=headless).
// Tests in the same process as an open window drive it as a user would and read what
// it shows. Every call acts on the most recently created window that still exists; a
// call with no window does nothing and reads return 0, false or "".
//
// The headless screen is 1920x1080 (PIXARO_SCREEN=WIDTHxHEIGHT overrides it), with a
// dialog frame of 3 pixels and a caption of 20; client areas are exactly as requested.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::headless {

// What a real key press produces: WM_KEYDOWN (WM_SYSKEYDOWN with Alt) carrying the
// modifier state, then the WM_CHAR that a US layout yields for it, if any.
void press_key(uint32_t vk, bool shift, bool ctrl, bool alt);
void type_char(uint8_t ch);  // one WM_CHAR alone

// The mouse: buttons are LEFT_BUTTON, RIGHT_BUTTON and MIDDLE_BUTTON; positions are
// client pixels. Each window's pointer starts at 0,0 with no button held; presses,
// releases and wheel turns happen where the pointer last moved to.
inline constexpr uint8_t LEFT_BUTTON = 1;
inline constexpr uint8_t RIGHT_BUTTON = 2;
inline constexpr uint8_t MIDDLE_BUTTON = 4;
void move_mouse(int x, int y);                 // WM_MOUSEMOVE to that client point
void press_button(uint8_t button, bool down);  // the button's down or up message
void turn_wheel(int notches);                  // WM_MOUSEWHEEL, away from the user positive

void close_box();  // WM_CLOSE, as from the caption's close box
void expose(int x1, int y1, int x2,
            int y2);                    // the rectangle (right, bottom exclusive) needs painting
uint32_t window_pixel(int x, int y);    // COLORREF shown at that client point
std::vector<uint32_t> window_pixels();  // COLORREF shown at every client point, row-major
bool window_visible();
std::string window_title();
uint32_t window_style();
// Returns once the window thread has handled every message queued so far and every
// repaint that was pending.
void wait_idle();

}  // namespace platform::headless
