// pixaro draw, primitives: single pixels, lines (pen or user pattern), rectangle
// outlines, filled bars, elliptical arcs and circles, and clearing. Each is a short
// sequence of platform drawing calls on both surfaces under draw_lock.
#include <array>
#include <cmath>

#include "draw_colour.h"
#include "draw_elliptic.h"
#include "platform/gdi_pixels.h"
#include "surfaces.h"

namespace pixaro {

namespace {

// Multiplier from degrees to radians (pi/180), in long double so that radius_parts takes its
// cosine and sine at that precision.
constexpr long double RADIANS_PER_DEGREE = 0.017453292519943295769236907684886L;
// The line_style value for which gr_line_to plots state.line_pattern point by point instead of
// drawing with the pen.
constexpr int16_t USER_PATTERN_STYLE = 5;
// The aspect factor that leaves a radius unchanged, because corrected_radius scales by
// UNITY_ASPECT / factor.
constexpr uint32_t UNITY_ASPECT = 10000;

// Rounds to the nearest integer, halves to even.
int32_t round_half_even(long double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// An aspect factor of 0 would divide by zero; it corrects nothing instead.
uint16_t corrected_radius(uint16_t radius, uint32_t factor) {
    if (factor == 0) factor = UNITY_ASPECT;
    // The radius is widened to 32 bits before the multiply, since 65535 * 10000 does not fit in
    // 16. Example: radius 100 with factor 12500 gives 1000000 / 12500 = 80, and with factor 8000
    // it gives 125.
    return static_cast<uint16_t>((uint32_t{radius} * UNITY_ASPECT) / factor);
}

// line_dda calls this for each point of the line. callback_scratch is the bit index, 0 to 15, into
// the 16-bit pattern, so a pattern with only bits 0 to 3 set plots the first four of every sixteen
// points. The third argument is line_dda's user value, which is unused here.
void plot_pattern_point(int32_t x, int32_t y, intptr_t) {
    if ((state.line_pattern >> state.callback_scratch) & 1) {
        gr_put_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), state.draw_colour);
    }
    // Moves to the next bit and wraps after bit 15, so the pattern repeats along the whole line.
    state.callback_scratch = (state.callback_scratch + 1) % 16;
}

void draw_pattern_line(int16_t x, int16_t y) {
    DrawLock lock(state.draw_lock);
    // Each line starts the pattern at bit 0, whatever the previous line left.
    state.callback_scratch = 0;
    gdi::line_dda(state.cur.x, state.cur.y, x, y, plot_pattern_point, 0);
}

void draw_pen_line(int16_t x, int16_t y) {
    int16_t end_x = to_surface_x(x);
    int16_t end_y = to_surface_y(y);
    draw_on_surfaces([&](gdi::HDC dc) { gdi::line_to(dc, end_x, end_y); }, pen_meets());
    // line_to leaves out the end point, so a one-pixel-thick line gets it added in the draw
    // colour. gr_put_pixel converts the coordinates itself, so it is given the unconverted x and
    // y.
    if (state.line_thickness == 1) gr_put_pixel(x, y, state.draw_colour);
}

// A radius times the cosine and the sine of an angle, each rounded. On the axes (every
// multiple of 90 degrees, as a whole circle's 0 and 360) they are exact, and the
// trigonometry, whose results there differ from 0 and 1 by far less than a half,
// is skipped.
struct RadiusParts {
    int32_t along_x;
    int32_t along_y;
};
RadiusParts radius_parts(uint16_t angle, uint16_t x_radius, uint16_t y_radius) {
    constexpr std::array<std::array<int32_t, 2>, 4> AXES{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // Example: 90 picks AXES[1] and gives {0, y_radius}. 360 picks AXES[4 % 4], which is AXES[0],
    // and gives {x_radius, 0}, the same point as 0.
    if (angle % 90 == 0) {
        const std::array<int32_t, 2>& axis = AXES[(angle / 90) % 4];
        return {axis[0] * x_radius, axis[1] * y_radius};
    }
    // Example for 45 degrees and radius 100: 100 * cos is 70.71, which rounds to 71 for both
    // parts.
    long double radians = angle * RADIANS_PER_DEGREE;
    return {round_half_even(x_radius * std::cos(radians)),
            round_half_even(y_radius * std::sin(radians))};
}

}  // namespace

EllipticBox elliptic_box(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle,
                         uint16_t x_radius, uint16_t y_radius) {
    int32_t cx = to_surface_x(x);
    int32_t cy = to_surface_y(y);
    auto [a, c] = radius_parts(start_angle, x_radius, y_radius);
    auto [b, d] = radius_parts(end_angle, x_radius, y_radius);
    int32_t rx = x_radius;
    int32_t ry = y_radius;
    if (!state.aspect_unity) {
        rx = corrected_radius(x_radius, state.aspect.x);
        ry = corrected_radius(y_radius, state.aspect.y);
    }
    // Right and bottom get +1 because the platform's box leaves those edges out. The sine parts
    // are subtracted from cy because surface y grows downward, so angles turn counter-clockwise on
    // screen.
    return EllipticBox{cx - rx,     cy - ry,          cx + rx + 1,
                       cy + ry + 1, {cx + a, cy - c}, {cx + b, cy - d}};
}

void gr_put_pixel(int16_t x, int16_t y, uint32_t colour) {
    if (!begin_open_operation()) return;
    int16_t surface_x = to_surface_x(x);
    int16_t surface_y = to_surface_y(y);
    // Position and colour are converted once, then the same pixel is written on each surface.
    gdi::COLORREF platform_colour = translate_colour(colour);
    draw_on_surfaces(
        [&](gdi::HDC dc) { gdi::set_pixel_v(dc, surface_x, surface_y, platform_colour); },
        Meets::overwrites);
}

uint32_t gr_get_pixel(int16_t x, int16_t y) {
    if (!begin_open_operation()) return 0;
    int32_t surface_x = int32_t{x} + state.origin.x;
    int32_t surface_y = int32_t{y} + state.origin.y;
    DrawLock lock(state.draw_lock);
    // In palette mode the answer is the nearest palette index, otherwise the platform colour
    // value.
    if (!state.palette_mode) return gdi::get_pixel(state.page_dc, surface_x, surface_y);
    return gdi::get_pixel_nearest_index(state.page_dc, state.palette_handle, surface_x, surface_y);
}

void gr_line_to(int16_t x, int16_t y) {
    if (!begin_open_operation()) return;
    if (state.line_style == USER_PATTERN_STYLE) {
        draw_pattern_line(x, y);
    } else {
        draw_pen_line(x, y);
    }
    // Both paths leave the current position at the end point.
    gr_move_to(x, y);
}

// Moving first makes the line start at (x1, y1) whatever the current position was.
void gr_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    gr_move_to(x1, y1);
    gr_line_to(x2, y2);
}

void gr_rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!begin_open_operation()) return;
    // Equal corners are drawn as one pixel in the draw colour instead of as a zero-length outline.
    if (x1 == x2 && y1 == y2) {
        gr_put_pixel(x1, y1, state.draw_colour);
        return;
    }
    int32_t left = to_surface_x(x1), top = to_surface_y(y1);
    int32_t right = to_surface_x(x2), bottom = to_surface_y(y2);
    // The fifth point repeats the first so that the polyline closes the outline.
    const std::array<gdi::POINT, 5> outline = {
        {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}};
    draw_on_surfaces([&](gdi::HDC dc) { gdi::polyline(dc, outline); }, pen_meets());
}

void gr_bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!begin_open_operation()) return;
    int32_t left = to_surface_x(x1), top = to_surface_y(y1);
    int32_t right = to_surface_x(x2), bottom = to_surface_y(y2);
    // Reversed corners fill the same rectangle as ordered ones.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    gdi::RECT rect;
    // fill_rect leaves out the right and bottom edges, so the +1 makes both given corners
    // inclusive. Corners (0,0) and (0,0) fill exactly one pixel.
    gdi::set_rect(rect, left, top, right + 1, bottom + 1);
    draw_on_surfaces([&](gdi::HDC dc) { gdi::fill_rect(dc, rect, state.brush_handle); },
                     Meets::overwrites);
}

void gr_arc(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle, uint16_t x_radius,
            uint16_t y_radius) {
    if (!begin_open_operation()) return;
    EllipticBox box = elliptic_box(x, y, start_angle, end_angle, x_radius, y_radius);
    draw_on_surfaces(
        [&](gdi::HDC dc) {
            gdi::arc(dc, box.left, box.top, box.right, box.bottom, box.start.x, box.start.y,
                     box.end.x, box.end.y);
        },
        pen_meets());
}

void gr_circle(int16_t x, int16_t y, uint16_t radius) {
    // Angles 0 and 360 land on the same axis point, so the arc's ends meet and the whole ellipse
    // is drawn.
    gr_arc(x, y, 0, 360, radius, radius);
}

void gr_clear_viewport() {
    gr_move_to(0, 0);
    // Any failure reported after gr_move_to stops the clear before the fill settings change.
    if (result() != GR_OK) return;
    // The fill style and colour are saved and restored so that the background fill leaves the
    // program's own settings in place.
    int16_t saved_style = state.fill_style;
    uint32_t saved_colour = state.fill_colour;
    gr_set_fill_style(FILL_SOLID, state.bk_colour);
    gr_bar(0, 0, state.viewport_width, state.viewport_height);
    gr_set_fill_style(saved_style, saved_colour);
}

void gr_clear_device() {
    // The viewport is saved so that its corners and clip flag come back after the whole surface
    // has been cleared through a full-size viewport.
    Viewport saved = state.viewport;
    gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
    gr_clear_viewport();
    gr_set_viewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

}  // namespace pixaro
