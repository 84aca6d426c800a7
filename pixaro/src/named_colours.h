// pixaro draw, named colours: the RGB value of each named colour, in table order.
#pragma once

#include <array>

#include "state.h"

namespace pixaro {

extern const std::array<gdi::COLORREF, 256> NAMED_COLOUR_RGB;

}  // namespace pixaro
