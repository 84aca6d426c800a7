// Filling rectangles with a brush as a plain copy: solid rows, or 8x8 hatch and pattern
// tiles aligned to the surface origin.
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Stored values of an 8x8 tile, and per row which columns are painted (bit 7 is column 0).
struct Tile {
    std::array<std::array<uint32_t, 8>, 8> values{};
    std::array<uint8_t, 8> painted{};
};

bool column_set(uint8_t row_bits, int32_t column) {
    return ((row_bits >> (7 - column)) & 1) != 0;
}

// Hatch lines in the brush colour; gaps in the background colour when the background
// mix is opaque, left alone when it is transparent.
Tile hatch_tile(DeviceContext& dc, const Brush& brush) {
    uint32_t line = stored_value(dc, brush.description.lbColor);
    uint32_t gap = stored_value(dc, dc.bk_colour);
    Tile tile;
    for (int32_t row = 0; row < 8; ++row) {
        uint8_t bits = brush.hatch_rows[static_cast<std::size_t>(row)];
        for (int32_t column = 0; column < 8; ++column) {
            tile.values[row][column] = column_set(bits, column) ? line : gap;
        }
        tile.painted[row] = dc.bk_mode == OPAQUE ? 0xFF : bits;
    }
    return tile;
}

Tile pattern_tile(DeviceContext& dc, const Brush& brush) {
    Tile tile;
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            tile.values[row][column] = stored_value(dc, brush.pattern[row * 8 + column]);
        }
        tile.painted[row] = 0xFF;
    }
    return tile;
}

template <typename Pixel>
void paint_solid(Pixel* pixels, int32_t stride, const RECT& area, uint32_t value) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* row = pixels + static_cast<std::size_t>(y) * stride;
        std::fill(row + area.left, row + area.right, static_cast<Pixel>(value));
    }
}

template <typename Pixel>
void paint_tiled(Pixel* pixels, int32_t stride, const RECT& area, const Tile& tile) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* row = pixels + static_cast<std::size_t>(y) * stride;
        const std::array<uint32_t, 8>& values = tile.values[y & 7];
        uint8_t painted = tile.painted[y & 7];
        for (int32_t x = area.left; x < area.right; ++x) {
            if (column_set(painted, x & 7)) row[x] = static_cast<Pixel>(values[x & 7]);
        }
    }
}

// Calls paint with the surface's pixel storage, bytes or words.
template <typename Paint>
void with_pixels(Surface& surface, Paint paint) {
    if (surface.indexed()) {
        paint(surface.indices.data());
    } else {
        paint(surface.words.data());
    }
}

RECT normalised(const RECT& rect) {
    return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

RECT meet(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

}  // namespace

bool fill_rect(HDC dc, const RECT& rect, HBRUSH brush) {
    if (dc == nullptr || brush == nullptr) return false;
    uint32_t style = brush->description.lbStyle;
    RECT area = meet(normalised(rect), dc->clip);
    if (style == BS_NULL || area.left >= area.right || area.top >= area.bottom) return true;
    Surface& surface = *dc->surface;
    int32_t stride = surface.width;
    if (style == BS_SOLID) {
        uint32_t value = stored_value(*dc, brush->description.lbColor);
        with_pixels(surface, [&](auto* pixels) { paint_solid(pixels, stride, area, value); });
    } else {
        Tile tile = style == BS_HATCHED ? hatch_tile(*dc, *brush) : pattern_tile(*dc, *brush);
        with_pixels(surface, [&](auto* pixels) { paint_tiled(pixels, stride, area, tile); });
    }
    mark_changed(*dc, area);
    return true;
}

}  // namespace platform::gdi
