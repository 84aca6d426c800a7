// platform/gdi brush fills: painting runs of pixels with a brush as a plain copy, which
// rectangle fills and the interiors of the filled figures share. Solid brushes write
// their colour; hatch and pattern brushes write their 8x8 tile aligned to the surface
// origin, the hatch gaps in the background colour when the background mix is opaque and
// left alone when it is transparent. Only platform/gdi includes this.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "gdi/internal.h"

namespace platform::gdi {

class BrushPainter {
  public:
    // The device context must have a surface. A null brush paints nothing.
    BrushPainter(DeviceContext& dc, const Brush& brush);
    ~BrushPainter();  // records the changed area
    BrushPainter(const BrushPainter&) = delete;
    BrushPainter& operator=(const BrushPainter&) = delete;

    bool paints() const { return style_ != BS_NULL; }
    // Whether a run painted with the brush has every pixel written: not so for a null
    // brush or a hatch whose gaps are left alone.
    bool writes_every_pixel() const {
        if (style_ == BS_SOLID) return true;
        if (style_ == BS_NULL) return false;
        return std::all_of(tile_painted_.begin(), tile_painted_.end(),
                           [](uint8_t row) { return row == 0xFF; });
    }
    const RECT& clip() const { return dc_.clip; }
    // Paints columns first to last (both included) of row y, met with the clip.
    void paint_run(int64_t y, int64_t first, int64_t last);
    // Paints a rectangle (right and bottom exclusive) that lies inside the clip.
    void paint_area(const RECT& area);

  private:
    DeviceContext& dc_;
    Surface& surface_;
    uint32_t style_;
    uint32_t solid_value_ = 0;
    // Hatch and pattern brushes: stored values of the tile, and per row which columns
    // are painted (bit 7 is column 0).
    std::array<std::array<uint32_t, 8>, 8> tile_values_{};
    std::array<uint8_t, 8> tile_painted_{};
    RECT touched_{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
};

}  // namespace platform::gdi
