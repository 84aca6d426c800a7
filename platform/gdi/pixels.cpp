// Single pixels: setting one as a plain copy and reading one back as RGB. These are the
// hottest calls of the library, so each is a clip test, a cached colour resolution and
// one store or load.
#include "gdi/internal.h"

namespace platform::gdi {

bool set_pixel_v(HDC dc, int32_t x, int32_t y, COLORREF colour) {
    if (dc == nullptr || !in_clip(*dc, x, y)) return false;
    write_value(*dc->surface, x, y, stored_value(*dc, colour));
    mark_changed(*dc, x, y, x + 1, y + 1);
    return true;
}

COLORREF get_pixel(HDC dc, int32_t x, int32_t y) {
    if (dc == nullptr || !in_clip(*dc, x, y)) return CLR_INVALID;
    const Surface& surface = *dc->surface;
    return stored_colour(surface, read_value(surface, x, y));
}

}  // namespace platform::gdi
