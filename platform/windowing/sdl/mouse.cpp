// platform/windowing sdl backend, mouse: SDL motion, button and wheel events turned into
// mouse reports. SDL gives positions in the window's screen pixels; a zoomed window
// shows each client pixel as zoom x zoom of them, so positions are divided by the zoom
// (rounding down, also left of and above the window while a drag holds the pointer).
// The buttons held are tracked per window from the events themselves, so a report never
// mixes in a state that later events brought.
#include <SDL.h>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

int32_t client_pixel(int32_t screen, int zoom) {
    return screen >= 0 ? screen / zoom : -((-screen + zoom - 1) / zoom);
}

WPARAM mk_bit(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return MK_LBUTTON;
        case SDL_BUTTON_RIGHT:
            return MK_RBUTTON;
        case SDL_BUTTON_MIDDLE:
            return MK_MBUTTON;
        default:
            return 0;
    }
}

WPARAM mk_bits(uint32_t sdl_state) {
    return ((sdl_state & SDL_BUTTON_LMASK) != 0 ? MK_LBUTTON : 0) |
           ((sdl_state & SDL_BUTTON_RMASK) != 0 ? MK_RBUTTON : 0) |
           ((sdl_state & SDL_BUTTON_MMASK) != 0 ? MK_MBUTTON : 0);
}

void place_pointer(SdlWindow& native, int32_t x, int32_t y) {
    native.pointer = gdi::POINT{client_pixel(x, native.zoom), client_pixel(y, native.zoom)};
}

void motion(const SDL_MouseMotionEvent& event) {
    SdlWindow* native = native_of(event.windowID);
    if (native == nullptr) return;
    place_pointer(*native, event.x, event.y);
    native->buttons = mk_bits(event.state);
    report_mouse_move(native->owner, native->pointer.x, native->pointer.y, native->buttons);
}

void button(const SDL_MouseButtonEvent& event) {
    SdlWindow* native = native_of(event.windowID);
    WPARAM bit = mk_bit(event.button);
    if (native == nullptr || bit == 0) return;
    bool down = event.state == SDL_PRESSED;
    place_pointer(*native, event.x, event.y);
    native->buttons = down ? (native->buttons | bit) : (native->buttons & ~bit);
    report_mouse_button(native->owner, bit, down, native->pointer.x, native->pointer.y,
                        native->buttons);
}

// SDL counts wheel steps with up (away from the user) positive, unless the system flips
// the direction; the turn happens where the pointer last was.
void wheel(const SDL_MouseWheelEvent& event) {
    SdlWindow* native = native_of(event.windowID);
    if (native == nullptr || event.y == 0) return;
    int32_t steps = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    report_mouse_wheel(native->owner, steps * WHEEL_DELTA, native->pointer.x, native->pointer.y,
                       native->buttons);
}

}  // namespace

void mouse_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            motion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            button(event.button);
            break;
        case SDL_MOUSEWHEEL:
            wheel(event.wheel);
            break;
        default:
            break;
    }
}

}  // namespace platform::windowing::sdl
