// Tests of platform/windowing's window creation on the headless display: the client area
// a captioned or popup window gets, and sizes no surface can hold, which must fail
// cleanly instead of wrapping around or exhausting memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/headless.h"
#include "platform/windowing.h"

namespace windowing = platform::windowing;

namespace {

// Two bits per frame side are the WS_ style flags that give a window a caption and a system menu,
// which the size cases below use to get a framed window.
constexpr const char* CLASS_NAME = "WindowingTestClass";
constexpr uint32_t CAPTIONED = windowing::WS_CAPTION | windowing::WS_SYSMENU;
// The int32_t extremes are used to push width and height to where subtracting the frame or
// multiplying width by height would overflow 32-bit arithmetic.
constexpr int32_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT32_HIGH = std::numeric_limits<int32_t>::max();

// Everything goes to def_window_proc, so a WM_CLOSE gets the default handling that destroys the
// window, which the keystroke test relies on.
windowing::LRESULT plain_procedure(windowing::HWND window, windowing::UINT message,
                                   windowing::WPARAM wparam, windowing::LPARAM lparam) {
    return windowing::def_window_proc(window, message, wparam, lparam);
}

class WindowingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        windowing::WNDCLASSA window_class;
        window_class.lpfnWndProc = plain_procedure;
        window_class.lpszClassName = CLASS_NAME;
        // register_class returns 0 on failure; TearDown unregisters the class, so each test starts
        // from a fresh registration.
        ASSERT_NE(windowing::register_class(window_class), 0);
    }
    void TearDown() override { windowing::unregister_class(CLASS_NAME, nullptr); }

    // Every test window has the same extended style, class and title at position 0, 0; only the
    // style and the outer size vary.
    static windowing::HWND create(uint32_t style, int32_t width, int32_t height) {
        return windowing::create_window_ex(windowing::WS_EX_LEFT, CLASS_NAME, "test", style, 0, 0,
                                           width, height, nullptr, nullptr, nullptr, nullptr);
    }
};

struct SizeCase {
    const char* name;
    uint32_t style;
    int32_t width;
    int32_t height;
    int32_t client_width;  // 0: no window
    int32_t client_height;
};

TEST_F(WindowingTest, ClientAreaIsTheOuterSizeLessTheFrame) {
    // The frame is the dialog frame on both sides horizontally, and on both sides plus the caption
    // vertically, so an outer size of 320 + fx by 200 + fy leaves a 320 by 200 client area.
    int32_t fx = 2 * windowing::get_system_metrics(windowing::SM_CXDLGFRAME);
    int32_t fy = 2 * windowing::get_system_metrics(windowing::SM_CYDLGFRAME) +
                 windowing::get_system_metrics(windowing::SM_CYCAPTION);
    // A window that is all frame, one whose size minus the frame would wrap around in 32 bits, and
    // ones whose pixel count exceeds any surface (100000 × 100000 is 10^10, beyond 32 bits) must
    // all be refused.
    const SizeCase cases[] = {
        {"captioned", CAPTIONED, 320 + fx, 200 + fy, 320, 200},
        {"popup", windowing::WS_POPUP, 320, 200, 320, 200},
        {"frame only", CAPTIONED, fx, fy, 0, 0},
        {"width wraps below the frame", CAPTIONED, INT32_LOW + 5, 200 + fy, 0, 0},
        {"height wraps below the frame", CAPTIONED, 320 + fx, INT32_LOW + 1, 0, 0},
        {"largest popup", windowing::WS_POPUP, INT32_HIGH, INT32_HIGH, 0, 0},
        {"beyond any surface", windowing::WS_POPUP, 100000, 100000, 0, 0},
    };
    for (const SizeCase& c : cases) {
        windowing::HWND window = create(c.style, c.width, c.height);
        if (c.client_width == 0) {
            EXPECT_EQ(window, nullptr) << c.name;
            // A refused creation must leave no window alive, so nothing half-made lingers after
            // the failure.
            EXPECT_EQ(windowing::live_windows(), 0u) << c.name;
            continue;
        }
        ASSERT_NE(window, nullptr) << c.name;
        platform::gdi::RECT client{};
        windowing::get_client_rect(window, &client);
        EXPECT_EQ(client.right, c.client_width) << c.name;
        EXPECT_EQ(client.bottom, c.client_height) << c.name;
        windowing::destroy_window(window);
    }
}

}  // namespace

// ---- Mouse reports and synthesized input -----------------------------------------------

namespace {

struct Seen {
    windowing::UINT message;
    windowing::WPARAM wparam;
    windowing::LPARAM lparam;
};

// Takes every message queued on this thread (the window is ours) until the queue is empty.
std::vector<Seen> drain_messages() {
    // The quit message is what ends the loop below: get_message returns something other than 1 for
    // it, after the input already queued has been taken.
    windowing::post_quit_message(0);
    std::vector<Seen> seen;
    windowing::MSG message;
    while (windowing::get_message(&message, nullptr, 0, 0) == 1) {
        // Paint messages are kept out of the record so the expected lists hold only input and
        // close messages, whenever painting gets queued.
        if (message.message != windowing::WM_PAINT) {
            seen.push_back({message.message, message.wParam, message.lParam});
        }
        windowing::translate_message(&message);
        windowing::dispatch_message(&message);
    }
    return seen;
}

TEST_F(WindowingTest, LParamPacksSignedClientPositions) {
    // The last points are the 16-bit extremes and the negatives, so each half of the packed value
    // has to be sign-extended when read back.
    const int32_t points[][2] = {{0, 0}, {639, 479}, {-1, -5}, {32767, -32768}};
    for (const auto& point : points) {
        windowing::LPARAM packed = windowing::make_lparam(point[0], point[1]);
        EXPECT_EQ(windowing::get_x_lparam(packed), point[0]) << point[0] << "," << point[1];
        EXPECT_EQ(windowing::get_y_lparam(packed), point[1]) << point[0] << "," << point[1];
    }
}

TEST_F(WindowingTest, HeadlessMouseBecomesMouseMessages) {
    windowing::HWND window = create(windowing::WS_POPUP, 320, 200);
    ASSERT_NE(window, nullptr);
    // The key-state bits in wparam include a button on its own press but not on its release: the
    // left-button down at 10, 20 carries MK_LBUTTON, and the left-button up carries only
    // MK_MBUTTON.
    platform::headless::move_mouse(10, 20);
    platform::headless::press_button(platform::headless::LEFT_BUTTON, true);
    platform::headless::move_mouse(11, 21);
    platform::headless::press_button(platform::headless::MIDDLE_BUTTON, true);
    platform::headless::press_button(platform::headless::LEFT_BUTTON, false);
    // The wheel turn of -2 is reported with the key state in the low word and a delta of -240 in
    // the high word, which the check after the loop reads back as -2 × WHEEL_DELTA.
    platform::headless::turn_wheel(-2);
    platform::headless::press_button(platform::headless::RIGHT_BUTTON, true);
    platform::headless::press_button(platform::headless::RIGHT_BUTTON, false);
    // Button 7 must add no message, which the size check on the recorded messages catches.
    platform::headless::press_button(7, true);  // not one button: nothing
    std::vector<Seen> seen = drain_messages();
    const Seen expected[] = {
        {windowing::WM_MOUSEMOVE, 0, windowing::make_lparam(10, 20)},
        {windowing::WM_LBUTTONDOWN, windowing::MK_LBUTTON, windowing::make_lparam(10, 20)},
        {windowing::WM_MOUSEMOVE, windowing::MK_LBUTTON, windowing::make_lparam(11, 21)},
        {windowing::WM_MBUTTONDOWN, windowing::MK_LBUTTON | windowing::MK_MBUTTON,
         windowing::make_lparam(11, 21)},
        {windowing::WM_LBUTTONUP, windowing::MK_MBUTTON, windowing::make_lparam(11, 21)},
        {windowing::WM_MOUSEWHEEL, (windowing::WPARAM{0xFFFF & -240} << 16) | windowing::MK_MBUTTON,
         windowing::make_lparam(11, 21)},
        {windowing::WM_RBUTTONDOWN, windowing::MK_MBUTTON | windowing::MK_RBUTTON,
         windowing::make_lparam(11, 21)},
        {windowing::WM_RBUTTONUP, windowing::MK_MBUTTON, windowing::make_lparam(11, 21)},
    };
    // Presses and releases report the last mouse position, 11, 21, since no move happens between
    // them.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(seen[i].wparam, expected[i].wparam) << "message " << i;
        EXPECT_EQ(seen[i].lparam, expected[i].lparam) << "message " << i;
    }
    EXPECT_EQ(windowing::get_wheel_delta_wparam(seen[5].wparam), -2 * windowing::WHEEL_DELTA);
    windowing::destroy_window(window);
}

TEST_F(WindowingTest, KeystrokeIsKeyDownCharacterAndKeyUp) {
    windowing::HWND window = create(windowing::WS_POPUP, 320, 200);
    ASSERT_NE(window, nullptr);
    // With shift the key gives a character message between down and up; with alt it gives system
    // key messages and no character.
    EXPECT_TRUE(windowing::send_keystroke(window, 'A', windowing::MOD_SHIFT_DOWN));
    EXPECT_TRUE(windowing::send_keystroke(window, 'A', windowing::MOD_ALT_DOWN));
    EXPECT_TRUE(windowing::send_close_request(window));
    std::vector<Seen> seen = drain_messages();
    const windowing::UINT expected[] = {windowing::WM_KEYDOWN,  windowing::WM_CHAR,
                                        windowing::WM_KEYUP,    windowing::WM_SYSKEYDOWN,
                                        windowing::WM_SYSKEYUP, windowing::WM_CLOSE};
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].message, expected[i]) << i;
    EXPECT_EQ(seen[1].wparam, windowing::WPARAM{'A'});
    // The close request reached the default procedure, which destroyed the window.
    EXPECT_EQ(windowing::live_windows(), 0u);
    // Once the window is gone, a keystroke sent to its stale handle is refused.
    EXPECT_FALSE(windowing::send_keystroke(window, 'A', 0));
}

}  // namespace
