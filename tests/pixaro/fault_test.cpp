// Fault tests of the graph's lifetime: many open/close cycles with drawing in between
// leave no thread, window, class, queue, lock, gdi object, OpenGL context or heap growth
// behind; and a program that exits while the window thread is busy repainting ends
// cleanly, with its window closed by the unit finalisation.
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "graph_fixture.h"
#include "platform/gdi.h"
#include "platform/gl.h"
#include "platform/threads.h"
#include "platform/windowing.h"

using namespace pixaro;
namespace headless = platform::headless;
namespace windowing = platform::windowing;

namespace {

constexpr int CYCLES = 1000;
constexpr int WARM_UP_CYCLES = 20;  // caches of the font stack fill during these
// The heap in use may differ by this much after the warm-up: allocator rounding, not a
// leak, which 1000 cycles would multiply far past it.
constexpr std::size_t ALLOWED_HEAP_GROWTH = 256 * 1024;
constexpr int16_t DRIVERS[] = {DRV_MONO, DRV_16_COLORS, DRV_256_COLORS, DRV_DESKTOP};

std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

// Everything an open graph owns, as the platform counts it; all zero once closed.
struct LiveCounts {
    std::size_t threads, windows, classes, queues, locks, gdi_objects, gl_contexts;

    static LiveCounts now() {
        return {platform::threads::live_threads(),
                windowing::live_windows(),
                windowing::registered_classes(),
                windowing::live_message_queues(),
                platform::threads::live_critical_sections(),
                platform::gdi::live_objects_total(),
                platform::gl::live_contexts()};
    }
    std::string describe() const {
        return "threads " + std::to_string(threads) + ", windows " + std::to_string(windows) +
               ", classes " + std::to_string(classes) + ", queues " + std::to_string(queues) +
               ", locks " + std::to_string(locks) + ", gdi objects " + std::to_string(gdi_objects) +
               ", gl contexts " + std::to_string(gl_contexts);
    }
    bool empty() const {
        return threads + windows + classes + queues + locks + gdi_objects + gl_contexts == 0;
    }
};

// One cycle: open, use every kind of object the graph creates, repaint, close.
void open_draw_close(int cycle) {
    int16_t driver = DRIVERS[cycle % 4], mode = MODE_320X200;
    gr_open(driver, mode, "cycle " + std::to_string(cycle));
    ASSERT_TRUE(gr_is_open()) << "cycle " << cycle << ": gr_open gave " << gr_last_result();
    gr_set_viewport(10, 10, 200, 150, true);
    gr_set_line_style(cycle % 6, 0xF0F0, cycle % 3 == 0 ? 3 : 1);
    gr_set_fill_pattern(FillPattern{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, 4);
    gr_set_fill_style(cycle % 12, 2);
    gr_set_text_style(static_cast<uint16_t>(cycle % 4), static_cast<uint16_t>(cycle % 360), 12);
    gr_bar(0, 0, 50, 50);
    gr_circle(60, 60, 30);
    gr_out_text_xy(5, 5, "snow");
    gr_set_active_page(1);
    gr_line(0, 0, 100, 100);
    gr_set_active_page(0);
    headless::expose(0, 0, 320, 200);
    headless::press_key('A', false, false, false);
    while (key_pressed())
        read_key();
    gr_close();
}

TEST(FaultTest, ThousandOpenCloseCyclesLeaveNothingBehind) {
    std::size_t heap_after_warm_up = 0;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        open_draw_close(cycle);
        ASSERT_FALSE(gr_is_open());
        LiveCounts left = LiveCounts::now();
        ASSERT_TRUE(left.empty()) << "after cycle " << cycle << ": " << left.describe();
        if (cycle + 1 == WARM_UP_CYCLES) heap_after_warm_up = heap_in_use();
    }
    std::size_t heap_at_end = heap_in_use();
    EXPECT_LE(heap_at_end, heap_after_warm_up + ALLOWED_HEAP_GROWTH)
        << "heap in use grew from " << heap_after_warm_up << " to " << heap_at_end << " bytes over "
        << CYCLES - WARM_UP_CYCLES << " cycles";
}

// ---- Exiting with the window busy ------------------------------------------------------

constexpr int EXPOSES = 200;

// Opens a large window, asks for many whole-window repaints and exits at once, with the
// graph open and the window thread copying pages: the unit finalisation must close it.
[[noreturn]] void exit_while_repainting(int16_t driver, int status) {
    int16_t mode = MODE_1280X1024;
    gr_open(driver, mode, "exiting");
    if (!gr_is_open()) std::_Exit(100);
    gr_bar(0, 0, gr_max_x(), gr_max_y());
    for (int i = 0; i < EXPOSES; ++i) {
        headless::expose(0, 0, 1280, 1024);
        gr_put_pixel(static_cast<int16_t>(i), 0, 1);
    }
    std::exit(status);
}

TEST(FaultDeathTest, ExitWhileTheWindowRepaintsEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct ExitCase {
        int16_t driver;
        int status;
    };
    const ExitCase cases[] = {{DRV_256_COLORS, 0}, {DRV_DESKTOP, 0}, {DRV_16_COLORS, 3}};
    for (const ExitCase& c : cases) {
        for (int round = 0; round < 5; ++round) {
            EXPECT_EXIT(exit_while_repainting(c.driver, c.status),
                        ::testing::ExitedWithCode(c.status), "^$")
                << "driver " << c.driver << ", round " << round;
        }
    }
}

}  // namespace
