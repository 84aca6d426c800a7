// Tests of platform/windowing's window creation on the headless display: the client area
// a captioned or popup window gets, and sizes no surface can hold, which must fail
// cleanly instead of wrapping around or exhausting memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/windowing.h"

namespace windowing = platform::windowing;

namespace {

constexpr const char* CLASS_NAME = "WindowingTestClass";
constexpr uint32_t CAPTIONED = windowing::WS_CAPTION | windowing::WS_SYSMENU;
constexpr int32_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int32_t INT32_HIGH = std::numeric_limits<int32_t>::max();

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
        ASSERT_NE(windowing::register_class(window_class), 0);
    }
    void TearDown() override { windowing::unregister_class(CLASS_NAME, nullptr); }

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
    int32_t fx = 2 * windowing::get_system_metrics(windowing::SM_CXDLGFRAME);
    int32_t fy = 2 * windowing::get_system_metrics(windowing::SM_CYDLGFRAME) +
                 windowing::get_system_metrics(windowing::SM_CYCAPTION);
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
