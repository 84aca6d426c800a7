// pixaro mouse: the mouse unit, built like the keyboard unit. Its hook takes the
// window's mouse messages on the window thread: the pointer's last client position and
// the buttons held, and a 32-entry queue of presses, releases and wheel turns (a full
// queue drops its oldest event). The program thread reads them. The queue has its own
// lock, mouse_lock, never held together with draw_lock or key_lock; nothing is
// allocated per event.
#include "state.h"

namespace pixaro {

namespace {

using windowing::HWND;
using windowing::LPARAM;
using windowing::LRESULT;
using windowing::UINT;
using windowing::WPARAM;

constexpr std::size_t MOUSE_QUEUE_SIZE = 32;

struct MouseQueue {
    std::array<MouseEvent, MOUSE_QUEUE_SIZE> events{};  // a ring: oldest at head
    std::size_t head = 0;                               // guarded by lock
    std::size_t count = 0;                              // guarded by lock
    std::atomic<bool> waiting{false};                   // count > 0
    threads::CRITICAL_SECTION lock;                     // mouse_lock
};

struct Pointer {
    std::atomic<int16_t> x{0};  // client pixels of the surface
    std::atomic<int16_t> y{0};
    std::atomic<uint8_t> buttons{0};  // MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE
    int32_t wheel_rest = 0;           // window thread only: turn short of a whole notch
};

MouseQueue queue;
Pointer pointer;

uint8_t buttons_of(WPARAM mk_bits) {
    return static_cast<uint8_t>(((mk_bits & windowing::MK_LBUTTON) != 0 ? MOUSE_LEFT : 0) |
                                ((mk_bits & windowing::MK_RBUTTON) != 0 ? MOUSE_RIGHT : 0) |
                                ((mk_bits & windowing::MK_MBUTTON) != 0 ? MOUSE_MIDDLE : 0));
}

void mouse_reset() {
    threads::SectionGuard guard(queue.lock);
    queue.head = 0;
    queue.count = 0;
    queue.waiting.store(false);
    pointer.x.store(0);
    pointer.y.store(0);
    pointer.buttons.store(0);
    pointer.wheel_rest = 0;
}

void mouse_push(const MouseEvent& event) {
    threads::SectionGuard guard(queue.lock);
    if (queue.count == MOUSE_QUEUE_SIZE) {
        queue.head = (queue.head + 1) % MOUSE_QUEUE_SIZE;  // drop the oldest
        --queue.count;
    }
    queue.events[(queue.head + queue.count) % MOUSE_QUEUE_SIZE] = event;
    ++queue.count;
    queue.waiting.store(true);
}

// Records where the message says the pointer is and which buttons are held.
void mouse_track(WPARAM wparam, LPARAM lparam) {
    pointer.x.store(windowing::get_x_lparam(lparam));
    pointer.y.store(windowing::get_y_lparam(lparam));
    pointer.buttons.store(buttons_of(wparam));
}

void mouse_button(uint8_t kind, uint8_t button, WPARAM wparam, LPARAM lparam) {
    mouse_track(wparam, lparam);
    mouse_push(MouseEvent{kind, button, pointer.x.load(), pointer.y.load(), 0});
}

// A turn counts in whole notches; what is left of a finer turn adds to the next one.
void mouse_wheel(WPARAM wparam, LPARAM lparam) {
    mouse_track(wparam & 0xFFFF, lparam);
    pointer.wheel_rest += windowing::get_wheel_delta_wparam(wparam);
    int32_t notches = pointer.wheel_rest / windowing::WHEEL_DELTA;
    if (notches == 0) return;
    pointer.wheel_rest -= notches * windowing::WHEEL_DELTA;
    mouse_push(MouseEvent{MOUSE_WHEEL, 0, pointer.x.load(), pointer.y.load(),
                          static_cast<int16_t>(notches)});
}

LRESULT mouse_hook(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case windowing::WM_CREATE:
            threads::initialize_critical_section(queue.lock);
            mouse_reset();
            break;
        case windowing::WM_DESTROY:
            threads::delete_critical_section(queue.lock);
            break;
        case windowing::WM_MOUSEMOVE:
            mouse_track(wparam, lparam);
            break;
        case windowing::WM_LBUTTONDOWN:
            mouse_button(MOUSE_DOWN, MOUSE_LEFT, wparam, lparam);
            break;
        case windowing::WM_LBUTTONUP:
            mouse_button(MOUSE_UP, MOUSE_LEFT, wparam, lparam);
            break;
        case windowing::WM_RBUTTONDOWN:
            mouse_button(MOUSE_DOWN, MOUSE_RIGHT, wparam, lparam);
            break;
        case windowing::WM_RBUTTONUP:
            mouse_button(MOUSE_UP, MOUSE_RIGHT, wparam, lparam);
            break;
        case windowing::WM_MBUTTONDOWN:
            mouse_button(MOUSE_DOWN, MOUSE_MIDDLE, wparam, lparam);
            break;
        case windowing::WM_MBUTTONUP:
            mouse_button(MOUSE_UP, MOUSE_MIDDLE, wparam, lparam);
            break;
        case windowing::WM_MOUSEWHEEL:
            mouse_wheel(wparam, lparam);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

void mouse_unit_start() {
    state.mouse_hook_slot = mouse_hook;
}

int16_t mouse_x() {
    if (!begin_open_operation()) return 0;
    return pointer.x.load();
}

int16_t mouse_y() {
    if (!begin_open_operation()) return 0;
    return pointer.y.load();
}

uint8_t mouse_buttons() {
    if (!begin_open_operation()) return 0;
    return pointer.buttons.load();
}

bool mouse_event_waiting() {
    if (!begin_open_operation()) return false;
    return queue.waiting.load();
}

MouseEvent read_mouse_event() {
    if (!begin_open_operation() || !queue.waiting.load()) return MouseEvent{};
    threads::SectionGuard guard(queue.lock);
    if (queue.count == 0) return MouseEvent{};
    MouseEvent event = queue.events[queue.head];
    queue.head = (queue.head + 1) % MOUSE_QUEUE_SIZE;
    --queue.count;
    queue.waiting.store(queue.count > 0);
    return event;
}

}  // namespace pixaro
