// Tests of the mouse unit on the headless display: positions and held buttons, the
// queue of presses, releases and wheel turns with its 32-entry drop rule, an empty
// queue answering at once, a fresh state for each open, and GR_NOT_OPEN when closed.
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;
namespace headless = platform::headless;

namespace {

class MouseTest : public pixaro_test::GraphTest {
  protected:
    // Each test starts with the graph opened by open_256.
    void SetUp() override { open_256(); }
    // Waits for the headless display to go idle so that injected input has reached the queue. It
    // then reads events until none is waiting, oldest first.
    static std::vector<MouseEvent> drain() {
        headless::wait_idle();
        std::vector<MouseEvent> events;
        while (mouse_event_waiting())
            events.push_back(read_mouse_event());
        return events;
    }
};

// Checks all five fields of one event, tagging each failure with what.
void expect_event(const MouseEvent& event, uint8_t kind, uint8_t button, int16_t x, int16_t y,
                  int16_t wheel, const char* what) {
    EXPECT_EQ(event.kind, kind) << what;
    EXPECT_EQ(event.button, button) << what;
    EXPECT_EQ(event.x, x) << what;
    EXPECT_EQ(event.y, y) << what;
    EXPECT_EQ(event.wheel, wheel) << what;
}

TEST_F(MouseTest, PositionAndHeldButtonsFollowThePointer) {
    EXPECT_EQ(mouse_x(), 0);
    EXPECT_EQ(mouse_y(), 0);
    EXPECT_EQ(mouse_buttons(), 0);
    headless::move_mouse(319, 199);
    headless::wait_idle();
    EXPECT_EQ(mouse_x(), 319);
    EXPECT_EQ(mouse_y(), 199);
    headless::press_button(headless::LEFT_BUTTON, true);
    headless::press_button(headless::MIDDLE_BUTTON, true);
    headless::wait_idle();
    EXPECT_EQ(mouse_buttons(), MOUSE_LEFT | MOUSE_MIDDLE);
    headless::press_button(headless::LEFT_BUTTON, false);
    headless::press_button(headless::RIGHT_BUTTON, true);
    // Positions outside the window, including negative ones, are still reported. Releasing the
    // left button and pressing the right updates the held set.
    headless::move_mouse(-3, 250);  // dragged out of the window
    headless::wait_idle();
    EXPECT_EQ(mouse_buttons(), MOUSE_MIDDLE | MOUSE_RIGHT);
    EXPECT_EQ(mouse_x(), -3);
    EXPECT_EQ(mouse_y(), 250);
    EXPECT_EQ(gr_last_result(), GR_OK);
}

// Each event carries the pointer position at the moment it happened: the left release after the
// move to (30, 40) reports (30, 40). Moves add no events. Wheel events have button 0 and the
// signed turn.
TEST_F(MouseTest, PressesReleasesAndWheelTurnsQueueInOrder) {
    headless::move_mouse(10, 20);
    headless::press_button(headless::LEFT_BUTTON, true);
    headless::move_mouse(30, 40);
    headless::press_button(headless::LEFT_BUTTON, false);
    headless::press_button(headless::RIGHT_BUTTON, true);
    headless::press_button(headless::RIGHT_BUTTON, false);
    headless::press_button(headless::MIDDLE_BUTTON, true);
    headless::turn_wheel(2);
    headless::press_button(headless::MIDDLE_BUTTON, false);
    headless::turn_wheel(-1);
    std::vector<MouseEvent> events = drain();
    // ASSERT stops the test here if fewer than 8 events arrived, before events[7] is read.
    ASSERT_EQ(events.size(), 8u);
    expect_event(events[0], MOUSE_DOWN, MOUSE_LEFT, 10, 20, 0, "left down");
    expect_event(events[1], MOUSE_UP, MOUSE_LEFT, 30, 40, 0, "left up after the drag");
    expect_event(events[2], MOUSE_DOWN, MOUSE_RIGHT, 30, 40, 0, "right down");
    expect_event(events[3], MOUSE_UP, MOUSE_RIGHT, 30, 40, 0, "right up");
    expect_event(events[4], MOUSE_DOWN, MOUSE_MIDDLE, 30, 40, 0, "middle down");
    expect_event(events[5], MOUSE_WHEEL, 0, 30, 40, 2, "wheel away");
    expect_event(events[6], MOUSE_UP, MOUSE_MIDDLE, 30, 40, 0, "middle up");
    expect_event(events[7], MOUSE_WHEEL, 0, 30, 40, -1, "wheel toward");
}

TEST_F(MouseTest, FullQueueDropsItsOldestEvents) {
    // Forty alternating presses and releases at x = i overflow the 32-entry queue. The oldest 8
    // are dropped, so event i has x = i + 8, and because 8 is even, even entries are still
    // presses.
    for (int16_t i = 0; i < 40; ++i) {
        headless::move_mouse(i, 0);
        headless::press_button(headless::LEFT_BUTTON, i % 2 == 0);
    }
    std::vector<MouseEvent> events = drain();
    ASSERT_EQ(events.size(), 32u);
    for (int16_t i = 0; i < 32; ++i) {
        EXPECT_EQ(events[i].x, i + 8) << "event " << i;
        EXPECT_EQ(events[i].kind, i % 2 == 0 ? MOUSE_DOWN : MOUSE_UP) << "event " << i;
    }
}

TEST_F(MouseTest, EmptyQueueAnswersNoneAtOnce) {
    EXPECT_FALSE(mouse_event_waiting());
    headless::move_mouse(5, 5);  // moves are not events
    headless::wait_idle();
    EXPECT_FALSE(mouse_event_waiting());
    // An empty queue answers at once with MOUSE_NONE and all other fields 0, leaving GR_OK.
    MouseEvent none = read_mouse_event();
    expect_event(none, MOUSE_NONE, 0, 0, 0, 0, "empty queue");
    EXPECT_EQ(gr_last_result(), GR_OK);
}

TEST_F(MouseTest, EachOpenStartsWithNoEventsAndNoButtons) {
    headless::move_mouse(50, 60);
    headless::press_button(headless::LEFT_BUTTON, true);
    headless::wait_idle();
    // Closing and reopening clears held buttons, queued events and the position, even though the
    // left button was still held at the close.
    gr_close();
    open_256();
    EXPECT_FALSE(mouse_event_waiting());
    EXPECT_EQ(mouse_buttons(), 0);
    EXPECT_EQ(mouse_x(), 0);
}

TEST(MouseClosed, EveryReadSaysNotOpenAndReturnsNothing) {
    ASSERT_FALSE(gr_is_open());
    struct Read {
        const char* name;
        int value;
    };
    // Each read runs when the array is built, all on a closed graph, and each must return 0.
    const Read reads[] = {{"mouse_x", mouse_x()},
                          {"mouse_y", mouse_y()},
                          {"mouse_buttons", mouse_buttons()},
                          {"mouse_event_waiting", mouse_event_waiting()},
                          {"read_mouse_event", read_mouse_event().kind}};
    for (const Read& r : reads)
        EXPECT_EQ(r.value, 0) << r.name;
    gr_set_color(1);
    // Each read on a closed graph must set GR_NOT_OPEN.
    mouse_x();
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    read_mouse_event();
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

}  // namespace
