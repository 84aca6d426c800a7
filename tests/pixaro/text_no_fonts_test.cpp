// Tests of opening the graph on a system without the default font families: the open
// stops at the font step with the window built but not shown, and closing still tears
// everything down. Runs under tests/pixaro/text_fonts/no_fonts.conf (set by ctest).
#include "graph_fixture.h"
#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/windowing.h"

using namespace pixaro;
namespace headless = platform::headless;

namespace {

TEST(NoFontsTest, OpenStopsAtTheFontsUnshownAndCloseTearsDown) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int16_t driver = DRV_256_COLORS, mode = MODE_320X200;
        gr_open(driver, mode, "no fonts");
        EXPECT_EQ(gr_last_result(), GR_FONT_NOT_FOUND)
            << "attempt " << attempt << " (needs FONTCONFIG_FILE="
            << "tests/pixaro/text_fonts/no_fonts.conf)";
        ASSERT_TRUE(gr_is_open()) << "attempt " << attempt;
        headless::wait_idle();
        EXPECT_FALSE(headless::window_visible()) << "attempt " << attempt;

        // The graph is open without fonts: text asks for a family it cannot have, and
        // writing with the surfaces' own font draws nothing and does not fail.
        EXPECT_EQ(gr_install_font("Arial"), -1);
        EXPECT_EQ(gr_last_result(), GR_FONT_NOT_FOUND);
        gr_set_text_style(0, 0, 16);
        EXPECT_EQ(gr_last_result(), GR_NO_FONT);
        gr_out_text_xy(10, 10, "nothing");
        for (int16_t y = 0; y < 40; ++y) {
            for (int16_t x = 0; x < 100; ++x)
                ASSERT_EQ(gr_get_pixel(x, y), 0u) << "at " << x << "," << y;
        }

        gr_close();
        EXPECT_EQ(gr_last_result(), GR_OK) << "attempt " << attempt;
        EXPECT_FALSE(gr_is_open());
        EXPECT_EQ(platform::windowing::live_windows(), 0u) << "attempt " << attempt;
        EXPECT_EQ(platform::threads::live_threads(), 0u) << "attempt " << attempt;
        EXPECT_EQ(platform::gdi::live_objects_total(), 0u) << "attempt " << attempt;
    }
}

}  // namespace
