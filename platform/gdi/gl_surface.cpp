// platform/gdi for platform/gl: the surface pixels, change marks and pixel format of a
// device context, as gl_surface.h offers them.
#include "gdi/gl_surface.h"

#include "gdi/internal.h"

namespace platform::gdi {

bool surface_pixels(HDC dc, SurfacePixels& pixels) {
    if (dc == nullptr || dc->surface == nullptr) return false;
    Surface& surface = *dc->surface;
    pixels.words = surface.indexed() ? nullptr : surface.words.data();
    pixels.width = surface.width;
    pixels.height = surface.height;
    return true;
}

void mark_surface_changed(HDC dc) {
    if (dc == nullptr || dc->surface == nullptr) return;
    mark_changed(*dc, 0, 0, dc->surface->width, dc->surface->height);
}

int pixel_format(HDC dc) {
    return dc == nullptr ? 0 : dc->pixel_format;
}

void set_pixel_format_value(HDC dc, int format) {
    if (dc != nullptr) dc->pixel_format = format;
}

}  // namespace platform::gdi
