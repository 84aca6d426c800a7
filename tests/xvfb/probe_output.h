// Probe output: the probes' report lines, each written to standard output and flushed at
// once, so that the test reading them sees every line as soon as it happens.
#pragma once

#include <cstdio>

inline void say(const char* format, auto... values) {
    if constexpr (sizeof...(values) == 0) {
        std::fputs(format, stdout);  // a plain line: nothing in it is a conversion
    } else {
        std::printf(format, values...);
    }
    std::fflush(stdout);
}
