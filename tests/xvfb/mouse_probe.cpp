// Real-window mouse probe for the Xvfb tests: opens a 320x200 graph titled by its one
// argument and reports what the mouse unit reads, until a key is pressed.
//
//     pixaro_mouse_probe TITLE
//
// Standard output, one line each, flushed at once: "ready WIDTHxHEIGHT" once the window
// is open; "at X Y BUTTONS" whenever mouse_x, mouse_y or mouse_buttons change; for each
// queued event "down|up BUTTON X Y" or "wheel NOTCHES X Y"; "closed" at the end.
#include <cstdio>

#include "pixaro/pixaro.h"
#include "probe_output.h"

namespace {

constexpr uint16_t POLL_MS = 5;

struct Seen {
    int16_t x = -1;
    int16_t y = -1;
    int buttons = -1;
};

void report_pointer(Seen& seen) {
    Seen now{pixaro::mouse_x(), pixaro::mouse_y(), pixaro::mouse_buttons()};
    if (now.x == seen.x && now.y == seen.y && now.buttons == seen.buttons) return;
    seen = now;
    say("at %d %d %d\n", now.x, now.y, now.buttons);
}

void report_events() {
    while (pixaro::mouse_event_waiting()) {
        pixaro::MouseEvent event = pixaro::read_mouse_event();
        if (event.kind == pixaro::MOUSE_WHEEL) {
            say("wheel %d %d %d\n", event.wheel, event.x, event.y);
        } else {
            say("%s %d %d %d\n", event.kind == pixaro::MOUSE_DOWN ? "down" : "up", event.button,
                event.x, event.y);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int16_t driver = pixaro::DRV_256_COLORS;
    int16_t mode = pixaro::MODE_320X200;
    pixaro::gr_open(driver, mode, argv[1]);
    if (!pixaro::gr_is_open()) {
        std::fprintf(stderr, "open failed %d\n", pixaro::gr_last_result());
        return 1;
    }
    say("ready %dx%d\n", pixaro::gr_max_x() + 1, pixaro::gr_max_y() + 1);
    Seen seen;
    while (!pixaro::key_pressed()) {
        report_pointer(seen);
        report_events();
        pixaro::delay_ms(POLL_MS);
    }
    pixaro::gr_close();
    say("closed\n");
    return 0;
}
