// centred_text: text centred with the text metrics. gr_text_width and gr_text_height give
// the size a string takes in the current font, so the text and a frame around it can be
// placed exactly, in any font and size. Any key ends it.
#include <pixaro/pixaro.h>

#include <cstdio>
#include <string>
#include <string_view>

using namespace pixaro;

namespace {

constexpr int16_t MARGIN = 6;

// Writes text centred on the row at y, framed by a rectangle MARGIN pixels around it.
void write_centred(std::string_view text, int16_t y) {
    const int16_t width = gr_text_width(text);
    const int16_t height = gr_text_height(text);
    const auto x = static_cast<int16_t>((gr_max_x() + 1 - width) / 2);
    gr_out_text_xy(x, y, text);
    gr_rectangle(static_cast<int16_t>(x - MARGIN), static_cast<int16_t>(y - MARGIN),
                 static_cast<int16_t>(x + width - 1 + MARGIN),
                 static_cast<int16_t>(y + height - 1 + MARGIN));
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro centred text");
    if (gr_last_result() != GR_OK && gr_last_result() != GR_NO_OPENGL) {
        std::fprintf(stderr, "centred_text: %s\n",
                     std::string(gr_result_message(gr_last_result())).c_str());
        return 1;
    }
    gr_set_text_justify(TEXT_LEFT, TEXT_TOP);
    gr_set_color(14);
    gr_set_text_style(font_code(FONT_TIMES_NEW_ROMAN, 1), 0, 40);  // bold
    write_centred("Centred with the metrics", 120);
    gr_set_color(11);
    gr_set_text_style(font_code(FONT_ARIAL, 0, false, true), 0, 24);  // italic
    write_centred("in any font and size", 220);
    gr_set_color(15);
    gr_set_text_style(font_code(FONT_COURIER_NEW), 0, 16);
    write_centred("Press a key to end.", 320);
    read_key();
    gr_close();
    return 0;
}
