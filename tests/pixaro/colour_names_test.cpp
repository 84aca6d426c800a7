// The named colours live in pixaro::colours: a program that says `using namespace pixaro;`
// beside <cmath> still calls tan, and names a linen of its own, without ambiguity. The
// failure this guards against is this file no longer compiling.
#include <gtest/gtest.h>

#include <cmath>

#include "pixaro/pixaro.h"

using namespace pixaro;

namespace {

double linen = 0.5;

TEST(ColourNames, StandardAndProgramNamesStayUnambiguous) {
    EXPECT_DOUBLE_EQ(tan(0.0), 0.0);
    EXPECT_DOUBLE_EQ(linen, 0.5);
    EXPECT_NE(&colours::tan, &colours::linen) << "both stay public variables";
}

}  // namespace
