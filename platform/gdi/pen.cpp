// Pens: the record of a pen description, which strokes read when they draw.
#include "gdi/internal.h"

namespace platform::gdi {

HPEN create_pen_indirect(const LOGPEN& pen) {
    if (pen.lopnStyle > PS_NULL) return nullptr;
    auto* made = new Pen;
    made->description = pen;
    return made;
}

}  // namespace platform::gdi
