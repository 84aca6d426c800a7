// Arcs: the part of the ellipse inscribed in a box that a sweep between two rays from
// its centre takes in. A one-pixel outline walks one quadrant of the ellipse and mirrors
// it into the other three; a wide outline paints, row by row, the ring between the
// ellipses grown and shrunk by half the pen width.
//
// The doubled coordinates the geometry runs in are described in gdi/ellipse_geometry.h.
#include <algorithm>
#include <utility>

#include "gdi/ellipse_geometry.h"

namespace platform::gdi {

namespace {

// ---- One-pixel outline ---------------------------------------------------------------
// Visits the outline's pixels with X >= 0 and Y >= 0, clockwise from the top (X = a mod 2,
// Y = b) to the side (X = a, Y = b mod 2). Each step moves one pixel right or diagonally
// while the curve is flatter than 45 degrees, down or diagonally after, to the pixel
// with the smaller |F|, F = b^2 X^2 + a^2 Y^2 - a^2 b^2. So the outline is 8-connected,
// one pixel thick, and its angle from the centre falls at every step. F and its changes
// per step are kept exactly by additions alone, in Int.
template <typename Int, typename Visit>
void walk_quadrant_in(int64_t a, int64_t b, Visit&& visit) {
    const Int aa = Int{a} * a;
    const Int bb = Int{b} * b;
    const int64_t lowest = b & 1;
    int64_t x = a & 1;
    int64_t y = b;
    Int level = bb * x * x + aa * y * y - aa * bb;  // F(x, y)
    Int right = bb * (4 * x + 4);                   // F(x + 2, y) - F(x, y)
    Int down = aa * (4 - 4 * y);                    // F(x, y - 2) - F(x, y)
    const Int flat_limit = 4 * (aa + bb);           // flatter than 45 degrees: b^2 x < a^2 y
    auto magnitude = [](Int value) { return value < 0 ? -value : value; };
    visit(x, y);
    while (x < a || y > lowest) {
        bool move_x = y == lowest;
        bool move_y = x == a;
        if (!move_x && !move_y) {
            bool flat = right + down < flat_limit;
            Int straight = level + (flat ? right : down);
            bool diagonal = magnitude(level + right + down) < magnitude(straight);
            move_x = diagonal || flat;
            move_y = diagonal || !flat;
        }
        if (move_x) {
            level += right;
            right += 8 * bb;
            x += 2;
        }
        if (move_y) {
            level += down;
            down += 8 * aa;
            y -= 2;
        }
        visit(x, y);
    }
}

// Below this doubled semi-axis, F and its changes per step stay under 2^60 and 64-bit
// arithmetic keeps them exactly.
constexpr int64_t kSixtyFourBitAxis = int64_t{1} << 14;

template <typename Visit>
void walk_quadrant(int64_t a, int64_t b, Visit&& visit) {
    if (a < kSixtyFourBitAxis && b < kSixtyFourBitAxis) {
        walk_quadrant_in<int64_t>(a, b, visit);
    } else {
        walk_quadrant_in<Wide>(a, b, visit);
    }
}

// The quadrant's size, and how many of its pixels lie on each axis, where the mirrored
// quadrants meet it and must not repeat them.
struct QuadrantCounts {
    int64_t pixels = 0;
    int64_t on_vertical_axis = 0;    // X == 0: the first pixels of the walk
    int64_t on_horizontal_axis = 0;  // Y == 0: the last pixels of the walk
};

QuadrantCounts count_quadrant(const EllipseFrame& frame) {
    QuadrantCounts counts;
    walk_quadrant(frame.a, frame.b, [&](int64_t x, int64_t y) {
        ++counts.pixels;
        if (x == 0) ++counts.on_vertical_axis;
        if (y == 0) ++counts.on_horizontal_axis;
    });
    return counts;
}

// Visits every pixel of the whole outline once, with its index counter-clockwise from
// the +X axis (indices rise with the angle), and returns the outline's length.
template <typename Visit>
int64_t for_each_outline_pixel(const EllipseFrame& frame, const QuadrantCounts& counts,
                               Visit&& visit) {
    const int64_t n = counts.pixels;
    const int64_t z0 = counts.on_vertical_axis;
    const int64_t z1 = counts.on_horizontal_axis;
    const int64_t second = n;                 // first index of X < 0, Y >= 0
    const int64_t third = second + (n - z0);  // X < 0, Y < 0
    const int64_t fourth = third + std::max<int64_t>(0, n - z0 - z1);  // X >= 0, Y < 0
    int64_t k = 0;  // clockwise position in the walked quadrant
    walk_quadrant(frame.a, frame.b, [&](int64_t x, int64_t y) {
        visit(Vector{x, y}, n - 1 - k);
        if (x != 0) visit(Vector{-x, y}, second + (k - z0));
        if (x != 0 && y != 0) visit(Vector{-x, -y}, third + (n - 1 - z1 - k));
        if (y != 0) visit(Vector{x, -y}, fourth + k);
        ++k;
    });
    return fourth + (n - z1);
}

// Hands the run X = first to last (doubled, first >= 0) of row Y >= 0 of the walked
// quadrant and its mirror images to paint_run(row, first column, last column), each pixel
// once: the pixels on an axis are shared.
template <typename PaintRun>
void paint_mirrored_run(PaintRun& paint_run, const EllipseFrame& frame, int64_t y, int64_t first,
                        int64_t last) {
    const int64_t inner = first == 0 ? 2 : first;  // the left half's run stops short of X = 0
    for (int64_t offset_y : {y, -y}) {
        int64_t row = frame.row(offset_y);
        paint_run(row, frame.column(first), frame.column(last));
        if (inner <= last) paint_run(row, frame.column(-last), frame.column(-inner));
        if (y == 0) break;
    }
}

// The whole outline as runs along its rows: the walked quadrant gathered into runs and
// mirrored into the other three.
template <typename PaintRun>
void for_each_outline_run(const EllipseFrame& frame, PaintRun&& paint_run) {
    int64_t run_y = 0;
    int64_t run_first = 1;  // none yet
    int64_t run_last = -1;
    walk_quadrant(frame.a, frame.b, [&](int64_t x, int64_t y) {
        if (y == run_y && x == run_last + 2) {
            run_last = x;
            return;
        }
        if (run_first <= run_last) paint_mirrored_run(paint_run, frame, run_y, run_first, run_last);
        run_y = y;
        run_first = x;
        run_last = x;
    });
    paint_mirrored_run(paint_run, frame, run_y, run_first, run_last);
}

// A solid outline all round. An outline inside the clip, copied, is written straight into
// the surface's rows, a run of one pixel (each step where the outline is steep) as one
// store; otherwise each run goes through the painter.
void stroke_solid_ellipse(StrokePainter& painter, const EllipseFrame& frame) {
    const RECT box{static_cast<int32_t>(frame.column(-frame.a)),
                   static_cast<int32_t>(frame.row(frame.b)),
                   static_cast<int32_t>(frame.column(frame.a) + 1),
                   static_cast<int32_t>(frame.row(-frame.b) + 1)};
    bool written = painter.paint_rows_directly(box, [&](auto* pixels, int32_t width, auto value) {
        for_each_outline_run(frame, [&](int64_t row, int64_t first, int64_t last) {
            auto* row_start = pixels + row * width;
            if (first == last) {
                row_start[first] = value;
            } else {
                std::fill(row_start + first, row_start + last + 1, value);
            }
        });
    });
    if (written) return;
    for_each_outline_run(frame, [&](int64_t row, int64_t first, int64_t last) {
        painter.plot_run(row, first, last);
    });
}

void stroke_thin_arc(StrokePainter& painter, const EllipseFrame& frame, const Sweep& sweep,
                     uint32_t style) {
    if (style == PS_SOLID && sweep.whole()) {
        stroke_solid_ellipse(painter, frame);
        return;
    }
    const QuadrantCounts counts = count_quadrant(frame);
    // Dashes start at the first pixel at or past the start ray.
    int64_t first = 0;
    int64_t length = 0;
    if (style != PS_SOLID) {
        length = for_each_outline_pixel(frame, counts, [&](Vector v, int64_t) {
            if (turns_less(Vector{1, 0}, direction_of(v), sweep.start())) ++first;
        });
    }
    const RECT& clip = painter.clip();
    for_each_outline_pixel(frame, counts, [&](Vector v, int64_t index) {
        const int64_t column = frame.column(v.x);
        const int64_t row = frame.row(v.y);
        // The clip first: it is the cheaper test, and most of a large outline fails it.
        if (!inside(clip, column, row) || !sweep.contains(v)) return;
        auto x = static_cast<int32_t>(column);
        auto y = static_cast<int32_t>(row);
        if (style == PS_SOLID || dash_is_on(style, (index - first + length) % length)) {
            painter.plot(x, y);
        } else {
            painter.plot_gap(x, y);
        }
    });
}

// ---- Wide outline ------------------------------------------------------------------
void stroke_wide_arc(StrokePainter& painter, const EllipseFrame& frame, const Sweep& sweep,
                     int64_t width) {
    // Half the pen width is `width` in doubled units.
    const int64_t outer_a = frame.a + width;
    const int64_t outer_b = frame.b + width;
    const int64_t inner_a = frame.a - width;
    const int64_t inner_b = frame.b - width;
    const bool hollow = inner_a > 0 && inner_b > 0;
    const RECT& clip = painter.clip();
    int64_t top =
        std::max<int64_t>(clip.top, static_cast<int64_t>(ceil_div(frame.centre_y - outer_b, 2)));
    int64_t bottom = std::min<int64_t>(
        clip.bottom - int64_t{1}, static_cast<int64_t>(floor_div(frame.centre_y + outer_b, 2)));
    for (int64_t y = top; y <= bottom; ++y) {
        const int64_t offset_y = frame.centre_y - 2 * y;
        const int64_t reach = reach_within(outer_a, outer_b, offset_y);
        int64_t hole_first = 1;  // columns of the hole, none by default
        int64_t hole_last = 0;
        if (hollow && std::abs(offset_y) < inner_b) {
            int64_t hole = reach_strictly_within(inner_a, inner_b, offset_y);
            hole_first = static_cast<int64_t>(ceil_div(frame.centre_x - hole, 2));
            hole_last = static_cast<int64_t>(floor_div(frame.centre_x + hole, 2));
        }
        int64_t first =
            std::max<int64_t>(clip.left, static_cast<int64_t>(ceil_div(frame.centre_x - reach, 2)));
        int64_t last = std::min<int64_t>(
            clip.right - int64_t{1}, static_cast<int64_t>(floor_div(frame.centre_x + reach, 2)));
        if (sweep.whole()) {  // the ring's row: up to the hole and after it
            painter.plot_run(y, first, std::min(last, hole_first - 1));
            painter.plot_run(y, std::max(first, hole_last + 1), last);
            continue;
        }
        for (int64_t x = first; x <= last; ++x) {
            if (x >= hole_first && x <= hole_last) {
                x = hole_last;
                continue;
            }
            if (sweep.contains(frame.offset(x, y))) {
                painter.plot(static_cast<int32_t>(x), static_cast<int32_t>(y));
            }
        }
    }
}

}  // namespace

void stroke_elliptic_arc(StrokePainter& painter, const PenShape& shape, const EllipseFrame& frame,
                         const Sweep& sweep) {
    if (shape.kind == PenShape::Kind::thin) {
        stroke_thin_arc(painter, frame, sweep, shape.style);
    } else if (shape.kind == PenShape::Kind::wide) {
        stroke_wide_arc(painter, frame, sweep, shape.width);
    }
}

bool arc(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start_x,
         int32_t start_y, int32_t end_x, int32_t end_y) {
    if (dc == nullptr) return false;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (int64_t{right} - left > MAX_BOX_SIDE || int64_t{bottom} - top > MAX_BOX_SIDE) return false;
    if (right == left || bottom == top) return true;
    PenShape shape = pen_shape(*dc);
    if (shape.kind == PenShape::Kind::none || dc->surface == nullptr) return true;
    const EllipseFrame frame = frame_of_box(left, top, right, bottom);
    const Sweep sweep(frame.offset(start_x, start_y), frame.offset(end_x, end_y));
    StrokePainter painter(*dc);
    stroke_elliptic_arc(painter, shape, frame, sweep);
    return true;
}

}  // namespace platform::gdi
