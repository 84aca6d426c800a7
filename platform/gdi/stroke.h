// platform/gdi pen strokes: what the line and arc rasterisers share. The shape the
// selected pen strokes with, the dash patterns of the styled pens, exact wide-integer
// helpers for geometry over 32-bit coordinates, and rows of spans painted once each.
// Only the rasterisers (lines, arcs and the filled figures) include this.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gdi/internal.h"

namespace platform::gdi {

// Products of two coordinate differences (each below 2^34) and their squares' sums.
using Wide = __int128;
using WideUnsigned = unsigned __int128;

Wide floor_div(Wide numerator, Wide denominator);  // denominator > 0
Wide ceil_div(Wide numerator, Wide denominator);   // denominator > 0
uint64_t isqrt(WideUnsigned value);                // floor of the square root; value < 2^127

// Whether a point, in 64 bits so that a far one is not wrapped, lies inside rect.
inline bool inside(const RECT& rect, int64_t x, int64_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// How the selected pen strokes. Thin strokes are one pixel wide and may be dashed; wide
// strokes cover the pixels within width / 2 of the stroke's centre line and are solid
// whatever the style.
struct PenShape {
    enum class Kind { none, thin, wide };
    Kind kind = Kind::none;
    uint32_t style = PS_SOLID;  // thin strokes: PS_SOLID or a dashed style
    int64_t width = 1;          // wide strokes: at least 2 pixels
};
PenShape pen_shape(const DeviceContext& dc);

// Whether pixel `index` of a thin stroke (the first pixel is 0) is drawn in the pen
// colour (true) or is a gap of the dash pattern.
bool dash_is_on(uint32_t style, int64_t index);

// Strokes the joined segments of a path with the pen shape, each pixel once: nothing for
// no pen. The end point of the path is left out.
void stroke_pen_path(StrokePainter& painter, const PenShape& shape, std::span<const POINT> points);

// A run of pixels of one row, both ends included.
struct Span {
    int64_t first = 0;
    int64_t last = -1;
};
// Gathers the pixels of a stroke, visited one at a time and each once, into runs along a
// row, and paints each run at once: a neighbour on the same row joins the run, any other
// pixel starts a new one.
class RowRuns {
  public:
    explicit RowRuns(StrokePainter& painter) : painter_(painter) {}
    void add(int64_t x, int64_t y) {
        if (y == y_ && x == last_ + 1) {
            last_ = x;
        } else if (y == y_ && x == first_ - 1) {
            first_ = x;
        } else {
            paint();
            y_ = y;
            first_ = x;
            last_ = x;
        }
    }
    void paint() {  // the run gathered so far
        if (first_ <= last_) painter_.plot_run(y_, first_, last_);
        first_ = 1;
        last_ = 0;
    }

  private:
    StrokePainter& painter_;
    int64_t y_ = 0;
    int64_t first_ = 1;  // columns of the run, both included; none at first
    int64_t last_ = 0;
};

// Paints the union of spans on row y inside the clip, each pixel once. Reorders spans.
void paint_span_union(StrokePainter& painter, int32_t y, std::vector<Span>& spans);

}  // namespace platform::gdi
