// Tests of opening with no display at all: the real-window backend must refuse to run
// blind, report GR_NO_WINDOW quickly, leave no thread behind, allow another try, and
// leave the surface size of a window that never existed at 0; and a PIXARO_VIDEO that
// names no display is told apart, with the valid names.
#include <stdlib.h>

#include <chrono>
#include <string>

#include "graph_fixture.h"
#include "platform/threads.h"

using namespace pixaro;

namespace {

TEST(NoDisplayTest, OpenFailsWithNoWindowAndCanBeRetried) {
    EXPECT_EQ(gr_max_x(), 0) << "before any open";
    EXPECT_EQ(gr_max_y(), 0) << "before any open";
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto started = std::chrono::steady_clock::now();
        int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
        gr_open(driver, mode, "nowhere");
        auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(gr_last_result(), GR_NO_WINDOW) << "attempt " << attempt;
        EXPECT_FALSE(gr_is_open());
        EXPECT_EQ(platform::threads::live_threads(), 0u);
        EXPECT_LT(took, std::chrono::seconds(5)) << "attempt " << attempt;
    }
    EXPECT_EQ(gr_max_x(), 0) << "no window was ever made";
    EXPECT_EQ(gr_max_y(), 0) << "no window was ever made";
}

TEST(NoDisplayTest, AnUnknownDisplayNameIsToldWithTheValidOnes) {
    EXPECT_EQ(gr_window_failure(), "") << "PIXARO_VIDEO unset: the default display";
    ASSERT_EQ(setenv("PIXARO_VIDEO", "bogus", 1), 0);
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "nowhere");
    EXPECT_EQ(gr_last_result(), GR_NO_WINDOW);
    std::string failure = gr_window_failure();
    EXPECT_EQ(gr_last_result(), GR_NO_WINDOW) << "the query leaves the result alone";
    EXPECT_EQ(failure,
              "PIXARO_VIDEO=bogus names no display; the valid values are sdl and headless");
    ASSERT_EQ(setenv("PIXARO_VIDEO", "headless", 1), 0);
    EXPECT_EQ(gr_window_failure(), "");
    unsetenv("PIXARO_VIDEO");
}

}  // namespace
