// pixaro-bench, heap peak: counts the bytes the program holds through operator new, so
// that a figure's extra memory can be printed as the most it held at once during a call.
#pragma once

#include <cstddef>

namespace bench {

// Starts a new peak at the bytes held now.
void reset_heap_peak();
// The most bytes held at once since the last reset, beyond those held at the reset.
std::size_t heap_peak_growth();

}  // namespace bench
