// shapes: opens a 640x480 window with 256 colours, draws a few figures and a caption,
// and waits for a key.
#include <pixaro/pixaro.h>

#include <cstdio>

using namespace pixaro;

int main() {
    gr_open(DRV_256_COLORS, MODE_640X480, "pixaro shapes");
    int16_t result = gr_last_result();  // without OpenGL the graph still works
    if (result != GR_OK && result != GR_NO_OPENGL) {
        std::string_view reason = gr_result_message(result);
        std::fprintf(stderr, "shapes: cannot open the graph (result %d): %.*s\n", result,
                     static_cast<int>(reason.size()), reason.data());
        return 1;
    }
    gr_set_color(14);  // yellow in the default palette
    gr_rectangle(40, 40, 240, 160);
    gr_set_fill_style(FILL_SOLID, 4);  // red
    gr_bar(60, 60, 220, 140);
    gr_set_color(11);
    gr_circle(420, 120, 80);
    gr_line(0, gr_max_y(), gr_max_x(), 240);
    gr_set_color(15);
    gr_out_text_xy(40, 300, "Press a key to close this window.");
    read_key();
    gr_close();
    return 0;
}
