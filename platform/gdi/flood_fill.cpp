// Flood fills: the pixels connected to a start point (through their four neighbours)
// that match a colour, painted with the selected brush as a plain copy. With
// FLOODFILLBORDER the region runs up to pixels of the colour, with FLOODFILLSURFACE over
// pixels of the colour. Colours are compared as the surface stores them, and the clip
// bounds the region.
//
// The region is found first and painted afterwards, so that a brush that paints the
// colour compared against, or leaves pixels as they were, cannot change the region or
// keep the search from ending. It is found iteratively, without recursion: the region
// grows by whole runs of a row, and each row keeps the span of columns where runs next to
// it grew, to be looked at again. A row is looked at again only after a run next to it
// was taken, and a taken pixel is never taken again, so the search ends after at most
// two looks per run taken.
//
// Taken pixels are marked in the surface itself: a pixel's key (the index on an indexed
// surface, the top byte of a 32-bit word) is swapped for a key that no pixel of the clip
// has, one such key per key the region may hold, and swapped back before painting. When
// the brush writes every pixel of the region (solid, pattern and opaque hatch brushes),
// the values need not come back and one free key marks them all. Extra memory is then a
// span and a flag per row of the clip and a list of rows, each at most once: bounded by
// the surface's height. Only an 8-bit surface whose clip shows all 256 values, or more
// than 128 besides the border under a brush that leaves pixels alone, has no room for the
// marks; the region is then kept in one bit per pixel of the clip instead.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gdi/brush_fill.h"

namespace platform::gdi {

namespace {

constexpr std::size_t KEYS = 256;

std::size_t key_of(const Surface& surface, uint32_t value) {
    return surface.indexed() ? value : value >> 24;
}

std::size_t index_in(const Surface& surface, int32_t x, int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) +
           static_cast<std::size_t>(x);
}

// Which keys the pixels of the clip hold.
std::array<bool, KEYS> keys_present(const Surface& surface, const RECT& clip) {
    std::array<bool, KEYS> present{};
    const auto width = static_cast<std::size_t>(clip.right - clip.left);
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        const std::size_t start = index_in(surface, clip.left, y);
        if (surface.indexed()) {
            for (uint8_t value : std::span(surface.indices).subspan(start, width))
                present[value] = true;
        } else {
            for (COLORREF word : std::span(surface.words).subspan(start, width))
                present[word >> 24] = true;
        }
    }
    return present;
}

// Marks in the surface: each key the region may hold is swapped for a key absent from the
// clip, so a marked pixel is told from every other and keeps its value. When the brush
// writes every pixel of the region, the values need not come back, and one free key can
// mark them all.
class SurfaceMarks {
  public:
    // The marks for a fill of the clip, or none when too few keys are free.
    static std::optional<SurfaceMarks> for_fill(Surface& surface, const RECT& clip, uint32_t value,
                                                bool up_to_value, bool brush_writes_every_pixel) {
        const std::array<bool, KEYS> present = keys_present(surface, clip);
        // Filling up to a colour takes any key but that colour's own on an indexed
        // surface; filling over a colour takes that colour's key only.
        std::array<bool, KEYS> keys_to_mark{};
        if (up_to_value) {
            keys_to_mark = present;
            if (surface.indexed()) keys_to_mark[value] = false;
        } else {
            keys_to_mark[key_of(surface, value)] = true;
        }
        const auto needed = std::count(keys_to_mark.begin(), keys_to_mark.end(), true);
        const auto free = std::count(present.begin(), present.end(), false);
        if (free == 0 || (free < needed && !brush_writes_every_pixel)) return std::nullopt;
        SurfaceMarks marks(surface, free >= needed);
        std::size_t free_key = 0;
        for (std::size_t key = 0; key < KEYS; ++key) {
            if (!keys_to_mark[key]) continue;
            while (present[free_key])
                ++free_key;
            marks.marked_key_[key] = static_cast<uint8_t>(free_key);
            marks.original_key_[free_key] = static_cast<uint8_t>(key);
            marks.is_mark_[free_key] = true;
            if (marks.keeps_values_) ++free_key;
        }
        return marks;
    }

    bool taken(int32_t x, int32_t y) const {
        return is_mark_[key_of(surface_, read_value(surface_, x, y))];
    }
    void take(int32_t x, int32_t y) { swap_key(x, y, marked_key_); }
    // Gives the pixels of a taken run their values back, where they were kept; where
    // not, the brush writes over them.
    void release_run(int32_t y, int32_t first, int32_t last) {
        if (!keeps_values_) return;
        for (int32_t x = first; x <= last; ++x)
            swap_key(x, y, original_key_);
    }

  private:
    SurfaceMarks(Surface& surface, bool keeps_values)
        : surface_(surface), keeps_values_(keeps_values) {}

    void swap_key(int32_t x, int32_t y, const std::array<uint8_t, KEYS>& to) {
        std::size_t at = index_in(surface_, x, y);
        if (surface_.indexed()) {
            surface_.indices[at] = to[surface_.indices[at]];
        } else {
            uint32_t word = surface_.words[at];
            surface_.words[at] = (word & 0x00FFFFFF) | (uint32_t{to[word >> 24]} << 24);
        }
    }

    Surface& surface_;
    bool keeps_values_;
    std::array<uint8_t, KEYS> marked_key_{};
    std::array<uint8_t, KEYS> original_key_{};
    std::array<bool, KEYS> is_mark_{};
};

// Marks beside the surface: one bit per pixel of the clip.
class BitMarks {
  public:
    explicit BitMarks(const RECT& clip)
        : clip_(clip),
          width_(clip.right - clip.left),
          bits_(static_cast<std::size_t>(width_) *
                static_cast<std::size_t>(clip.bottom - clip.top)) {}

    bool taken(int32_t x, int32_t y) const { return bits_[index_of(x, y)]; }
    void take(int32_t x, int32_t y) { bits_[index_of(x, y)] = true; }
    void release_run(int32_t, int32_t, int32_t) {}  // the surface was never changed

  private:
    std::size_t index_of(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(y - clip_.top) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x - clip_.left);
    }

    RECT clip_;
    int32_t width_;
    std::vector<bool> bits_;
};

template <typename Marks>
class FillRegion {
  public:
    FillRegion(const DeviceContext& dc, Marks& marks, uint32_t value, bool up_to_value)
        : surface_(*dc.surface),
          area_(dc.clip),
          marks_(marks),
          value_(value),
          up_to_value_(up_to_value),
          pending_(static_cast<std::size_t>(area_.bottom - area_.top)),
          queued_(pending_.size(), false) {
        // Each row is listed at most once: nothing is allocated while pixels are marked.
        rows_to_visit_.reserve(pending_.size());
    }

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

    // Calls paint(y, first, last) for each run of the region, after giving the run's
    // pixels their values back.
    template <typename Paint>
    void release_each_run(Paint&& paint) {
        for (int32_t y = bounds_.top; y < bounds_.bottom; ++y) {
            int32_t x = bounds_.left;
            while (x < bounds_.right) {
                if (!marks_.taken(x, y)) {
                    ++x;
                    continue;
                }
                int32_t first = x;
                while (x < bounds_.right && marks_.taken(x, y))
                    ++x;
                marks_.release_run(y, first, x - 1);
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
    bool inside(int32_t x, int32_t y) const {
        return x >= area_.left && x < area_.right && y >= area_.top && y < area_.bottom;
    }
    bool taken(int32_t x, int32_t y) const { return inside(x, y) && marks_.taken(x, y); }
    bool joins(int32_t x, int32_t y) const {
        if (!inside(x, y) || marks_.taken(x, y)) return false;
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
            marks_.take(column, y);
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
    Marks& marks_;
    uint32_t value_;
    bool up_to_value_;
    std::vector<Pending> pending_;        // per row: columns to look at again
    std::vector<bool> queued_;            // per row: in rows_to_visit_
    std::vector<int32_t> rows_to_visit_;  // each row at most once
    RECT bounds_{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
};

template <typename Marks>
void fill_region(DeviceContext& dc, BrushPainter& brush, Marks& marks, int32_t x, int32_t y,
                 uint32_t value, bool up_to_value) {
    FillRegion<Marks> region(dc, marks, value, up_to_value);
    region.grow_from(x, y);
    region.release_each_run(
        [&](int32_t row, int32_t first, int32_t last) { brush.paint_run(row, first, last); });
}

}  // namespace

bool ext_flood_fill(HDC dc, int32_t x, int32_t y, COLORREF colour, uint32_t type) {
    if (dc == nullptr || dc->surface == nullptr || !in_clip(*dc, x, y)) return false;
    if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return false;
    const uint32_t value = stored_value(*dc, colour);
    const bool up_to_value = type == FLOODFILLBORDER;
    if ((read_value(*dc->surface, x, y) == value) == up_to_value) return false;
    if (dc->brush == nullptr) return true;
    BrushPainter brush(*dc, *dc->brush);
    if (!brush.paints()) return true;
    if (std::optional<SurfaceMarks> marks = SurfaceMarks::for_fill(
            *dc->surface, dc->clip, value, up_to_value, brush.writes_every_pixel())) {
        fill_region(*dc, brush, *marks, x, y, value, up_to_value);
    } else {
        BitMarks bits(dc->clip);
        fill_region(*dc, brush, bits, x, y, value, up_to_value);
    }
    return true;
}

}  // namespace platform::gdi
