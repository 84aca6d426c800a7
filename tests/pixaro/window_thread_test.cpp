// Tests of closing the graph on the window thread itself: a hook that calls gr_close
// there, or a process exit that starts there (the unit finalisation then closes the
// graph on that thread), must never wait for the window thread, that is for itself.
// Each case runs in a child process that an alarm ends if it hangs.
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "graph_fixture.h"
#include "state.h"

using namespace pixaro;
namespace headless = platform::headless;

namespace {

constexpr unsigned HANG_SECONDS = 20;  // far beyond a sanitizer build's slowest close
constexpr int EXIT_STATUS = 5;

std::atomic<bool> closed_by_hook{false};

windowing::LRESULT close_on_key(windowing::HWND, windowing::UINT message, windowing::WPARAM,
                                windowing::LPARAM) {
    if (message == windowing::WM_KEYDOWN) {
        gr_close();
        closed_by_hook = true;
    }
    return 0;
}

windowing::LRESULT exit_on_key(windowing::HWND, windowing::UINT message, windowing::WPARAM,
                               windowing::LPARAM) {
    if (message == windowing::WM_KEYDOWN) std::exit(EXIT_STATUS);
    return 0;
}

// Opens the graph, puts hook in the keyboard's place and presses a key, in a process
// that dies of the alarm if anything hangs.
void open_and_press_key_into(WindowHook hook) {
    alarm(HANG_SECONDS);
    int16_t driver = DRV_256_COLORS, mode = MODE_320X200;
    gr_open(driver, mode, "window thread");
    if (!gr_is_open()) std::_Exit(100);
    state.key_hook_slot = hook;  // reaches the window thread with the key's message
    headless::press_key(windowing::VK_SPACE, false, false, false);
}

[[noreturn]] void close_from_a_hook_then_exit() {
    open_and_press_key_into(close_on_key);
    while (!closed_by_hook)
        threads::sleep(1);
    std::exit(gr_is_open() ? 101 : 0);  // the finalisation finds the graph closed
}

[[noreturn]] void exit_on_the_window_thread() {
    open_and_press_key_into(exit_on_key);
    for (;;)
        threads::sleep(1000);  // the window thread ends the process
}

TEST(WindowThreadCloseDeathTest, GrCloseFromTheWindowThreadReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(close_from_a_hook_then_exit(), ::testing::ExitedWithCode(0), "^$");
}

TEST(WindowThreadCloseDeathTest, ExitOnTheWindowThreadEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exit_on_the_window_thread(), ::testing::ExitedWithCode(EXIT_STATUS), "^$");
}

}  // namespace
