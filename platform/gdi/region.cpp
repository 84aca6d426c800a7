// Clip regions: rectangular regions and selecting them as a device context's clip.
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Results of select_clip_rgn, as the platform numbers them.
constexpr int REGION_ERROR = 0;
constexpr int NULL_REGION = 1;
constexpr int SIMPLE_REGION = 2;

}  // namespace

HRGN create_rect_rgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto* region = new Region;
    region->bounds = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                          std::max(top, bottom)};
    return region;
}

int select_clip_rgn(HDC dc, HRGN region) {
    if (dc == nullptr) return REGION_ERROR;
    dc->has_clip = region != nullptr;
    if (region != nullptr) dc->clip_region = region->bounds;
    dc->update_clip();
    bool empty = dc->clip.left >= dc->clip.right || dc->clip.top >= dc->clip.bottom;
    return empty ? NULL_REGION : SIMPLE_REGION;
}

}  // namespace platform::gdi
