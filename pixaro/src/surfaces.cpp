// pixaro surfaces: the palette and clip changes that reach every device context of the
// graph (the rule itself is described in surfaces.h).
#include "surfaces.h"

namespace pixaro {

namespace {

// Every device context of the graph, the pattern's included.
std::array<gdi::HDC, 3> all_contexts() {
    return {state.window_dc, state.page_dc, state.pattern_dc};
}

}  // namespace

Meets pen_meets() {
    return gdi::get_rop2(state.page_dc) == gdi::R2_COPYPEN ? Meets::overwrites : Meets::combines;
}

void show_page_area(const gdi::RECT& area) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    gdi::bit_blt(state.window_dc, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, state.page_dc, area.left, area.top, gdi::SRCCOPY);
}

void select_palette_everywhere(gdi::HPALETTE palette) {
    for (gdi::HDC dc : all_contexts()) {
        gdi::select_palette(dc, palette, true);
    }
}

void realize_palette_everywhere() {
    for (gdi::HDC dc : all_contexts()) {
        gdi::realize_palette(dc);
    }
}

void set_clip_region(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    remove_clip_region();
    state.clip_region.reset(gdi::create_rect_rgn(x1, y1, int32_t{x2} + 1, int32_t{y2} + 1));
    gdi::select_clip_rgn(state.window_dc, state.clip_region);
    gdi::select_clip_rgn(state.page_dc, state.clip_region);
}

void remove_clip_region() {
    if (state.clip_region == nullptr) return;
    gdi::select_clip_rgn(state.window_dc, nullptr);
    gdi::select_clip_rgn(state.page_dc, nullptr);
    state.clip_region.reset();
}

void lift_window_clip() {
    if (state.clip_region != nullptr) gdi::select_clip_rgn(state.window_dc, nullptr);
}

void restore_window_clip() {
    if (state.clip_region != nullptr) gdi::select_clip_rgn(state.window_dc, state.clip_region);
}

}  // namespace pixaro
