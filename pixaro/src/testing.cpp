// pixaro testing: the installed test interface, passed on to the headless display's test
// seam. The seam's button numbers are the mouse unit's MOUSE_LEFT, MOUSE_RIGHT and
// MOUSE_MIDDLE.
#include "pixaro/testing.h"

#include <cstdlib>

#include "pixaro/pixaro.h"
#include "platform/headless.h"

namespace pixaro::testing {

namespace headless = platform::headless;

static_assert(headless::LEFT_BUTTON == MOUSE_LEFT && headless::RIGHT_BUTTON == MOUSE_RIGHT &&
              headless::MIDDLE_BUTTON == MOUSE_MIDDLE);

void use_headless_display() {
    setenv("PIXARO_VIDEO", "headless", 1);
}

void press_key(uint32_t key, bool shift, bool ctrl, bool alt) {
    headless::press_key(key, shift, ctrl, alt);
}
void type_char(uint8_t ch) {
    headless::type_char(ch);
}
void close_box() {
    headless::close_box();
}
void move_mouse(int x, int y) {
    headless::move_mouse(x, y);
}
void press_button(uint8_t button, bool down) {
    headless::press_button(button, down);
}
void turn_wheel(int notches) {
    headless::turn_wheel(notches);
}
void expose(int x1, int y1, int x2, int y2) {
    headless::expose(x1, y1, x2, y2);
}
void wait_idle() {
    headless::wait_idle();
}
uint32_t window_pixel(int x, int y) {
    return headless::window_pixel(x, y);
}
bool window_visible() {
    return headless::window_visible();
}
std::string window_title() {
    return headless::window_title();
}

}  // namespace pixaro::testing
