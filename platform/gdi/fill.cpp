// Filling with a brush as a plain copy: the brush painter the filled figures share, and
// rectangle fills. Solid rows, or 8x8 hatch and pattern tiles aligned to the surface
// origin.
#include <algorithm>

#include "gdi/brush_fill.h"

namespace platform::gdi {

namespace {

// Bit 7 holds column 0, so columns run from the most significant bit; for example, row_bits 0x80
// sets only column 0, and column must be in 0..7.
bool column_set(uint8_t row_bits, int64_t column) {
    return ((row_bits >> (7 - column)) & 1) != 0;
}

// The area must already be ordered and clipped; rows are stride pixels apart, and the value is
// narrowed to the pixel type, a byte on indexed surfaces.
template <typename Pixel>
void paint_solid(Pixel* pixels, int32_t stride, const RECT& area, uint32_t value) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* row = pixels + static_cast<std::size_t>(y) * stride;
        std::fill(row + area.left, row + area.right, static_cast<Pixel>(value));
    }
}

template <typename Pixel>
void paint_tiled(Pixel* pixels, int32_t stride, const RECT& area,
                 const std::array<std::array<uint32_t, 8>, 8>& values,
                 const std::array<uint8_t, 8>& painted) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* row = pixels + static_cast<std::size_t>(y) * stride;
        // The tile is picked by y & 7 and x & 7, so it stays aligned to the surface origin, not to
        // the area; x = 13 uses tile column 5.
        const std::array<uint32_t, 8>& row_values = values[y & 7];
        uint8_t row_painted = painted[y & 7];
        for (int32_t x = area.left; x < area.right; ++x) {
            // Only columns whose painted bit is set are written, so a transparent hatch leaves its
            // gaps as they were.
            if (column_set(row_painted, x & 7)) row[x] = static_cast<Pixel>(row_values[x & 7]);
        }
    }
}

// Calls paint with the surface's pixel storage, bytes or words.
template <typename Paint>
void with_pixels(Surface& surface, Paint paint) {
    // Indexed surfaces store byte indices and others 32-bit words; the generic lambda is
    // instantiated once for each pixel type.
    if (surface.indexed()) {
        paint(surface.indices.data());
    } else {
        paint(surface.words.data());
    }
}

// Orders the corners so that a rectangle given with swapped corners still meets the clip as a
// non-empty area.
RECT normalised(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// The intersection may come out empty (left >= right or top >= bottom); callers check for that.
RECT meet(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

}  // namespace

// ---- Brush painter ---------------------------------------------------------------------
BrushPainter::BrushPainter(DeviceContext& dc, const Brush& brush)
    : dc_(dc), surface_(*dc.surface), style_(brush.description.lbStyle) {
    if (style_ == BS_SOLID) {
        // The colour is converted to the surface's stored form once, so each pixel write is a
        // plain copy.
        solid_value_ = stored_value(dc, brush.description.lbColor);
    } else if (style_ == BS_HATCHED) {
        // Hatch lines in the brush colour; gaps in the background colour when the
        // background mix is opaque, left alone when it is transparent.
        uint32_t line = stored_value(dc, brush.description.lbColor);
        uint32_t gap = stored_value(dc, dc.bk_colour);
        for (int32_t row = 0; row < 8; ++row) {
            uint8_t bits = brush.hatch_rows[static_cast<std::size_t>(row)];
            for (int32_t column = 0; column < 8; ++column) {
                tile_values_[row][column] = column_set(bits, column) ? line : gap;
            }
            // An opaque background writes all eight columns; a transparent one writes only the
            // line bits.
            tile_painted_[row] = dc.bk_mode == OPAQUE ? 0xFF : bits;
        }
    } else if (style_ == BS_PATTERN) {
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t column = 0; column < 8; ++column) {
                tile_values_[row][column] = stored_value(dc, brush.pattern[row * 8 + column]);
            }
            tile_painted_[row] = 0xFF;
        }
    }
}

BrushPainter::~BrushPainter() {
    // Reports the bounding box of everything painted once, when the painter ends.
    mark_changed(dc_, touched_);
}

void BrushPainter::paint_run(int64_t y, int64_t first, int64_t last) {
    // The run's last column is inclusive and clipped in 64 bits before narrowing; first 3 and last
    // 5 become left 3, right 6.
    if (y < dc_.clip.top || y >= dc_.clip.bottom) return;
    first = std::max<int64_t>(first, dc_.clip.left);
    last = std::min<int64_t>(last, int64_t{dc_.clip.right} - 1);
    if (first > last) return;
    paint_area(RECT{static_cast<int32_t>(first), static_cast<int32_t>(y),
                    static_cast<int32_t>(last + 1), static_cast<int32_t>(y + 1)});
}

void BrushPainter::paint_area(const RECT& area) {
    // An empty area, or a brush that paints nothing, returns before touched_ grows.
    if (!paints() || area.left >= area.right || area.top >= area.bottom) return;
    int32_t stride = surface_.width;
    if (style_ == BS_SOLID) {
        with_pixels(surface_,
                    [&](auto* pixels) { paint_solid(pixels, stride, area, solid_value_); });
    } else {
        with_pixels(surface_, [&](auto* pixels) {
            paint_tiled(pixels, stride, area, tile_values_, tile_painted_);
        });
    }
    // touched_ grows to the bounding box of every painted area.
    touched_.left = std::min(touched_.left, area.left);
    touched_.top = std::min(touched_.top, area.top);
    touched_.right = std::max(touched_.right, area.right);
    touched_.bottom = std::max(touched_.bottom, area.bottom);
}

// ---- Rectangles ----------------------------------------------------------------------------
bool fill_rect(HDC dc, const RECT& rect, HBRUSH brush) {
    // Only a null dc or brush fails; an empty area or a BS_NULL brush succeeds without painting.
    if (dc == nullptr || brush == nullptr) return false;
    RECT area = meet(normalised(rect), dc->clip);
    if (brush->description.lbStyle == BS_NULL || area.left >= area.right ||
        area.top >= area.bottom) {
        return true;
    }
    BrushPainter painter(*dc, *brush);
    painter.paint_area(area);
    return true;
}

}  // namespace platform::gdi
