// Colour resolution: what RGB a COLORREF stands for on a device context, and which
// value it stores on the DC's surface.
#include "gdi/internal.h"

namespace platform::gdi {

std::atomic<uint32_t> colour_epoch{0};

COLORREF resolve_rgb(const DeviceContext& dc, COLORREF colour) {
    if ((colour & PALETTE_INDEX_FLAG) == 0) return colour & 0x00FFFFFF;
    if (dc.palette == nullptr) return 0;
    return dc.palette->entry_colour(colour & 0xFFFF);
}

uint32_t stored_value_slow(DeviceContext& dc, COLORREF colour) {
    if (dc.surface == nullptr) return 0;
    COLORREF rgb = resolve_rgb(dc, colour);
    return dc.surface->indexed() ? dc.surface->nearest_index(rgb) : rgb;
}

}  // namespace platform::gdi
