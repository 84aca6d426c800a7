// Pen strokes: the painter that puts a stroke's pixels through the raster operation, the
// shape and dash patterns of pens, and the exact integer helpers the rasterisers share.
#include "gdi/stroke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace platform::gdi {

namespace {

// Run lengths of the dash patterns, starting with pixels on, alternating on and off.
constexpr std::array<int64_t, 2> kDot{3, 3};
constexpr std::array<int64_t, 2> kDash{18, 6};
constexpr std::array<int64_t, 4> kDashDot{9, 6, 3, 6};
constexpr std::array<int64_t, 6> kDashDotDot{9, 3, 3, 3, 3, 3};

// PS_SOLID and any other style without a pattern get an empty span, which dash_is_on reads as
// always on.
std::span<const int64_t> dash_runs(uint32_t style) {
    switch (style) {
        case PS_DOT:
            return kDot;
        case PS_DASH:
            return kDash;
        case PS_DASHDOT:
            return kDashDot;
        case PS_DASHDOTDOT:
            return kDashDotDot;
        default:
            return {};
    }
}

// The sum of the runs is the pattern's period, e.g. 9 + 6 + 3 + 6 = 24 for PS_DASHDOT.
int64_t pattern_length(std::span<const int64_t> runs) {
    int64_t total = 0;
    for (int64_t run : runs)
        total += run;
    return total;
}

}  // namespace

// ---- Painter ---------------------------------------------------------------------
StrokePainter::StrokePainter(DeviceContext& dc)
    : dc_(dc),
      surface_(*dc.surface),
      rop_(dc.rop2),
      pen_value_(stored_value(dc, dc.pen != nullptr ? dc.pen->description.lopnColor : 0)),
      bk_value_(stored_value(dc, dc.bk_colour)),
      opaque_(dc.bk_mode == OPAQUE),
      touched_{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
               std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()} {}

// The box widened by each touch is reported as changed once, when the painter goes out of scope,
// so a whole stroke is marked at once.
StrokePainter::~StrokePainter() {
    mark_changed(dc_, touched_);
}

void StrokePainter::paint_each_pixel_once(const RECT& area) {
    // The once-only bookkeeping covers only the part of area inside the clip; visited_ holds one
    // flag per pixel of it, row by row.
    once_area_ = RECT{std::max(area.left, dc_.clip.left), std::max(area.top, dc_.clip.top),
                      std::min(area.right, dc_.clip.right), std::min(area.bottom, dc_.clip.bottom)};
    // An empty clipped area leaves once_area_ empty, so first_visit answers true for every point.
    if (once_area_.left >= once_area_.right || once_area_.top >= once_area_.bottom) return;
    visited_.assign(static_cast<std::size_t>(once_area_.right - once_area_.left) *
                        static_cast<std::size_t>(once_area_.bottom - once_area_.top),
                    false);
}

bool StrokePainter::repainting_changes_nothing() const {
    // The listed operations give the same pixel whether applied once or twice, e.g. R2_MERGEPEN:
    // (d | p) | p = d | p. Unlisted ones such as R2_XORPEN change the pixel again on a second
    // pass.
    switch (rop_) {
        case R2_BLACK:
        case R2_WHITE:
        case R2_NOP:
        case R2_COPYPEN:
        case R2_NOTCOPYPEN:
        case R2_MASKPEN:
        case R2_MERGEPEN:
        case R2_MASKNOTPEN:
        case R2_MERGENOTPEN:
            return true;
        default:
            return false;
    }
}

bool StrokePainter::first_visit(int32_t x, int32_t y) {
    // Points outside once_area_ are never recorded and count as first visits every time. Inside it
    // the index is row-major, e.g. area left 10, top 5, width 20: point (12, 7) gives 2 * 20 + 2 =
    // 42.
    if (!inside(once_area_, x, y)) return true;
    std::size_t at = static_cast<std::size_t>(y - once_area_.top) *
                         static_cast<std::size_t>(once_area_.right - once_area_.left) +
                     static_cast<std::size_t>(x - once_area_.left);
    if (visited_[at]) return false;
    visited_[at] = true;
    return true;
}

void StrokePainter::plot_run(int64_t y, int64_t first, int64_t last) {
    const RECT& area = dc_.clip;
    if (y < area.top || y >= area.bottom) return;
    auto row = static_cast<int32_t>(y);
    // first and last are inclusive 64-bit columns, cut to the clip before the 32-bit casts so that
    // a far-off run cannot wrap.
    auto left = static_cast<int32_t>(std::max<int64_t>(first, area.left));
    auto right = static_cast<int32_t>(std::min<int64_t>(last + 1, area.right));  // exclusive
    if (left >= right) return;
    // Any raster operation but R2_COPYPEN, or a painter tracking visits, goes pixel by pixel
    // through put. Only a plain copy with no tracking fills the row directly.
    if (rop_ != R2_COPYPEN || !visited_.empty()) {
        for (int32_t x = left; x < right; ++x)
            put(x, row, pen_value_);
        return;
    }
    fill_row(surface_, row, left, right, pen_value_);
    touch(left, row, right, row + 1);
}

// ---- Pens --------------------------------------------------------------------------
PenShape pen_shape(const DeviceContext& dc) {
    // No pen, or PS_NULL, gives the default PenShape of Kind::none.
    if (dc.pen == nullptr || dc.pen->description.lopnStyle == PS_NULL) return PenShape{};
    const LOGPEN& pen = dc.pen->description;
    // A width over 1 gives a wide, solid stroke whatever the style. A width of 0 or 1 gives a thin
    // stroke that keeps the pen's style.
    if (pen.lopnWidth.x > 1) return PenShape{PenShape::Kind::wide, PS_SOLID, pen.lopnWidth.x};
    return PenShape{PenShape::Kind::thin, pen.lopnStyle, 1};
}

bool dash_is_on(uint32_t style, int64_t index) {
    std::span<const int64_t> runs = dash_runs(style);
    if (runs.empty()) return true;
    int64_t at = index % pattern_length(runs);
    // % keeps the sign of a negative index, so the remainder is moved into [0, period), e.g.
    // PS_DOT index -1: -1 % 6 = -1, which becomes 5 and falls in the second run, a gap.
    if (at < 0) at += pattern_length(runs);
    for (std::size_t run = 0; run < runs.size(); ++run) {
        // Even runs are on and odd runs are off. For PS_DASH, index 20 is not below 18, so 18 is
        // subtracted; the remaining 2 is below 6, which lands in run 1, a gap.
        if (at < runs[run]) return run % 2 == 0;
        at -= runs[run];
    }
    return true;
}

// ---- Exact arithmetic ----------------------------------------------------------------
Wide floor_div(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    // C++ division truncates toward zero, so an inexact negative quotient is lowered, e.g. -7 / 2
    // gives -3, then -4. This relies on denominator > 0.
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

Wide ceil_div(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    // 7 / 2 gives 3, raised to 4. -7 / 2 truncates to -3, which is already the ceiling.
    if (numerator % denominator != 0 && numerator > 0) ++quotient;
    return quotient;
}

uint64_t isqrt(WideUnsigned value) {
    // The floating estimate is off by a few units at most; the loops settle it exactly.
    auto root = static_cast<uint64_t>(std::sqrt(static_cast<long double>(value)));
    while (root > 0 && WideUnsigned{root} * root > value)
        --root;
    while (WideUnsigned{root + 1} * (root + 1) <= value)
        ++root;
    return root;
}

// ---- Spans -----------------------------------------------------------------------------
void paint_span_union(StrokePainter& painter, int32_t y, std::vector<Span>& spans) {
    // Sorting by first lets one left-to-right pass skip the columns already painted.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.first < b.first; });
    const RECT& clip = painter.clip();
    int64_t painted_to = int64_t{clip.left} - 1;  // last column painted, or left of the clip
    for (const Span& span : spans) {
        int64_t last = std::min(span.last, int64_t{clip.right} - 1);
        // Each span starts past painted_to, so overlaps are skipped, e.g. [2,5] then [4,8] paints
        // 2..5 and then 6..8. A span inside an earlier one gets first > last, which plot_run
        // rejects.
        painter.plot_run(y, std::max(span.first, painted_to + 1), last);
        painted_to = std::max(painted_to, last);
    }
}

}  // namespace platform::gdi
