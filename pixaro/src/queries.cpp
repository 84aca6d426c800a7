// pixaro queries: reading back the drawing state a program set. Each sets GR_OK, or
// GR_NOT_OPEN on a closed graph, and returns the stored values either way: those of the
// last open, or 0 before the first.
#include <algorithm>

#include "surfaces.h"

namespace pixaro {

namespace {

constexpr uint32_t LARGEST_RGB = 0xFFFFFF;

// Sets the result of a query; the values are read whatever it is.
void begin_query() {
    begin_open_operation();
}

}  // namespace

int16_t gr_get_x() {
    begin_query();
    return static_cast<int16_t>(state.cur.x);
}

int16_t gr_get_y() {
    begin_query();
    return static_cast<int16_t>(state.cur.y);
}

uint32_t gr_get_color() {
    begin_query();
    return state.draw_colour;
}

uint32_t gr_get_bk_color() {
    begin_query();
    return state.bk_colour;
}

uint32_t gr_get_max_color() {
    begin_query();
    if (state.bits_per_pixel == 0) return 0;  // never opened
    return state.palette_mode ? state.colour_count - 1u : LARGEST_RGB;
}

void gr_get_palette(PaletteRecord& record) {
    begin_query();
    record = PaletteRecord{};
    if (!state.palette_mode) {
        if (result() == GR_OK) set_result(GR_NO_PALETTE);
        return;
    }
    record.count = std::min<uint16_t>(state.palette_size, state.colour_table.size());
    for (uint16_t i = 0; i < record.count; ++i) {
        const gdi::RGBQUAD& quad = state.colour_table[i];
        record.entries[i] = gdi::rgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
    }
}

ViewportSettings gr_get_viewport() {
    begin_query();
    const Viewport& v = state.viewport;
    return ViewportSettings{v.x1, v.y1, v.x2, v.y2, v.clip};
}

LineSettings gr_get_line_settings() {
    begin_query();
    return LineSettings{state.line_style, state.line_pattern,
                        static_cast<uint16_t>(state.line_thickness)};
}

FillSettings gr_get_fill_settings() {
    begin_query();
    return FillSettings{state.fill_style, state.fill_colour};
}

TextSettings gr_get_text_settings() {
    begin_query();
    return state.text;
}

AspectRatio gr_get_aspect_ratio() {
    begin_query();
    return AspectRatio{static_cast<uint16_t>(state.aspect.x),
                       static_cast<uint16_t>(state.aspect.y)};
}

}  // namespace pixaro
