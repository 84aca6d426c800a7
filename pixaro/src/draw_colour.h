// pixaro draw, colour model: how a colour argument becomes a platform colour (inline,
// as every pixel call makes it) and the default palette that gr_default_palette hands out.
#pragma once

#include <array>

#include "surfaces.h"

namespace pixaro {

extern const std::array<uint32_t, 256> DEFAULT_PALETTE;  // VGA defaults at 8-bit levels

// The platform colour for a colour argument: itself on the desktop driver; with a
// palette, an index into it, taken modulo the entries last loaded.
inline uint32_t translate_colour(uint32_t colour) {
    if (!state.palette_mode) return colour;
    uint32_t size = state.palette_size;
    if (colour < size) return colour | gdi::PALETTE_INDEX_FLAG;  // the usual case: no division
    uint32_t index = (size & (size - 1)) == 0 ? colour & (size - 1) : colour % size;
    return index | gdi::PALETTE_INDEX_FLAG;
}

}  // namespace pixaro
