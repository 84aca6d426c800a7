// Flood fills: the pixels connected to a start point (through their four neighbours)
// that match a colour, painted with the selected brush as a plain copy. With
// FLOODFILLBORDER the region runs up to pixels of the colour, with FLOODFILLSURFACE over
// pixels of the colour. Colours are compared as the surface stores them, and the clip
// bounds the region.
//
// The region is found first and painted afterwards, so that a brush that paints the
// colour compared against cannot change the region. It is found iteratively, without
// recursion: the region grows by whole runs of a row, and each row keeps the span of
// columns where runs next to it grew, to be looked at again. Extra memory: one bit per
// pixel of the clip for the region, and a span and a flag per row of the clip.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "gdi/brush_fill.h"

namespace platform::gdi {

namespace {

class FillRegion {
  public:
    FillRegion(const DeviceContext& dc, uint32_t value, bool up_to_value)
        : surface_(*dc.surface),
          area_(dc.clip),
          width_(area_.right - area_.left),
          value_(value),
          up_to_value_(up_to_value),
          taken_(static_cast<std::size_t>(width_) *
                 static_cast<std::size_t>(area_.bottom - area_.top)),
          pending_(static_cast<std::size_t>(area_.bottom - area_.top)),
          queued_(pending_.size(), false) {}

    // Grows the region from the start point until nothing more joins it.
    void grow_from(int32_t x, int32_t y) {
        take_run(x, y);
        while (!rows_to_visit_.empty()) {
            int32_t row = rows_to_visit_.back();
            rows_to_visit_.pop_back();
            queued_[index_of_row(row)] = false;
            visit_row(row);
        }
    }

    // Calls paint(y, first, last) for each run of the region.
    template <typename Paint>
    void for_each_run(Paint&& paint) const {
        for (int32_t y = bounds_.top; y < bounds_.bottom; ++y) {
            int32_t x = bounds_.left;
            while (x < bounds_.right) {
                if (!taken(x, y)) {
                    ++x;
                    continue;
                }
                int32_t first = x;
                while (x < bounds_.right && taken(x, y))
                    ++x;
                paint(y, first, x - 1);
            }
        }
    }

  private:
    struct Pending {
        int32_t first = std::numeric_limits<int32_t>::max();
        int32_t last = std::numeric_limits<int32_t>::min();
    };

    std::size_t index_of_row(int32_t y) const { return static_cast<std::size_t>(y - area_.top); }
    std::size_t index_of(int32_t x, int32_t y) const {
        return index_of_row(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x - area_.left);
    }
    bool inside(int32_t x, int32_t y) const {
        return x >= area_.left && x < area_.right && y >= area_.top && y < area_.bottom;
    }
    bool taken(int32_t x, int32_t y) const { return inside(x, y) && taken_[index_of(x, y)]; }
    bool joins(int32_t x, int32_t y) const {
        if (!inside(x, y) || taken_[index_of(x, y)]) return false;
        return (read_value(surface_, x, y) == value_) != up_to_value_;
    }

    // Takes the run through (x, y) that can join, and marks the rows above and below.
    void take_run(int32_t x, int32_t y) {
        int32_t first = x;
        int32_t last = x;
        while (joins(first - 1, y))
            --first;
        while (joins(last + 1, y))
            ++last;
        for (int32_t column = first; column <= last; ++column)
            taken_[index_of(column, y)] = true;
        bounds_ = RECT{std::min(bounds_.left, first), std::min(bounds_.top, y),
                       std::max(bounds_.right, last + 1), std::max(bounds_.bottom, y + 1)};
        look_again(y - 1, first, last);
        look_again(y + 1, first, last);
    }

    void look_again(int32_t y, int32_t first, int32_t last) {
        if (y < area_.top || y >= area_.bottom) return;
        Pending& pending = pending_[index_of_row(y)];
        pending.first = std::min(pending.first, first);
        pending.last = std::max(pending.last, last);
        if (queued_[index_of_row(y)]) return;
        queued_[index_of_row(y)] = true;
        rows_to_visit_.push_back(y);
    }

    // Takes every run of the row that touches the region above or below it within the
    // pending span.
    void visit_row(int32_t y) {
        Pending span = std::exchange(pending_[index_of_row(y)], Pending{});
        for (int32_t x = span.first; x <= span.last; ++x) {
            if (joins(x, y) && (taken(x, y - 1) || taken(x, y + 1))) take_run(x, y);
        }
    }

    const Surface& surface_;
    RECT area_;  // the clip
    int32_t width_;
    uint32_t value_;
    bool up_to_value_;
    std::vector<bool> taken_;             // the region, one bit per pixel of the area
    std::vector<Pending> pending_;        // per row: columns to look at again
    std::vector<bool> queued_;            // per row: in rows_to_visit_
    std::vector<int32_t> rows_to_visit_;  // each row at most once
    RECT bounds_{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
};

}  // namespace

bool ext_flood_fill(HDC dc, int32_t x, int32_t y, COLORREF colour, uint32_t type) {
    if (dc == nullptr || dc->surface == nullptr || !in_clip(*dc, x, y)) return false;
    if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return false;
    const uint32_t value = stored_value(*dc, colour);
    const bool up_to_value = type == FLOODFILLBORDER;
    if ((read_value(*dc->surface, x, y) == value) == up_to_value) return false;
    FillRegion region(*dc, value, up_to_value);
    region.grow_from(x, y);
    if (dc->brush == nullptr) return true;
    BrushPainter brush(*dc, *dc->brush);
    region.for_each_run(
        [&](int32_t row, int32_t first, int32_t last) { brush.paint_run(row, first, last); });
    return true;
}

}  // namespace platform::gdi
