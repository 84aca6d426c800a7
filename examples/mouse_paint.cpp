// mouse_paint: paints with the mouse. Hold the left button and drag to draw, click the
// right button to clear, turn the wheel to change the colour; any key ends the program.
#include <pixaro/pixaro.h>

#include <cstdio>

using namespace pixaro;

namespace {

constexpr uint16_t POLL_MS = 5;

// The colour chosen with the wheel: entries 1 to 15 of the default palette.
uint32_t next_colour(uint32_t colour, int16_t notches) {
    int32_t index = (static_cast<int32_t>(colour) - 1 + notches) % 15;
    return static_cast<uint32_t>(index < 0 ? index + 16 : index + 1);
}

void show_colour(uint32_t colour) {
    gr_set_fill_style(FILL_SOLID, colour);
    gr_bar(0, 0, 15, 15);
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro paint");
    int16_t result = gr_last_result();
    if (result != GR_OK && result != GR_NO_OPENGL) {
        std::fprintf(stderr, "mouse_paint: cannot open the graph (result %d)\n", result);
        return 1;
    }
    uint32_t colour = 14;
    show_colour(colour);
    int16_t last_x = mouse_x(), last_y = mouse_y();
    while (!key_pressed()) {
        while (mouse_event_waiting()) {
            MouseEvent event = read_mouse_event();
            if (event.kind == MOUSE_DOWN && event.button == MOUSE_RIGHT) gr_clear_device();
            if (event.kind == MOUSE_WHEEL) colour = next_colour(colour, event.wheel);
            show_colour(colour);
        }
        int16_t x = mouse_x(), y = mouse_y();
        if ((mouse_buttons() & MOUSE_LEFT) != 0) {
            gr_set_color(colour);
            gr_line(last_x, last_y, x, y);
        }
        last_x = x;
        last_y = y;
        delay_ms(POLL_MS);
    }
    read_key();
    gr_close();
    return 0;
}
