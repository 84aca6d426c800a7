// Drawing state of a device context: text and background colours, background mix,
// raster operation and current position; and the RECT helper.
#include <utility>

#include "gdi/internal.h"

namespace platform::gdi {

// set_text_color and set_bk_color store the colour as given and return the one it replaces, or
// CLR_INVALID when there is no device context.
COLORREF set_text_color(HDC dc, COLORREF colour) {
    if (dc == nullptr) return CLR_INVALID;
    return std::exchange(dc->text_colour, colour);
}

COLORREF set_bk_color(HDC dc, COLORREF colour) {
    if (dc == nullptr) return CLR_INVALID;
    return std::exchange(dc->bk_colour, colour);
}

int set_bk_mode(HDC dc, int mode) {
    // Only TRANSPARENT and OPAQUE are taken; any other mode, or a null dc, returns 0 and leaves
    // bk_mode unchanged.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->bk_mode, mode);
}

int set_rop2(HDC dc, int rop) {
    // Raster operations outside R2_BLACK..R2_WHITE are refused with 0, and rop2 keeps its old
    // value.
    if (dc == nullptr || rop < R2_BLACK || rop > R2_WHITE) return 0;
    return std::exchange(dc->rop2, rop);
}

int get_rop2(HDC dc) {
    return dc != nullptr ? dc->rop2 : 0;
}

bool move_to_ex(HDC dc, int32_t x, int32_t y, POINT* previous) {
    if (dc == nullptr) return false;
    // previous may be null, in which case the old position is not reported.
    if (previous != nullptr) *previous = dc->position;
    dc->position = POINT{x, y};
    return true;
}

bool get_current_position_ex(HDC dc, POINT* position) {
    if (dc == nullptr || position == nullptr) return false;
    *position = dc->position;
    return true;
}

void set_rect(RECT& rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    rect = RECT{left, top, right, bottom};
}

}  // namespace platform::gdi
