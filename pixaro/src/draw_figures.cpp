// pixaro draw, filled figures: ellipses, pies, polygons and flood fills. The outline is
// drawn with the pen (style, thickness, colour and write mode apply, as for rectangles),
// the interior with the fill brush as a plain copy (as for bars); pies and ellipses take
// the aspect correction of arcs.
#include <vector>

#include "draw_colour.h"
#include "draw_elliptic.h"
#include "surfaces.h"

namespace pixaro {

namespace {

constexpr std::size_t FEWEST_OUTLINE_POINTS = 2;
constexpr std::size_t FEWEST_FILLED_POINTS = 3;

// The points in surface coordinates, each sum formed as a 16-bit signed value.
// Room is kept for the point that closes an outline.
std::vector<gdi::POINT> surface_points(std::span<const Point> points) {
    std::vector<gdi::POINT> result;
    result.reserve(points.size() + 1);
    for (const Point& point : points)
        result.push_back(gdi::POINT{to_surface_x(point.x), to_surface_y(point.y)});
    return result;
}

// A polygon of too few points is refused before anything is drawn.
bool begin_polygon(std::span<const Point> points, std::size_t fewest) {
    if (!begin_open_operation()) return false;
    if (points.size() >= fewest) return true;
    set_result(GR_BAD_PARAM);
    return false;
}

}  // namespace

void gr_fill_ellipse(int16_t x, int16_t y, uint16_t x_radius, uint16_t y_radius) {
    if (!begin_open_operation()) return;
    EllipticBox box = elliptic_box(x, y, 0, 0, x_radius, y_radius);
    draw_on_surfaces(
        [&](gdi::HDC dc) { gdi::ellipse(dc, box.left, box.top, box.right, box.bottom); },
        pen_meets());
}

void gr_pie(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle, uint16_t x_radius,
            uint16_t y_radius) {
    if (!begin_open_operation()) return;
    EllipticBox box = elliptic_box(x, y, start_angle, end_angle, x_radius, y_radius);
    draw_on_surfaces(
        [&](gdi::HDC dc) {
            gdi::pie(dc, box.left, box.top, box.right, box.bottom, box.start.x, box.start.y,
                     box.end.x, box.end.y);
        },
        pen_meets());
}

void gr_polygon(std::span<const Point> points) {
    if (!begin_polygon(points, FEWEST_OUTLINE_POINTS)) return;
    std::vector<gdi::POINT> outline = surface_points(points);
    outline.push_back(outline.front());
    draw_on_surfaces([&](gdi::HDC dc) { gdi::polyline(dc, outline); }, pen_meets());
}

void gr_fill_polygon(std::span<const Point> points) {
    if (!begin_polygon(points, FEWEST_FILLED_POINTS)) return;
    const std::vector<gdi::POINT> corners = surface_points(points);
    draw_on_surfaces([&](gdi::HDC dc) { gdi::polygon(dc, corners); }, pen_meets());
}

void gr_flood_fill(int16_t x, int16_t y, uint32_t border_colour) {
    if (!begin_open_operation()) return;
    int16_t surface_x = to_surface_x(x);
    int16_t surface_y = to_surface_y(y);
    gdi::COLORREF border = translate_colour(border_colour);
    // The region is the page's, compared as the page stores colours: the window, whose
    // pixels are RGB, could see other borders.
    DrawLock lock(state.draw_lock);
    draw_on_page_and_show([&](gdi::HDC dc) {
        gdi::ext_flood_fill(dc, surface_x, surface_y, border, gdi::FLOODFILLBORDER);
    });
}

}  // namespace pixaro
