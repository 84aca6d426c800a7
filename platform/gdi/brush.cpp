// Brushes: solid, hatched and pattern brushes, with the 8x8 tile a hatch or pattern
// brush fills with, fixed when the brush is made.
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

using HatchTile = std::array<uint8_t, 8>;  // one byte per row, bit 7 is column 0

constexpr HatchTile hatch_of_lines(uint8_t first_row, uint8_t other_rows) {
    HatchTile tile{};
    tile.fill(other_rows);
    tile[0] = first_row;
    return tile;
}

constexpr HatchTile falling_diagonal() {  // from top left to bottom right
    HatchTile tile{};
    for (int row = 0; row < 8; ++row)
        tile[row] = static_cast<uint8_t>(0x80 >> row);
    return tile;
}

constexpr HatchTile rising_diagonal() {  // from bottom left to top right
    HatchTile tile{};
    for (int row = 0; row < 8; ++row)
        tile[row] = static_cast<uint8_t>(0x01 << row);
    return tile;
}

constexpr HatchTile diagonal_cross() {
    HatchTile tile = falling_diagonal();
    HatchTile rising = rising_diagonal();
    for (int row = 0; row < 8; ++row)
        tile[row] |= rising[row];
    return tile;
}

// Indexed by HS_HORIZONTAL .. HS_DIAGCROSS.
constexpr std::array<HatchTile, 6> HATCH_TILES{
    hatch_of_lines(0xFF, 0x00), hatch_of_lines(0x80, 0x80), falling_diagonal(),
    rising_diagonal(),          hatch_of_lines(0xFF, 0x80), diagonal_cross(),
};

// The pattern bitmap's pixels as RGB, repeated when it is smaller than 8x8.
void copy_pattern(const Surface& source, std::array<COLORREF, 64>& pattern) {
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            uint32_t value = read_value(source, x % source.width, y % source.height);
            pattern[static_cast<std::size_t>(y * 8 + x)] = stored_colour(source, value);
        }
    }
}

}  // namespace

HBRUSH create_brush_indirect(const LOGBRUSH& brush) {
    bool valid = brush.lbStyle == BS_SOLID || brush.lbStyle == BS_NULL ||
                 (brush.lbStyle == BS_HATCHED && brush.lbHatch < HATCH_TILES.size()) ||
                 (brush.lbStyle == BS_PATTERN && brush.lbPattern != nullptr);
    if (!valid) return nullptr;
    auto* made = new Brush;
    made->description = brush;
    if (brush.lbStyle == BS_HATCHED) made->hatch_rows = HATCH_TILES[brush.lbHatch];
    if (brush.lbStyle == BS_PATTERN) {
        copy_pattern(brush.lbPattern->surface, made->pattern);
        made->description.lbPattern = nullptr;  // the bitmap may be deleted from now on
    }
    return made;
}

}  // namespace platform::gdi
