// platform/windowing PNG encoding: a picture of COLORREF pixels as the bytes of an 8-bit
// RGB PNG file, its image data compressed with zlib's deflate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi.h"

namespace platform::windowing {

// pixels are row-major, width x height, red in the low byte; width and height >= 1.
std::vector<uint8_t> encode_png(int32_t width, int32_t height,
                                std::span<const gdi::COLORREF> pixels);

}  // namespace platform::windowing
