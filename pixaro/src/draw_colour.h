// pixaro draw, colour model: the default palette that gr_default_palette hands out.
#pragma once

#include <array>

#include "surfaces.h"

namespace pixaro {

extern const std::array<uint32_t, 256> DEFAULT_PALETTE;  // VGA defaults at 8-bit levels

}  // namespace pixaro
