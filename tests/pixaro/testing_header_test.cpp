// Tests of the installed testing interface (pixaro/testing.h): each call reaches the open
// graph as the headless display's seam would, with the mouse unit's button numbers and
// the key codes it names.
#include "pixaro/testing.h"

#include "graph_fixture.h"

using namespace pixaro;
// GoogleTest has a ::testing of its own.
namespace pt = pixaro::testing;

namespace {

class TestingHeaderTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override { open_256(); }
};

TEST_F(TestingHeaderTest, InputReachesTheProgram) {
    pt::press_key('A', true, false, false);
    pt::press_key(pt::KEY_F1, false, false, false);
    pt::press_key(pt::KEY_UP, false, false, false);
    pt::type_char('z');
    pt::close_box();
    pt::move_mouse(12, 34);
    pt::press_button(MOUSE_RIGHT, true);
    pt::turn_wheel(3);
    pt::wait_idle();
    const uint8_t expected[] = {'A', 0, 59, 0, 72, 'z', 0, 107};
    for (uint8_t byte : expected)
        EXPECT_EQ(read_key(), byte);
    EXPECT_EQ(mouse_x(), 12);
    EXPECT_EQ(mouse_y(), 34);
    EXPECT_EQ(mouse_buttons(), MOUSE_RIGHT);
    EXPECT_EQ(read_mouse_event().button, MOUSE_RIGHT);
    EXPECT_EQ(read_mouse_event().wheel, 3);
}

TEST_F(TestingHeaderTest, TheWindowIsRead) {
    EXPECT_TRUE(pt::window_visible());
    EXPECT_EQ(pt::window_title(), "test");
    gr_put_pixel(3, 4, 4);  // red in the default palette
    pt::expose(0, 0, 10, 10);
    pt::wait_idle();
    EXPECT_EQ(pt::window_pixel(3, 4), 0x0000A8u);
    EXPECT_EQ(pt::window_pixel(-1, 0), 0xFFFFFFFFu);
}

}  // namespace
