// Tests of mode 8 against the screen size the headless display was given at start-up:
// registered once per screen size (PIXARO_SCREEN), since the size is read at unit start.
#include "graph_fixture.h"
#include "platform/windowing.h"

using namespace pixaro;
namespace windowing = platform::windowing;

namespace {

class ScreenTest : public pixaro_test::GraphTest {};

TEST_F(ScreenTest, LargestFixedModeFitsAsPopupOrNotAtAll) {
    int screen_width = windowing::get_system_metrics(windowing::SM_CXSCREEN);
    int screen_height = windowing::get_system_metrics(windowing::SM_CYSCREEN);
    int16_t driver = DRV_256_COLORS, mode = MODE_1280X1024;
    gr_open(driver, mode, "mode 8");
    if (screen_width == 1280 && screen_height == 1024) {
        ASSERT_EQ(gr_last_result(), GR_OK);
        EXPECT_EQ(platform::headless::window_style(), windowing::WS_POPUP);
        EXPECT_EQ(gr_max_x(), 1279);
        EXPECT_EQ(gr_max_y(), 1023);
    } else if (screen_width < 1280 || screen_height < 1024) {
        EXPECT_EQ(gr_last_result(), GR_BAD_MODE);
        EXPECT_FALSE(gr_is_open());
    } else {
        GTEST_SKIP() << "screen " << screen_width << "x" << screen_height;
    }
}

}  // namespace
