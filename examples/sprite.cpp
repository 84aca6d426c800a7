// sprite: filled figures and image blocks. A background of filled figures is drawn once;
// a sprite drawn off-screen is taken as an image block and moved over the background by
// putting it with XOR (a second XOR at the same place takes it away again, leaving the
// background untouched). Any key ends it.
#include <pixaro/pixaro.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pixaro;

namespace {

constexpr int16_t SPRITE_SIZE = 32;
constexpr uint16_t FRAME_MS = 20;

void draw_background() {
    gr_set_fill_style(FILL_SOLID, 1);  // blue sky
    gr_bar(0, 0, gr_max_x(), gr_max_y());
    gr_set_fill_style(FILL_SOLID, 2);  // green hills
    gr_set_color(10);
    gr_fill_ellipse(150, 420, 250, 150);
    gr_fill_ellipse(500, 440, 260, 140);
    gr_set_fill_style(FILL_SOLID, 14);  // the sun
    gr_set_color(14);
    gr_fill_ellipse(560, 70, 40, 40);
    const Point roof[] = {{220, 250}, {300, 190}, {380, 250}};
    gr_set_fill_style(FILL_SOLID, 4);
    gr_set_color(12);
    gr_fill_polygon(roof);
    gr_set_fill_style(FILL_CROSS, 6);
    gr_bar(240, 250, 360, 330);
    gr_pie(80, 80, 30, 330, 40, 40);  // a round face with an open mouth
}

// The sprite is drawn on page 1, which the window never shows, and taken from there.
std::vector<uint8_t> make_sprite() {
    gr_set_active_page(1);
    gr_clear_device();
    gr_set_color(15);
    gr_set_fill_style(FILL_SOLID, 13);
    gr_fill_ellipse(SPRITE_SIZE / 2, SPRITE_SIZE / 2, SPRITE_SIZE / 2 - 1, SPRITE_SIZE / 2 - 1);
    std::vector<uint8_t> block(gr_image_size(0, 0, SPRITE_SIZE - 1, SPRITE_SIZE - 1));
    gr_get_image(0, 0, SPRITE_SIZE - 1, SPRITE_SIZE - 1, block);
    gr_set_active_page(0);
    return block;
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro sprite");
    if (gr_last_result() != GR_OK && gr_last_result() != GR_NO_OPENGL) {
        std::fprintf(stderr, "sprite: %s\n",
                     std::string(gr_result_message(gr_last_result())).c_str());
        return 1;
    }
    std::vector<uint8_t> sprite = make_sprite();
    draw_background();
    int16_t x = 0, dx = 3;
    const int16_t y = 200;
    while (!key_pressed()) {
        gr_put_image(x, y, sprite, IMAGE_XOR);  // show it
        delay_ms(FRAME_MS);
        gr_put_image(x, y, sprite, IMAGE_XOR);  // and take it away
        if (x + dx < 0 || x + dx + SPRITE_SIZE > gr_max_x()) dx = static_cast<int16_t>(-dx);
        x = static_cast<int16_t>(x + dx);
    }
    gr_put_image(x, y, sprite, IMAGE_XOR);  // leave it on show for the last picture
    read_key();
    gr_close();
    return 0;
}
