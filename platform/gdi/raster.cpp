// Lines: the one-pixel line walk that line_to, polyline and line_dda share, and wide
// lines painted row by row as the union of one capsule (a segment with round ends) per
// segment. Only the part of a line inside the clip is visited.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gdi/stroke.h"

namespace platform::gdi {

namespace {

// ---- One-pixel lines -------------------------------------------------------------
// The pixels of a one-pixel line from its start up to, not including, its end: one per
// step along the axis the line runs furthest on (x on ties), the other coordinate
// rounded to the nearest pixel, halves away from the start.
class LineWalker {
  public:
    LineWalker(POINT from, POINT to) {
        int64_t dx = int64_t{to.x} - from.x;
        int64_t dy = int64_t{to.y} - from.y;
        x_major_ = std::abs(dx) >= std::abs(dy);
        int64_t major = x_major_ ? dx : dy;
        int64_t minor = x_major_ ? dy : dx;
        major_start_ = x_major_ ? from.x : from.y;
        minor_start_ = x_major_ ? from.y : from.x;
        major_sign_ = major < 0 ? -1 : 1;
        minor_sign_ = minor < 0 ? -1 : 1;
        length_ = std::abs(major);
        minor_extent_ = std::abs(minor);
        if (length_ > 0) seek(0);
    }

    int64_t length() const { return length_; }  // pixels, the end point left out

    // The first and last steps whose major coordinate lies inside rect (first > last
    // when none does).
    std::pair<int64_t, int64_t> steps_within(const RECT& rect) const {
        int64_t low = x_major_ ? rect.left : rect.top;
        int64_t high = (x_major_ ? rect.right : rect.bottom) - int64_t{1};
        int64_t first = major_sign_ > 0 ? low - major_start_ : major_start_ - high;
        int64_t last = major_sign_ > 0 ? high - major_start_ : major_start_ - low;
        return {std::max<int64_t>(first, 0), std::min(last, length_ - 1)};
    }

    void seek(int64_t step) {  // 0 <= step < length()
        Wide scaled = Wide{2} * step * minor_extent_ + length_;
        step_ = step;
        minor_offset_ = static_cast<int64_t>(scaled / (2 * length_));
        error_ = static_cast<int64_t>(scaled % (2 * length_));
    }

    void advance() {
        ++step_;
        error_ += 2 * minor_extent_;
        if (error_ >= 2 * length_) {
            error_ -= 2 * length_;
            ++minor_offset_;
        }
    }

    int64_t x() const { return x_major_ ? major_now() : minor_now(); }
    int64_t y() const { return x_major_ ? minor_now() : major_now(); }

  private:
    int64_t major_now() const { return major_start_ + major_sign_ * step_; }
    int64_t minor_now() const { return minor_start_ + minor_sign_ * minor_offset_; }

    bool x_major_ = true;
    int64_t major_start_ = 0;
    int64_t minor_start_ = 0;
    int64_t major_sign_ = 1;
    int64_t minor_sign_ = 1;
    int64_t length_ = 0;        // |extent along the major axis|
    int64_t minor_extent_ = 0;  // |extent along the other axis|, at most length_
    int64_t step_ = 0;
    int64_t minor_offset_ = 0;  // (2 step minor_extent + length) div (2 length)
    int64_t error_ = 0;         // (2 step minor_extent + length) mod (2 length)
};

struct StrokePixel {
    int32_t x = 0;
    int32_t y = 0;
    bool on = true;  // pen colour; false for a dash gap
};

// Calls emit(x, y, on) for each pixel of a path's joined one-pixel segments inside the
// clip, in path order; the dash pattern runs on across the joints.
template <typename Emit>
void walk_thin_path(std::span<const POINT> points, const RECT& clip, uint32_t style, Emit&& emit) {
    int64_t segment_start = 0;  // index along the stroke of the segment's first pixel
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        LineWalker walker(points[i], points[i + 1]);
        auto [first, last] = walker.steps_within(clip);
        if (first <= last) walker.seek(first);
        for (int64_t step = first; step <= last; ++step, walker.advance()) {
            if (!inside(clip, walker.x(), walker.y())) continue;
            bool on = style == PS_SOLID || dash_is_on(style, segment_start + step);
            emit(static_cast<int32_t>(walker.x()), static_cast<int32_t>(walker.y()), on);
        }
        segment_start += walker.length();
    }
}

void paint_thin_pixel(StrokePainter& painter, int32_t x, int32_t y, bool on) {
    if (on) {
        painter.plot(x, y);
    } else {
        painter.plot_gap(x, y);
    }
}

// Where segments of one stroke cross or run back over each other, the pixel keeps
// what the earliest segment gave it, so that it is painted once.
void keep_first_of_each_pixel(std::vector<StrokePixel>& pixels) {
    auto by_position = [](const StrokePixel& a, const StrokePixel& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::stable_sort(pixels.begin(), pixels.end(), by_position);
    auto same_position = [](const StrokePixel& a, const StrokePixel& b) {
        return a.x == b.x && a.y == b.y;
    };
    pixels.erase(std::unique(pixels.begin(), pixels.end(), same_position), pixels.end());
}

// The pixels a path's segments may have inside the clip: their steps along their longer
// axis within its bounds.
uint64_t steps_inside(std::span<const POINT> points, const RECT& clip) {
    uint64_t steps = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        auto [first, last] = LineWalker(points[i], points[i + 1]).steps_within(clip);
        if (first <= last) steps += static_cast<uint64_t>(last - first + 1);
    }
    return steps;
}

// The part of the clip the path's points span (empty when they miss it).
RECT path_box_in(std::span<const POINT> points, const RECT& clip) {
    int64_t left = std::numeric_limits<int64_t>::max(), top = left;
    int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
    for (const POINT& point : points) {
        left = std::min<int64_t>(left, point.x);
        top = std::min<int64_t>(top, point.y);
        right = std::max<int64_t>(right, int64_t{point.x} + 1);
        bottom = std::max<int64_t>(bottom, int64_t{point.y} + 1);
    }
    return RECT{static_cast<int32_t>(std::clamp<int64_t>(left, clip.left, clip.right)),
                static_cast<int32_t>(std::clamp<int64_t>(top, clip.top, clip.bottom)),
                static_cast<int32_t>(std::clamp<int64_t>(right, clip.left, clip.right)),
                static_cast<int32_t>(std::clamp<int64_t>(bottom, clip.top, clip.bottom))};
}

// One bit per pixel of the box the path spans costs less than a record per pixel walked.
bool marks_cost_less(const RECT& box, uint64_t steps) {
    uint64_t area = static_cast<uint64_t>(std::max(0, box.right - box.left)) *
                    static_cast<uint64_t>(std::max(0, box.bottom - box.top));
    return area / 8 <= steps * sizeof(StrokePixel);
}

// A single segment never visits a pixel twice, so it is painted as it is walked, solid
// ones by runs along the rows. So is a solid path whose raster operation gives the same
// pixel however often it is painted. Any other path paints each pixel once, with what
// the earliest segment gave it: walked with a mark per pixel of the box it spans, or
// gathered and sorted first when its pixels are fewer than the box's bytes.
void stroke_thin_path(StrokePainter& painter, std::span<const POINT> points, uint32_t style) {
    const RECT& clip = painter.clip();
    if (style == PS_SOLID && (points.size() == 2 || painter.repainting_changes_nothing())) {
        RowRuns runs(painter);
        walk_thin_path(points, clip, style, [&](int32_t x, int32_t y, bool) { runs.add(x, y); });
        runs.paint();
        return;
    }
    if (points.size() == 2) {
        walk_thin_path(points, clip, style,
                       [&](int32_t x, int32_t y, bool on) { paint_thin_pixel(painter, x, y, on); });
        return;
    }
    const RECT box = path_box_in(points, clip);
    if (!painter.paints_each_pixel_once() && marks_cost_less(box, steps_inside(points, clip))) {
        painter.paint_each_pixel_once(box);
        walk_thin_path(points, clip, style, [&](int32_t x, int32_t y, bool on) {
            if (on) {
                painter.plot(x, y);
            } else {
                painter.plot_gap_once(x, y);
            }
        });
        return;
    }
    std::vector<StrokePixel> pixels;
    walk_thin_path(points, clip, style, [&](int32_t x, int32_t y, bool on) {
        pixels.push_back(StrokePixel{x, y, on});
    });
    keep_first_of_each_pixel(pixels);
    for (const StrokePixel& pixel : pixels)
        paint_thin_pixel(painter, pixel.x, pixel.y, pixel.on);
}

// ---- Wide lines ------------------------------------------------------------------
constexpr Wide kUnbounded = Wide{1} << 100;

// Integers u with low <= slope * u + offset <= high, as an inclusive range.
std::optional<std::pair<Wide, Wide>> linear_range(Wide slope, Wide offset, Wide low, Wide high) {
    if (slope == 0) {
        if (low <= offset && offset <= high) return std::pair{-kUnbounded, kUnbounded};
        return std::nullopt;
    }
    if (slope < 0) {
        slope = -slope;
        offset = -offset;
        std::swap(low, high);
        low = -low;
        high = -high;
    }
    Wide first = ceil_div(low - offset, slope);
    Wide last = floor_div(high - offset, slope);
    if (first > last) return std::nullopt;
    return std::pair{first, last};
}

// Keeps a column far outside any surface within 64 bits; painting clips it anyway.
int64_t bounded_column(Wide x) {
    constexpr Wide kFar = Wide{1} << 40;
    return static_cast<int64_t>(std::clamp(x, -kFar, kFar));
}

Span merged(std::optional<Span> a, Span b) {
    if (!a) return b;
    return Span{std::min(a->first, b.first), std::max(a->last, b.last)};
}

// The pixels whose centres lie within width / 2 of a segment, one row at a time. The
// tests are exact: 4 d^2 <= width^2 for the squared distance d^2 of a pixel centre.
class Capsule {
  public:
    Capsule(POINT from, POINT to, int64_t width)
        : from_(from),
          to_(to),
          width_(width),
          dx_(int64_t{to.x} - from.x),
          dy_(int64_t{to.y} - from.y),
          length_squared_(Wide{dx_} * dx_ + Wide{dy_} * dy_),
          // |2 cross| <= width * length, with the right side rounded down: both exact.
          reach_(isqrt(static_cast<WideUnsigned>(width) * static_cast<WideUnsigned>(width) *
                       static_cast<WideUnsigned>(length_squared_))) {}

    // The rows the capsule can reach.
    int64_t top() const { return std::min<int64_t>(from_.y, to_.y) - width_ / 2; }
    int64_t bottom() const { return std::max<int64_t>(from_.y, to_.y) + width_ / 2; }

    // The capsule's pixels on row y: a single run, as the capsule is convex.
    std::optional<Span> row(int64_t y) const {
        std::optional<Span> result;
        if (auto end = disc_row(from_, y)) result = merged(result, *end);
        if (auto end = disc_row(to_, y)) result = merged(result, *end);
        if (auto body = body_row(y)) result = merged(result, *body);
        return result;
    }

  private:
    // Row y of the round end at p.
    std::optional<Span> disc_row(POINT p, int64_t y) const {
        int64_t rise = y - p.y;
        if (2 * std::abs(rise) > width_) return std::nullopt;
        auto half = static_cast<int64_t>(
            isqrt(static_cast<WideUnsigned>(width_ * width_ - 4 * rise * rise)) / 2);
        return Span{p.x - half, p.x + half};
    }

    // Row y of the band beside the segment: points q with the projection of q - from on
    // the segment inside it (0 <= dot <= length^2) and |2 cross| <= reach.
    std::optional<Span> body_row(int64_t y) const {
        if (length_squared_ == 0) return std::nullopt;
        Wide rise = y - from_.y;
        auto along = linear_range(dx_, rise * dy_, 0, length_squared_);
        auto across = linear_range(2 * Wide{dy_}, -2 * rise * dx_, -Wide{reach_}, Wide{reach_});
        if (!along || !across) return std::nullopt;
        Wide first = std::max(along->first, across->first);
        Wide last = std::min(along->second, across->second);
        if (first > last) return std::nullopt;
        return Span{bounded_column(from_.x + first), bounded_column(from_.x + last)};
    }

    POINT from_;
    POINT to_;
    int64_t width_;
    int64_t dx_;
    int64_t dy_;
    Wide length_squared_;
    uint64_t reach_;  // floor(width * length)
};

// The union of the capsules of a path's segments: round caps and round joins. Capsules
// join and leave the rows' work in order of their rows, so a long path costs time in
// proportion to its segments and the capsules on each row, not segments times rows.
void stroke_wide_path(StrokePainter& painter, std::span<const POINT> points, int64_t width) {
    std::vector<Capsule> capsules;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        capsules.emplace_back(points[i], points[i + 1], width);
    }
    std::sort(capsules.begin(), capsules.end(),
              [](const Capsule& a, const Capsule& b) { return a.top() < b.top(); });
    int64_t bottom = std::numeric_limits<int64_t>::min();
    for (const Capsule& capsule : capsules)
        bottom = std::max(bottom, capsule.bottom());
    const RECT& clip = painter.clip();
    bottom = std::min(bottom, int64_t{clip.bottom} - 1);
    std::vector<const Capsule*> active;
    std::vector<Span> spans;
    std::size_t next = 0;
    for (int64_t y = capsules.empty() ? bottom + 1
                                      : std::max(capsules.front().top(), int64_t{clip.top});
         y <= bottom; ++y) {
        while (next < capsules.size() && capsules[next].top() <= y)
            active.push_back(&capsules[next++]);
        std::erase_if(active, [y](const Capsule* capsule) { return capsule->bottom() < y; });
        spans.clear();
        for (const Capsule* capsule : active) {
            if (auto span = capsule->row(y)) spans.push_back(*span);
        }
        paint_span_union(painter, static_cast<int32_t>(y), spans);
    }
}

void stroke_path(DeviceContext& dc, std::span<const POINT> points) {
    PenShape shape = pen_shape(dc);
    if (shape.kind == PenShape::Kind::none || dc.surface == nullptr) return;
    StrokePainter painter(dc);
    stroke_pen_path(painter, shape, points);
}

}  // namespace

void stroke_pen_path(StrokePainter& painter, const PenShape& shape, std::span<const POINT> points) {
    if (shape.kind == PenShape::Kind::thin) {
        stroke_thin_path(painter, points, shape.style);
    } else if (shape.kind == PenShape::Kind::wide) {
        stroke_wide_path(painter, points, shape.width);
    }
}

bool line_to(HDC dc, int32_t x, int32_t y) {
    if (dc == nullptr) return false;
    const POINT path[] = {dc->position, POINT{x, y}};
    dc->position = POINT{x, y};
    stroke_path(*dc, path);
    return true;
}

bool polyline(HDC dc, std::span<const POINT> points) {
    if (dc == nullptr || points.size() < 2) return false;
    stroke_path(*dc, points);
    return true;
}

bool line_dda(int32_t x1, int32_t y1, int32_t x2, int32_t y2, LINEDDAPROC callback, intptr_t data) {
    if (callback == nullptr) return false;
    LineWalker walker(POINT{x1, y1}, POINT{x2, y2});
    for (int64_t step = 0; step < walker.length(); ++step, walker.advance()) {
        callback(static_cast<int32_t>(walker.x()), static_cast<int32_t>(walker.y()), data);
    }
    return true;
}

}  // namespace platform::gdi
