// Filled elliptical figures: ellipses and pies. The interior is painted with the selected
// brush as a plain copy, then the outline is stroked with the selected pen as an arc
// strokes it. The interior is every pixel whose centre lies strictly inside the ellipse
// inscribed in the box (and, for a pie, inside the sweep between its two rays); a pie's
// outline is its arc closed by the two radii from the centre, each pixel painted once.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "gdi/brush_fill.h"
#include "gdi/ellipse_geometry.h"

namespace platform::gdi {

namespace {

// The box with its corners ordered; false when it is larger than an outline may be.
bool ordered_box(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return int64_t{right} - left <= MAX_BOX_SIDE && int64_t{bottom} - top <= MAX_BOX_SIDE;
}

// The columns of row y strictly inside the frame's ellipse, or an empty run.
Span interior_of_row(const EllipseFrame& frame, int64_t y) {
    const int64_t offset_y = frame.centre_y - 2 * y;
    if (frame.a <= 0 || frame.b <= 0 || std::abs(offset_y) >= frame.b) return Span{};
    int64_t reach = reach_strictly_within(frame.a, frame.b, offset_y);
    return Span{static_cast<int64_t>(ceil_div(frame.centre_x - reach, 2)),
                static_cast<int64_t>(floor_div(frame.centre_x + reach, 2))};
}

// The rows of the interior that lie inside the clip.
std::pair<int64_t, int64_t> interior_rows(const EllipseFrame& frame, const RECT& clip) {
    int64_t top = std::max<int64_t>(
        clip.top, static_cast<int64_t>(ceil_div(frame.centre_y - frame.b + 1, 2)));
    int64_t bottom = std::min<int64_t>(
        int64_t{clip.bottom} - 1, static_cast<int64_t>(floor_div(frame.centre_y + frame.b - 1, 2)));
    return {top, bottom};
}

// Columns of row y where the sweep may start or stop taking pixels in: along a row above
// or below the centre the directions turn one way only, so the sweep's pixels change only
// where its two rays cross the row (and at the centre, on the centre's row). Each
// crossing is widened to the columns around it, which are then looked at one by one.
std::vector<int64_t> sweep_breaks(const EllipseFrame& frame, const Sweep& sweep, int64_t y) {
    const int64_t offset_y = frame.centre_y - 2 * y;
    std::vector<int64_t> crossings;
    if (offset_y == 0) crossings.push_back(static_cast<int64_t>(floor_div(frame.centre_x, 2)));
    for (Vector ray : {sweep.start(), sweep.end()}) {
        if (offset_y == 0 || ray.y == 0 || (offset_y > 0) != (ray.y > 0)) continue;
        Wide offset_x = floor_div(Wide{offset_y} * ray.x, ray.y);
        crossings.push_back(static_cast<int64_t>(floor_div(offset_x + frame.centre_x, 2)));
    }
    std::vector<int64_t> breaks;
    for (int64_t column : crossings) {
        for (int64_t around = -1; around <= 2; ++around)
            breaks.push_back(column + around);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// Paints the pixels of columns first to last of row y that the sweep takes in: the
// stretches between breaks are judged by one pixel each, the breaks one by one.
void fill_swept_row(BrushPainter& brush, const EllipseFrame& frame, const Sweep& sweep, int64_t y,
                    int64_t first, int64_t last) {
    std::vector<int64_t> starts = {first};
    for (int64_t column : sweep_breaks(frame, sweep, y)) {
        if (column > first && column <= last) starts.push_back(column);
        if (column + 1 > first && column + 1 <= last) starts.push_back(column + 1);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        int64_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : last;
        if (sweep.contains(frame.offset(starts[i], y))) brush.paint_run(y, starts[i], end);
    }
}

// Paints the interior as runs of each row: the whole interior without a sweep, or the
// pixels whose directions from the centre the sweep takes in.
void fill_interior(BrushPainter& brush, const EllipseFrame& frame, const Sweep* sweep) {
    const RECT& clip = brush.clip();
    auto [top, bottom] = interior_rows(frame, clip);
    for (int64_t y = top; y <= bottom; ++y) {
        Span row = interior_of_row(frame, y);
        int64_t first = std::max<int64_t>(row.first, clip.left);
        int64_t last = std::min<int64_t>(row.last, int64_t{clip.right} - 1);
        if (first > last) continue;
        if (sweep == nullptr) {
            brush.paint_run(y, first, last);
        } else {
            fill_swept_row(brush, frame, *sweep, y, first, last);
        }
    }
}

// The pixel where a ray from the centre leaves the ellipse.
POINT ellipse_point_towards(const EllipseFrame& frame, Vector direction) {
    long double x = static_cast<long double>(direction.x);
    long double y = static_cast<long double>(direction.y);
    long double a = static_cast<long double>(frame.a);
    long double b = static_cast<long double>(frame.b);
    long double scale = 0;  // a degenerate box ends the ray at its centre line
    if (frame.a > 0 && frame.b > 0) scale = 1 / std::sqrt((x * x) / (a * a) + (y * y) / (b * b));
    long double column = (x * scale + static_cast<long double>(frame.centre_x)) / 2;
    long double row = (static_cast<long double>(frame.centre_y) - y * scale) / 2;
    return POINT{static_cast<int32_t>(std::llround(column)),
                 static_cast<int32_t>(std::llround(row))};
}

POINT centre_pixel(const EllipseFrame& frame) {
    return POINT{static_cast<int32_t>(floor_div(frame.centre_x, 2)),
                 static_cast<int32_t>(floor_div(frame.centre_y, 2))};
}

// The box grown by the pen, which holds every pixel the outline can reach.
RECT outline_bounds(int32_t left, int32_t top, int32_t right, int32_t bottom, const PenShape& pen) {
    int64_t grow = pen.width / 2 + 1;
    auto bounded = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    return RECT{bounded(left - grow), bounded(top - grow), bounded(right + grow),
                bounded(bottom + grow)};
}

}  // namespace

bool ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (dc == nullptr || !ordered_box(left, top, right, bottom)) return false;
    if (right == left || bottom == top || dc->surface == nullptr) return true;
    const EllipseFrame frame = frame_of_box(left, top, right, bottom);
    if (dc->brush != nullptr) {
        BrushPainter brush(*dc, *dc->brush);
        if (brush.paints()) fill_interior(brush, frame, nullptr);
    }
    StrokePainter painter(*dc);
    stroke_elliptic_arc(painter, pen_shape(*dc), frame, Sweep(Vector{1, 0}, Vector{1, 0}));
    return true;
}

bool pie(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start_x,
         int32_t start_y, int32_t end_x, int32_t end_y) {
    if (dc == nullptr || !ordered_box(left, top, right, bottom)) return false;
    if (right == left || bottom == top || dc->surface == nullptr) return true;
    const EllipseFrame frame = frame_of_box(left, top, right, bottom);
    const Sweep sweep(frame.offset(start_x, start_y), frame.offset(end_x, end_y));
    if (dc->brush != nullptr) {
        BrushPainter brush(*dc, *dc->brush);
        if (brush.paints()) fill_interior(brush, frame, &sweep);
    }
    const PenShape shape = pen_shape(*dc);
    if (shape.kind == PenShape::Kind::none) return true;
    StrokePainter painter(*dc);
    painter.paint_each_pixel_once(outline_bounds(left, top, right, bottom, shape));
    stroke_elliptic_arc(painter, shape, frame, sweep);
    const POINT centre = centre_pixel(frame);
    const POINT start = ellipse_point_towards(frame, direction_of(frame.offset(start_x, start_y)));
    const POINT end = ellipse_point_towards(frame, direction_of(frame.offset(end_x, end_y)));
    // The radius to the end point is walked from that point, so that it too is painted.
    const POINT to_start[] = {start, centre, end};
    const POINT from_end[] = {end, centre};
    stroke_pen_path(painter, shape, to_start);
    stroke_pen_path(painter, shape, from_end);
    return true;
}

}  // namespace platform::gdi
