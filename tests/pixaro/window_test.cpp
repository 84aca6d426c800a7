// Tests of the graph window: fresh pages, the active and visual page, repaint from the
// visual page (also under a clipping viewport), and the close box.
#include <chrono>
#include <thread>

#include "graph_fixture.h"
#include "state.h"

using namespace pixaro;
namespace headless = platform::headless;
using pixaro_test::shown;

namespace {

constexpr uint32_t WHITE_15 = 0xFCFCFC;  // default palette entry 15
constexpr uint32_t GREEN_2 = 0x00A800;   // default palette entry 2 (COLORREF)

class WindowTest : public pixaro_test::GraphTest {};

TEST_F(WindowTest, EveryPageStartsAllZeroAndPageZeroIsShown) {
    open_256();
    for (int16_t page = 0; page < PAGE_COUNT; ++page) {
        gr_set_active_page(page);
        for (int16_t y = 0; y <= gr_max_y(); y += 7) {
            for (int16_t x = 0; x <= gr_max_x(); x += 5) {
                ASSERT_EQ(gr_get_pixel(x, y), 0u) << "page " << page << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(shown(0, 0), 0u);
    EXPECT_EQ(shown(319, 199), 0u);
}

TEST_F(WindowTest, OutOfRangePagesSelectPageZero) {
    open_256();
    gr_set_active_page(1);
    gr_put_pixel(5, 5, 15);
    for (int16_t page : {5, -1, 4}) {
        gr_set_active_page(1);
        gr_set_active_page(page);
        EXPECT_EQ(gr_last_result(), GR_OK);
        EXPECT_EQ(gr_get_pixel(5, 5), 0u) << "page " << page << " should be page 0";
    }
}

TEST_F(WindowTest, DrawingOnAnotherPageLeavesTheWindowOnPageZero) {
    open_256();
    gr_put_pixel(10, 10, 2);
    gr_set_active_page(1);
    gr_put_pixel(20, 20, 15);
    gr_bar(30, 30, 40, 40);
    EXPECT_EQ(gr_get_pixel(20, 20), 15u);
    EXPECT_EQ(gr_get_pixel(10, 10), 0u);
    EXPECT_EQ(shown(20, 20), 0u);
    EXPECT_EQ(shown(35, 35), 0u);
    headless::expose(0, 0, 320, 200);
    EXPECT_EQ(shown(10, 10), GREEN_2) << "repaint shows page 0";
    EXPECT_EQ(shown(20, 20), 0u);
    gr_set_active_page(0);
    gr_put_pixel(21, 21, 15);
    EXPECT_EQ(shown(21, 21), WHITE_15) << "direct drawing to the window again";
}

// The window thread repaints while the program switches pages: whichever page is
// active at that moment, the repaint copies the visual page, never the other one.
TEST_F(WindowTest, RepaintsDuringPageSwitchesShowTheVisualPage) {
    open_256();
    gr_set_active_page(1);
    gr_bar(0, 0, 319, 199);
    gr_set_active_page(0);
    for (int round = 0; round < 100; ++round) {
        headless::expose(0, 0, 320, 200);
        for (int toggle = 0; toggle < 20; ++toggle) {
            gr_set_active_page(1);
            gr_set_active_page(0);
        }
        ASSERT_EQ(shown(160, 100), 0u) << "round " << round << ": page 1 was shown";
    }
}

TEST_F(WindowTest, RepaintRestoresTheWholeUpdateRectangleUnderAClip) {
    open_256();
    gr_bar(0, 0, 319, 199);
    gr_set_viewport(50, 50, 60, 60, true);
    headless::expose(0, 0, 320, 200);
    EXPECT_EQ(shown(5, 5), WHITE_15);
    EXPECT_EQ(shown(319, 199), WHITE_15);
    gr_put_pixel(-40, -40, 2);  // outside the clip: dropped on both surfaces
    EXPECT_EQ(shown(10, 10), WHITE_15);
    gr_put_pixel(5, 5, 2);
    EXPECT_EQ(shown(55, 55), GREEN_2);
}

// The window thread takes the update rectangle of an expose, then waits for draw_lock,
// which the program holds; a second, wider expose arrives meanwhile. The repaint must
// copy the wider rectangle, the one it validates, or part of the window stays stale.
TEST_F(WindowTest, AnExposeArrivingWhileARepaintWaitsIsRepaintedToo) {
    open_256();
    {
        threads::SectionGuard lock(state.draw_lock);
        gdi::fill_rect(state.window_dc, gdi::RECT{0, 0, 320, 200}, state.brush_handle);
        headless::expose(0, 0, 10, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        headless::expose(0, 0, 320, 200);
    }
    EXPECT_EQ(shown(5, 5), 0u);
    EXPECT_EQ(shown(160, 100), 0u) << "the wider expose was validated but not repainted";
}

TEST_F(WindowTest, EachDrawingCallShowsInTheWindowAtOnce) {
    open_256(MODE_640X480);
    for (int i = 0; i < 50; ++i) {
        gr_put_pixel(static_cast<int16_t>(i * 7), static_cast<int16_t>(i * 5), 2);
        ASSERT_EQ(headless::window_pixel(i * 7, i * 5), GREEN_2) << "pixel " << i;
    }
}

TEST_F(WindowTest, CloseBoxNeverClosesTheWindow) {
    open_256();
    headless::close_box();
    headless::wait_idle();
    EXPECT_TRUE(gr_is_open());
    EXPECT_TRUE(headless::window_visible());
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), 107);
    gr_put_pixel(1, 1, 2);
    EXPECT_EQ(shown(1, 1), GREEN_2);
}

TEST_F(WindowTest, AltF4AndAltSpaceOnlyQueueKeys) {
    open_256();
    headless::press_key(0x73, false, false, true);  // F4
    headless::press_key(' ', false, false, true);
    headless::wait_idle();
    EXPECT_TRUE(gr_is_open());
    const uint8_t expected[] = {0, 107, 0, 11};
    for (uint8_t byte : expected)
        EXPECT_EQ(read_key(), byte);
    EXPECT_FALSE(key_pressed());
}

}  // namespace
