// flip_animation: double buffering with two pages. Each frame is drawn on the page that
// is not shown and then shown whole with gr_set_visual_page, so the window never shows a
// half-drawn frame. A ball bounces until a key is pressed.
#include <pixaro/pixaro.h>

#include <cstdio>

using namespace pixaro;

namespace {

constexpr uint16_t FRAME_MS = 16;  // about the display's rate
constexpr uint16_t RADIUS = 20;

struct Ball {
    int16_t x = 100, y = 80;
    int16_t dx = 3, dy = 2;
};

void move(Ball& ball) {
    if (ball.x + ball.dx < RADIUS || ball.x + ball.dx > gr_max_x() - RADIUS) ball.dx = -ball.dx;
    if (ball.y + ball.dy < RADIUS || ball.y + ball.dy > gr_max_y() - RADIUS) ball.dy = -ball.dy;
    ball.x += ball.dx;
    ball.y += ball.dy;
}

void draw_frame(const Ball& ball) {
    gr_clear_device();
    gr_set_color(15);
    gr_out_text_xy(8, 8, "Press a key to stop.");
    gr_set_color(14);
    gr_circle(ball.x, ball.y, RADIUS);
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro flip");
    int16_t result = gr_last_result();
    if (result != GR_OK && result != GR_NO_OPENGL) {
        std::fprintf(stderr, "flip_animation: cannot open the graph (result %d)\n", result);
        return 1;
    }
    Ball ball;
    int16_t hidden = 1;
    while (!key_pressed()) {
        gr_set_active_page(hidden);  // draw where nobody looks
        draw_frame(ball);
        gr_set_visual_page(hidden);  // and show the finished frame at once
        hidden = static_cast<int16_t>(1 - hidden);
        move(ball);
        delay_ms(FRAME_MS);
    }
    read_key();
    gr_close();
    return 0;
}
