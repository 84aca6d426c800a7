// pixaro testing: drives a program's graph on the headless display from a test in the
// same process, as a user would, and reads what the window shows. For golden-image
// tests and scripted tests of programs built on pixaro (see docs/testing.md).
//
// Call use_headless_display() before gr_open (or set PIXARO_VIDEO=headless). Every call
// acts on the open graph's window; without one it does nothing and reads give 0, false
// or "". Input is queued to the window thread: wait_idle() returns once it has been
// handled, and the key bytes and mouse events it made can be read.
#pragma once

#include <cstdint>
#include <string>

// Exported from the shared library, which hides all other names.
#pragma GCC visibility push(default)

namespace pixaro::testing {

// Virtual-key codes for press_key; letters are 'A'..'Z' and digits '0'..'9'.
inline constexpr uint32_t KEY_BACK = 8;
inline constexpr uint32_t KEY_TAB = 9;
inline constexpr uint32_t KEY_RETURN = 13;
inline constexpr uint32_t KEY_ESCAPE = 27;
inline constexpr uint32_t KEY_SPACE = 32;
inline constexpr uint32_t KEY_PAGE_UP = 33;
inline constexpr uint32_t KEY_PAGE_DOWN = 34;
inline constexpr uint32_t KEY_END = 35;
inline constexpr uint32_t KEY_HOME = 36;
inline constexpr uint32_t KEY_LEFT = 37;
inline constexpr uint32_t KEY_UP = 38;
inline constexpr uint32_t KEY_RIGHT = 39;
inline constexpr uint32_t KEY_DOWN = 40;
inline constexpr uint32_t KEY_INSERT = 45;
inline constexpr uint32_t KEY_DELETE = 46;
inline constexpr uint32_t KEY_F1 = 112;  // ..KEY_F1 + 11 for F12

void use_headless_display();  // Makes the next gr_open use the headless display

// ---- Input ---------------------------------------------------------------------------
void press_key(uint32_t key, bool shift, bool ctrl, bool alt);  // Presses a key, as typed
void type_char(uint8_t ch);                                     // Types one character alone
void close_box();                                               // Clicks the close box
void move_mouse(int x, int y);                 // Moves the pointer to a surface pixel
void press_button(uint8_t button, bool down);  // Presses or releases MOUSE_LEFT/RIGHT/MIDDLE
void turn_wheel(int notches);                  // Turns the wheel, away from the user positive
void expose(int x1, int y1, int x2, int y2);   // Uncovers a rectangle (right, bottom exclusive)

// ---- What the window shows --------------------------------------------------------------
void wait_idle();                     // Returns once the window handled all input and repaints
uint32_t window_pixel(int x, int y);  // Returns the RGB shown (red in the low byte)
bool window_visible();                // Tells whether the window is shown
std::string window_title();           // Returns the window's caption

}  // namespace pixaro::testing

#pragma GCC visibility pop
