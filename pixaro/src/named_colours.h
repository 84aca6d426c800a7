// pixaro draw, named colours: the RGB value of each named colour, in table order, defined
// with the variables in the source CMake generates from pixaro/named_colours.txt.
#pragma once

#include <array>

#include "state.h"

namespace pixaro {

extern const std::array<gdi::COLORREF, 256> NAMED_COLOUR_RGB;

}  // namespace pixaro
