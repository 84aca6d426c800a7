// palette_cycling: stripes in 64 palette entries whose colours rotate, so the picture
// moves without a pixel being drawn again: loading a palette recolours what the window
// shows. Any key ends it.
#include <pixaro/pixaro.h>

#include <cmath>
#include <cstdio>

using namespace pixaro;

namespace {

constexpr int FIRST_ENTRY = 16;  // the entries 0 to 15 keep the usual colours
constexpr int CYCLE_LENGTH = 64;
constexpr int STRIPE_WIDTH = 10;
constexpr uint16_t FRAME_MS = 30;

// A rainbow around the cycle: entry k's red, green and blue as a COLORREF.
uint32_t rainbow(int k) {
    auto channel = [k](double phase) {
        double angle = 2 * 3.14159265358979 * (k / double(CYCLE_LENGTH) + phase);
        return static_cast<uint32_t>(127.5 + 127.5 * std::sin(angle));
    };
    return channel(0) | channel(1 / 3.0) << 8 | channel(2 / 3.0) << 16;
}

// Loads the rainbow into the cycled entries, turned by shift steps.
void load_rainbow(PaletteRecord& palette, int shift) {
    for (int k = 0; k < CYCLE_LENGTH; ++k)
        palette.entries[FIRST_ENTRY + k] = rainbow(k + shift);
    gr_set_all_palette(palette);
}

void draw_stripes() {
    for (int x = 0, k = 0; x <= gr_max_x(); x += STRIPE_WIDTH, ++k) {
        gr_set_fill_style(FILL_SOLID, FIRST_ENTRY + k % CYCLE_LENGTH);
        gr_bar(x, 0, x + STRIPE_WIDTH - 1, gr_max_y());
    }
    gr_set_color(15);
    gr_out_text_xy(20, 20, "Palette cycling: press a key to end.");
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro palette cycling");
    if (gr_last_result() != GR_OK && gr_last_result() != GR_NO_OPENGL) {
        std::fprintf(stderr, "palette_cycling: cannot open the graph (%d)\n", gr_last_result());
        return 1;
    }
    PaletteRecord palette;
    gr_default_palette(palette);
    // The cycled entries get their distinct colours before anything is drawn in them.
    load_rainbow(palette, 0);
    draw_stripes();
    for (int shift = 1; !key_pressed(); ++shift) {
        load_rainbow(palette, shift);  // one repaint per frame
        delay_ms(FRAME_MS);
    }
    read_key();
    gr_close();
    return 0;
}
