// Window framebuffers: 32-bit surfaces that belong to a window, and the record of the
// area drawn on them since the window last presented it.
#include <algorithm>

#include "gdi/internal.h"

namespace platform::gdi {

namespace {

std::size_t rect_area(const RECT& rect) {
    return static_cast<std::size_t>(rect.right - rect.left) *
           static_cast<std::size_t>(rect.bottom - rect.top);
}

}  // namespace

Framebuffer* create_framebuffer(int32_t width, int32_t height) {
    auto* framebuffer = new Framebuffer;
    if (!allocate_surface(framebuffer->surface, width, height, 32)) {
        delete framebuffer;
        return nullptr;
    }
    return framebuffer;
}

// A framebuffer still drawn on by DCs is freed when the last of them is deleted.
void delete_framebuffer(Framebuffer* framebuffer) {
    if (framebuffer == nullptr) return;
    if (framebuffer->device_contexts > 0) {
        framebuffer->released = true;
        return;
    }
    delete framebuffer;
}

void detach_framebuffer_dc(Framebuffer* framebuffer) {
    --framebuffer->device_contexts;
    if (framebuffer->released && framebuffer->device_contexts == 0) delete framebuffer;
}

COLORREF framebuffer_pixel(const Framebuffer* framebuffer, int32_t x, int32_t y) {
    if (framebuffer == nullptr || !framebuffer->surface.contains(x, y)) return CLR_INVALID;
    return read_value(framebuffer->surface, x, y);
}

void grow_changed(RECT& changed, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (changed.left >= changed.right) {
        changed = RECT{left, top, right, bottom};
        return;
    }
    changed.left = std::min(changed.left, left);
    changed.top = std::min(changed.top, top);
    changed.right = std::max(changed.right, right);
    changed.bottom = std::max(changed.bottom, bottom);
}

// When out cannot hold the changed area nothing is copied and the area stays recorded.
RECT take_framebuffer_changes(Framebuffer* framebuffer, std::span<COLORREF> out) {
    if (framebuffer == nullptr) return RECT{};
    RECT changed = framebuffer->changed;
    if (changed.left >= changed.right || changed.top >= changed.bottom) return RECT{};
    if (out.size() < rect_area(changed)) return RECT{};
    const Surface& surface = framebuffer->surface;
    std::size_t row_width = static_cast<std::size_t>(changed.right - changed.left);
    COLORREF* to = out.data();
    for (int32_t y = changed.top; y < changed.bottom; ++y) {
        const COLORREF* row =
            surface.words.data() + static_cast<std::size_t>(y) * surface.width + changed.left;
        to = std::copy_n(row, row_width, to);
    }
    framebuffer->changed = RECT{};
    return changed;
}

std::span<const COLORREF> framebuffer_pixels(const Framebuffer* framebuffer) {
    if (framebuffer == nullptr) return {};
    return framebuffer->surface.words;
}

}  // namespace platform::gdi
