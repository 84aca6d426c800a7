// platform/gdi for platform/gl: the narrow part of a device context that an OpenGL
// context renders through, namely the pixels of the DC's surface, the DC's pixel format,
// and marking the DC changed after rendering. platform/gl includes this and no other
// gdi-private header; the records behind the handles stay gdi's own.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace platform::gdi {

// The pixels of the surface selected into a DC: rows top-down, one COLORREF word per
// pixel when `words` is set, or an indexed surface (one byte per pixel) with `words` null.
struct SurfacePixels {
    uint32_t* words = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

// False when the DC has no surface (a memory DC without a bitmap has its 1x1 stock one,
// so in practice only a null DC).
bool surface_pixels(HDC dc, SurfacePixels& pixels);

// Records that the whole surface of a window framebuffer's DC changed, so the window
// presents it; does nothing for a bitmap.
void mark_surface_changed(HDC dc);

// The pixel format set on the DC, 0 while none is.
int pixel_format(HDC dc);
void set_pixel_format_value(HDC dc, int format);

}  // namespace platform::gdi
