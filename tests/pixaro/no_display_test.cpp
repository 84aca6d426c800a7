// Tests of opening with no display at all: the real-window backend must refuse to run
// blind, report GR_NO_WINDOW quickly, leave no thread behind, allow another try, and
// leave the surface size of a window that never existed at 0.
#include <chrono>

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

}  // namespace
