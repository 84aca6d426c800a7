// pixaro draw, attributes: drawing and background colours, the current position, line
// style and thickness (the pen), fill style and pattern (the brush), write mode, viewport
// with clipping, and the aspect ratio. Settings go to both surfaces whatever page is
// active; pens and brushes are replaced by new objects and the old ones deleted.
#include <optional>

#include "draw_colour.h"
#include "platform/gdi_pixels.h"
#include "surfaces.h"

namespace pixaro {

namespace {

// Pen style of each line style number, indexed after gr_set_line_style checks the range against
// this array's size; styles 5 and 6 both draw no line.
constexpr std::array<uint32_t, 7> PEN_STYLES = {gdi::PS_SOLID, gdi::PS_DOT,        gdi::PS_DASHDOT,
                                                gdi::PS_DASH,  gdi::PS_DASHDOTDOT, gdi::PS_NULL,
                                                gdi::PS_NULL};

// Raster operation of each write mode, by mode mod 16.
constexpr std::array<int, 16> WRITE_MODE_ROPS = {
    gdi::R2_COPYPEN,     gdi::R2_XORPEN,     gdi::R2_MERGEPEN,    gdi::R2_MASKPEN,
    gdi::R2_NOTCOPYPEN,  gdi::R2_NOT,        gdi::R2_NOTXORPEN,   gdi::R2_NOTMERGEPEN,
    gdi::R2_NOTMASKPEN,  gdi::R2_MASKNOTPEN, gdi::R2_MERGENOTPEN, gdi::R2_MASKPENNOT,
    gdi::R2_MERGEPENNOT, gdi::R2_BLACK,      gdi::R2_WHITE,       gdi::R2_NOP};

// Brush description of a fill style, before its colour; nothing for an unknown style.
std::optional<gdi::LOGBRUSH> fill_brush_description(int16_t style) {
    // Starts as a horizontal hatch so each hatched case sets only lbHatch, while the solid,
    // pattern and null cases replace lbStyle.
    gdi::LOGBRUSH brush;
    brush.lbStyle = gdi::BS_HATCHED;
    brush.lbHatch = gdi::HS_HORIZONTAL;
    switch (style) {
        case 0:
        case 1:
            brush.lbStyle = gdi::BS_SOLID;
            break;
        case 2:
            brush.lbHatch = gdi::HS_HORIZONTAL;
            break;
        case 3:
            brush.lbHatch = gdi::HS_VERTICAL;
            break;
        case 4:
            brush.lbHatch = gdi::HS_CROSS;
            break;
        case 5:
            brush.lbHatch = gdi::HS_BDIAGONAL;
            break;
        case 6:
            brush.lbHatch = gdi::HS_FDIAGONAL;
            break;
        case 7:
            brush.lbHatch = gdi::HS_DIAGCROSS;
            break;
        case 8:
            // Uses the 8x8 bitmap painted by gr_set_fill_pattern; a null bitmap here is not
            // checked.
            brush.lbStyle = gdi::BS_PATTERN;
            brush.lbPattern = state.pattern_bitmap;
            break;
        case 9:
            brush.lbStyle = gdi::BS_NULL;
            break;
        default:
            return std::nullopt;
    }
    return brush;
}

// Paints the 8x8 pattern: row r is byte r, its top bit the leftmost pixel.
void paint_pattern(const FillPattern& pattern, gdi::COLORREF foreground, gdi::COLORREF background) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Example: a row byte of 0x81 sets columns 0 and 7, since (0x81 >> 7) & 1 and (0x81 >>
            // 0) & 1 are both 1.
            bool set = (pattern[row] >> (7 - column)) & 1;
            gdi::set_pixel_v(state.pattern_dc, column, row, set ? foreground : background);
        }
    }
}

}  // namespace

// Sets the colour even with no graph open, then remakes the pen with the current style and
// thickness so its colour follows; the text colour changes only if that pen call reported GR_OK.
void gr_set_color(uint32_t colour) {
    state.draw_colour = colour;
    gr_set_line_style(state.line_style, state.line_pattern,
                      static_cast<uint16_t>(state.line_thickness));
    if (result() != GR_OK) return;
    gdi::COLORREF text_colour = translate_colour(colour);
    apply_to_surfaces([&](gdi::HDC dc) { gdi::set_text_color(dc, text_colour); });
}

void gr_set_bk_color(uint32_t colour) {
    if (!begin_open_operation()) return;
    state.bk_colour = colour;
    gdi::COLORREF background = translate_colour(colour);
    apply_to_surfaces([&](gdi::HDC dc) { gdi::set_bk_color(dc, background); });
}

void gr_move_to(int16_t x, int16_t y) {
    if (!begin_open_operation()) return;
    state.cur.x = x;
    state.cur.y = y;
    // The state keeps the viewport-relative position, while the surfaces get the converted surface
    // position.
    int16_t surface_x = to_surface_x(x);
    int16_t surface_y = to_surface_y(y);
    apply_to_surfaces([&](gdi::HDC dc) { gdi::move_to_ex(dc, surface_x, surface_y, nullptr); });
}

void gr_set_line_style(int16_t style, uint16_t pattern, uint16_t thickness) {
    if (!begin_open_operation()) return;
    // Checking before storing leaves the previous style, pattern and thickness in place when the
    // style is out of range.
    if (style < 0 || style >= static_cast<int16_t>(PEN_STYLES.size())) {
        set_result(GR_BAD_PARAM);
        return;
    }
    state.line_style = style;
    state.line_pattern = pattern;
    state.line_thickness = static_cast<int16_t>(thickness);
    gdi::LOGPEN pen;
    pen.lopnStyle = PEN_STYLES[static_cast<std::size_t>(style)];
    // Thickness goes into lopnWidth.x only, as the pen's width.
    pen.lopnWidth.x = thickness;
    pen.lopnColor = translate_colour(state.draw_colour);
    replace_object(gdi::create_pen_indirect(pen), state.pen_handle);
}

void gr_set_fill_style(int16_t style, uint32_t colour) {
    if (!begin_open_operation()) return;
    std::optional<gdi::LOGBRUSH> brush = fill_brush_description(style);
    if (!brush) {
        set_result(GR_BAD_PARAM);
        return;
    }
    // Style 0 ignores the colour passed and uses the background colour, which is also what
    // fill_colour then keeps.
    if (style == 0) colour = state.bk_colour;
    brush->lbColor = translate_colour(colour);
    state.fill_style = style;
    state.fill_colour = colour;
    replace_object(gdi::create_brush_indirect(*brush), state.brush_handle);
}

// The pattern brush takes its colours from the bitmap's colour table when it is made: the
// table takes the current colours, and a pattern brush in use is made again.
void recolour_fill_pattern() {
    // No pattern has been made yet, so there is nothing to recolour.
    if (state.pattern_bitmap == nullptr) return;
    {
        DrawLock lock(state.draw_lock);
        // The colour table is set through the DC, so the bitmap is selected for that step and the
        // stock bitmap put back afterwards, leaving the pattern bitmap unselected.
        gdi::select_object(state.pattern_dc, state.pattern_bitmap);
        gdi::set_dib_color_table(state.pattern_dc, 0, state.colour_count,
                                 state.colour_table.data());
        gdi::select_object(state.pattern_dc, state.stock_bitmap);
    }
    // Remakes the brush only when it is the pattern brush now in use.
    if (state.fill_style == FILL_PATTERN) gr_set_fill_style(FILL_PATTERN, state.fill_colour);
}

void gr_set_fill_pattern(FillPattern pattern, uint32_t colour) {
    if (!begin_open_operation()) return;
    gdi::COLORREF foreground = translate_colour(colour);
    // The pattern's background is fixed to the background colour at this moment; later
    // gr_set_bk_color calls do not repaint it.
    gdi::COLORREF background = translate_colour(state.bk_colour);
    {
        DrawLock lock(state.draw_lock);
        // Deletes the old bitmap before the new one is made.
        state.pattern_bitmap.reset();
        state.pattern_bitmap.reset(gdi::create_compatible_bitmap(state.page_dc, 8, 8));
        gdi::select_object(state.pattern_dc, state.pattern_bitmap);
        paint_pattern(pattern, foreground, background);
        gdi::select_object(state.pattern_dc, state.stock_bitmap);
    }
    // Makes the pattern the current fill, with the same colour stored as the fill colour.
    gr_set_fill_style(FILL_PATTERN, colour);
}

void gr_set_write_mode(int16_t mode) {
    if (!begin_open_operation()) return;
    // Example: mode 17 gives operation 1 and base 16, so XOR with an opaque background; mode 33
    // leaves base 32 and is refused, and mode -1 gives operation -1 (C++ remainder keeps the sign)
    // and is refused.
    int16_t operation = static_cast<int16_t>(mode % 16);
    int16_t base = static_cast<int16_t>(mode - operation);
    if (operation < 0 || (base != 0 && base != 16)) {
        set_result(GR_BAD_PARAM);
        return;
    }
    int rop = WRITE_MODE_ROPS[static_cast<std::size_t>(operation)];
    // Base 0 leaves background pixels of styled lines and hatches untouched; base 16 paints them.
    int mix = base == 0 ? gdi::TRANSPARENT : gdi::OPAQUE;
    apply_to_surfaces([&](gdi::HDC dc) {
        gdi::set_rop2(dc, rop);
        gdi::set_bk_mode(dc, mix);
    });
}

void gr_set_viewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
    if (!begin_open_operation()) return;
    if (x1 > x2 || y1 > y2) {
        set_result(GR_BAD_PARAM);
        return;
    }
    state.viewport = Viewport{x1, y1, x2, y2, clip};
    // Width and height are x2 - x1 and y2 - y1, with no +1, so a one-pixel viewport has size 0.
    state.viewport_width = static_cast<int16_t>(x2 - x1);
    state.viewport_height = static_cast<int16_t>(y2 - y1);
    state.origin.x = x1;
    state.origin.y = y1;
    // Runs after the origin changes, so the current position becomes the new viewport's top-left
    // corner on both surfaces.
    gr_move_to(0, 0);
    // The clip change is made under the draw lock, taken after gr_move_to has returned.
    DrawLock lock(state.draw_lock);
    if (clip) {
        set_clip_region(x1, y1, x2, y2);
    } else {
        remove_clip_region();
    }
}

// Makes no open check, so the ratio is stored even with no graph open; aspect_unity records
// whether both values are 10000.
void gr_set_aspect_ratio(uint16_t x, uint16_t y) {
    state.aspect.x = x;
    state.aspect.y = y;
    state.aspect_unity = x == 10000 && y == 10000;
}

}  // namespace pixaro
