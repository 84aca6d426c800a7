// Tests of opening and closing the graph: driver and mode tables, titles, result codes,
// repeated cycles leaving nothing behind, and the window styles the modes give.
#include <cstdlib>
#include <limits>
#include <string>

#include "graph_fixture.h"
#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/windowing.h"

using namespace pixaro;
namespace headless = platform::headless;
namespace windowing = platform::windowing;

namespace {

// The window style the framed screen mode and the detected desktop mode are expected to give. Full
// screen gives WS_POPUP instead.
constexpr uint32_t CAPTIONED =
    windowing::WS_CAPTION | windowing::WS_SYSMENU | windowing::WS_MINIMIZEBOX;

class LifecycleTest : public pixaro_test::GraphTest {};

// One table row holds the driver and mode passed to gr_open, and the code gr_last_result must
// report afterwards.
struct OpenCase {
    int16_t driver;
    int16_t mode;
    int16_t expected;
};

TEST_F(LifecycleTest, DriverAndModeTablesGiveTheirResults) {
    // On the 256-colour driver, modes 0, 9, 14, -1 and MODE_CUSTOM are refused. Driver 4 with a
    // good mode gives GR_BAD_DRIVER, but driver 4 with mode 9 gives GR_BAD_MODE, so the table
    // expects the mode to be judged before the driver.
    const OpenCase cases[] = {
        {DRV_256_COLORS, 0, GR_BAD_MODE},     {DRV_256_COLORS, 9, GR_BAD_MODE},
        {DRV_256_COLORS, 14, GR_BAD_MODE},    {DRV_256_COLORS, -1, GR_BAD_MODE},
        {4, MODE_320X200, GR_BAD_DRIVER},     {4, 9, GR_BAD_MODE},
        {-3, MODE_640X480, GR_BAD_DRIVER},    {DRV_MONO, MODE_320X200, GR_OK},
        {DRV_16_COLORS, MODE_640X350, GR_OK}, {DRV_256_COLORS, MODE_800X600, GR_OK},
        {DRV_DESKTOP, MODE_640X480, GR_OK},   {DRV_256_COLORS, MODE_CUSTOM, GR_BAD_MODE},
    };
    for (const OpenCase& c : cases) {
        // The values are copied into locals because gr_open can write the detected driver and mode
        // back through its arguments, and the rows are const.
        int16_t driver = c.driver, mode = c.mode;
        gr_open(driver, mode, "table");
        EXPECT_EQ(gr_last_result(), c.expected) << "driver " << c.driver << " mode " << c.mode;
        // A refused open must leave no graph, so the graph is open exactly when the result is
        // GR_OK.
        EXPECT_EQ(gr_is_open(), c.expected == GR_OK);
        if (gr_is_open()) gr_close();
        // No window thread may outlive a close or a refused open.
        EXPECT_EQ(platform::threads::live_threads(), 0u) << "driver " << c.driver;
    }
}

TEST_F(LifecycleTest, DetectWritesDesktopAndSystemDefaultBack) {
    // Detection replaces both arguments, so the mode passed in here is overwritten with
    // MODE_SYSTEM_DEFAULT.
    int16_t driver = DRV_DETECT, mode = 4;
    gr_open(driver, mode, "detect");
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(driver, DRV_DESKTOP);
    EXPECT_EQ(mode, MODE_SYSTEM_DEFAULT);
    EXPECT_EQ(headless::window_style(), CAPTIONED);
    // The system chose the size: the surface and the pages are the client area it gave.
    int16_t max_x = gr_max_x(), max_y = gr_max_y();
    EXPECT_GT(max_x, 0);
    // The pixel at (max_x, max_y) lies inside the page and starts at colour 0. One step past
    // either edge gives CLR_INVALID, so the page measures exactly (max_x+1) by (max_y+1).
    EXPECT_EQ(gr_get_pixel(0, 0), 0u);
    EXPECT_EQ(gr_get_pixel(max_x, max_y), 0u);
    EXPECT_EQ(gr_get_pixel(max_x + 1, max_y), platform::gdi::CLR_INVALID) << "page wider";
    EXPECT_EQ(gr_get_pixel(max_x, max_y + 1), platform::gdi::CLR_INVALID) << "page taller";
    // The window's framebuffer must have the same bounds as the page.
    EXPECT_EQ(pixaro_test::shown(max_x, max_y), 0u);
    EXPECT_EQ(headless::window_pixel(max_x + 1, max_y), platform::gdi::CLR_INVALID);
    EXPECT_EQ(headless::window_pixel(max_x, max_y + 1), platform::gdi::CLR_INVALID);
}

TEST_F(LifecycleTest, CustomSizeOpensThatClientAndRefusesBadSizes) {
    // The custom size must be set before opening with MODE_CUSTOM. The maximum is the size minus
    // one, so 123x45 gives 122 and 44.
    gr_set_custom_size(123, 45);
    open(DRV_256_COLORS, MODE_CUSTOM);
    EXPECT_EQ(gr_max_x(), 122);
    EXPECT_EQ(gr_max_y(), 44);
    gr_close();
    constexpr int32_t HUGE_SIZE = std::numeric_limits<int32_t>::max();
    // Each size is refused with GR_BAD_MODE: a zero width, a negative height, a width of 5000, and
    // widths or heights at or near the int32 maximum.
    for (auto [w, h] : {std::pair{0, 10},
                        {10, -1},
                        {5000, 10},
                        {HUGE_SIZE, 10},
                        {10, HUGE_SIZE},
                        {HUGE_SIZE - 5, HUGE_SIZE - 25}}) {
        gr_set_custom_size(w, h);
        int16_t driver = DRV_256_COLORS, mode = MODE_CUSTOM;
        gr_open(driver, mode, "custom");
        EXPECT_EQ(gr_last_result(), GR_BAD_MODE) << w << "x" << h;
    }
    // Puts the custom size back to 0x0, so the last refused size is not left set in the library
    // for later tests.
    gr_set_custom_size(0, 0);
}

TEST_F(LifecycleTest, ScreenModesPickCaptionOrPopup) {
    open(DRV_256_COLORS, MODE_FULL_SCREEN);
    EXPECT_EQ(headless::window_style(), windowing::WS_POPUP);
    // Full screen opens a client area exactly the size of the screen's system metrics.
    EXPECT_EQ(gr_max_x() + 1, windowing::get_system_metrics(windowing::SM_CXSCREEN));
    EXPECT_EQ(gr_max_y() + 1, windowing::get_system_metrics(windowing::SM_CYSCREEN));
    gr_close();
    open(DRV_256_COLORS, MODE_SCREEN_FRAMED);
    EXPECT_EQ(headless::window_style(), CAPTIONED);
    // In the framed screen mode the caption and frame take room, so the client area is smaller
    // than the screen in both directions.
    EXPECT_LT(gr_max_x() + 1, windowing::get_system_metrics(windowing::SM_CXSCREEN));
    EXPECT_LT(gr_max_y() + 1, windowing::get_system_metrics(windowing::SM_CYSCREEN));
}

TEST_F(LifecycleTest, TitlesAreDefaultedAndCut) {
    // An empty title falls back to "Pixaro 1.1".
    open(DRV_256_COLORS, MODE_320X200, "");
    EXPECT_EQ(headless::window_title(), "Pixaro 1.1");
    gr_close();
    std::string long_title(300, 'x');
    // The 'y' sits at index 254, the last character kept. The expected title therefore proves the
    // cut is at exactly 255 characters, not one fewer.
    long_title[254] = 'y';
    open(DRV_256_COLORS, MODE_320X200, long_title);
    EXPECT_EQ(headless::window_title(), long_title.substr(0, 255));
    gr_close();
    open(DRV_256_COLORS, MODE_320X200, "short");
    EXPECT_EQ(headless::window_title(), "short");
    EXPECT_TRUE(headless::window_visible());
}

TEST_F(LifecycleTest, SecondOpenLeavesTheFirstWindowAlone) {
    open(DRV_256_COLORS, MODE_320X200, "first");
    gr_put_pixel(3, 3, 14);
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    // The second open is refused with GR_ALREADY_OPEN. The first window keeps its title, its
    // 320-pixel width and the pixel drawn on it.
    gr_open(driver, mode, "second");
    EXPECT_EQ(gr_last_result(), GR_ALREADY_OPEN);
    EXPECT_EQ(headless::window_title(), "first");
    EXPECT_EQ(gr_max_x(), 319);
    EXPECT_EQ(gr_get_pixel(3, 3), 14u);
}

TEST_F(LifecycleTest, CloseWhileClosedIsNotOpen) {
    gr_close();
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

// The maximum coordinates keep the last window's size after a close, so 640x350 still reads 639
// and 349.
TEST_F(LifecycleTest, MaxKeepsTheLastWindowAfterClose) {
    open(DRV_256_COLORS, MODE_640X350);
    gr_close();
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(gr_max_x(), 639);
    EXPECT_EQ(gr_max_y(), 349);
}

TEST_F(LifecycleTest, OpenCloseCyclesLeaveNothingBehind) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Cycle 1 uses the desktop driver and the other cycles use 256 colours. Each cycle sets a
        // viewport, a fill pattern and a text style, then draws text. After each close, every
        // window class, window, thread, critical section and GDI object count must be back to
        // zero.
        open(cycle == 1 ? DRV_DESKTOP : DRV_256_COLORS, MODE_640X480);
        gr_set_viewport(10, 10, 100, 100, true);
        gr_set_fill_pattern(FillPattern{0x80, 0, 0, 0, 0, 0, 0, 0}, 3);
        gr_set_text_style(16, 90, 20);
        gr_out_text_xy(20, 20, "cycle");
        gr_close();
        EXPECT_EQ(windowing::registered_classes(), 0u) << "cycle " << cycle;
        EXPECT_EQ(windowing::live_windows(), 0u) << "cycle " << cycle;
        EXPECT_EQ(platform::threads::live_threads(), 0u) << "cycle " << cycle;
        EXPECT_EQ(platform::threads::live_critical_sections(), 0u) << "cycle " << cycle;
        EXPECT_EQ(platform::gdi::live_objects_total(), 0u) << "cycle " << cycle;
    }
}

TEST_F(LifecycleTest, OperationsOnAClosedGraphSetNotOpen) {
    const std::pair<const char*, void (*)()> calls[] = {
        {"set_active_page", [] { gr_set_active_page(1); }},
        {"set_bk_color", [] { gr_set_bk_color(1); }},
        {"move_to", [] { gr_move_to(1, 1); }},
        {"line_style", [] { gr_set_line_style(0, 0, 1); }},
        {"fill_style", [] { gr_set_fill_style(1, 1); }},
        {"write_mode", [] { gr_set_write_mode(0); }},
        {"viewport", [] { gr_set_viewport(0, 0, 5, 5, true); }},
        {"put_pixel", [] { gr_put_pixel(1, 1, 1); }},
        {"line", [] { gr_line(0, 0, 5, 5); }},
        {"rectangle", [] { gr_rectangle(0, 0, 5, 5); }},
        {"bar", [] { gr_bar(0, 0, 5, 5); }},
        {"circle", [] { gr_circle(5, 5, 3); }},
        {"clear_viewport", [] { gr_clear_viewport(); }},
        {"clear_device", [] { gr_clear_device(); }},
        {"set_all_palette", [] { gr_set_all_palette(PaletteRecord{}); }},
        {"set_rgb_palette", [] { gr_set_rgb_palette(1, 1, 1, 1); }},
        {"text_style", [] { gr_set_text_style(0, 0, 16); }},
        {"out_text", [] { gr_out_text("x"); }},
        {"opengl_target", [] { gr_set_opengl_target(true); }},
    };
    // Each call must set GR_NOT_OPEN itself. The name in the failure message shows which call did
    // not.
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(gr_last_result(), GR_NOT_OPEN) << name;
    }
    // Reading a pixel of a closed graph gives 0, and installing a font gives -1 with GR_NOT_OPEN.
    EXPECT_EQ(gr_get_pixel(0, 0), 0u);
    EXPECT_EQ(gr_install_font("Arial"), -1);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

}  // namespace

namespace {

// A program may return from main with the graph still open: the library's finalisation
// closes it, so the process ends normally instead of hanging on the window thread or
// crashing in a half torn-down library.
[[noreturn]] void open_and_exit_without_closing() {
    int16_t driver = DRV_256_COLORS, mode = MODE_320X200;
    gr_open(driver, mode, "left open");
    gr_put_pixel(1, 1, 2);
    // The child exits with code 3 if the open failed. ExitedWithCode(0) then fails too, not only
    // when the exit hangs or crashes.
    std::exit(gr_is_open() ? 0 : 3);
}

TEST(LifecycleExitTest, ProgramEndingWithTheGraphOpenExitsCleanly) {
    // The threadsafe style runs the child by re-executing the test program instead of forking a
    // process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // "^$" requires the child to write nothing to stderr.
    EXPECT_EXIT(open_and_exit_without_closing(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
