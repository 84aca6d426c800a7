// Tests of the graph's OpenGL contexts: the page's context current after gr_open, the
// switch to the window's context with the viewport kept, release at gr_close, and a graph
// without OpenGL (PIXARO_NO_OPENGL=1, run as a second test entry) that works unchanged.
// Each group skips itself in the other setting.
#include <cfenv>
#include <thread>

#include "graph_fixture.h"
#include "platform/gdi.h"
#include "platform/gl.h"

using namespace pixaro;
namespace gdi = platform::gdi;
namespace gl = platform::gl;
namespace headless = platform::headless;
using pixaro_test::shown;

namespace {

constexpr uint32_t GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr uint32_t GL_RENDERER = 0x1F01;
constexpr uint32_t GL_RGBA = 0x1908;
constexpr uint32_t GL_UNSIGNED_BYTE = 0x1401;

constexpr uint32_t WHITE_15 = 0xFCFCFC;  // default palette entry 15 (COLORREF)
constexpr uint32_t RED = 0x0000FF;       // COLORREF: red in the low byte
constexpr uint32_t TEAL = 0x808000;      // COLORREF of red 0, green 128, blue 128

// The few OpenGL calls the tests make, from the loaded library.
struct GlCalls {
    const char* (*get_string)(uint32_t) = nullptr;
    void (*clear_color)(float, float, float, float) = nullptr;
    void (*clear)(uint32_t) = nullptr;
    void (*finish)() = nullptr;
    void (*read_pixels)(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, void*) = nullptr;

    bool loaded() const { return get_string && clear_color && clear && finish && read_pixels; }
    // Clears the current context's whole buffer to an RGB colour.
    void clear_to(uint32_t colour) const {
        clear_color(gdi::get_r_value(colour) / 255.0f, gdi::get_g_value(colour) / 255.0f,
                    gdi::get_b_value(colour) / 255.0f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
    }
    // The RGB at a point of the current context's buffer.
    uint32_t read_rgb(int32_t x, int32_t y) const {
        uint8_t rgba[4] = {};
        read_pixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return gdi::rgb(rgba[0], rgba[1], rgba[2]);
    }
};

template <typename Function>
void load(const char* name, Function& target) {
    target = reinterpret_cast<Function>(gl::get_proc_address(name));
}

GlCalls load_gl_calls() {
    GlCalls calls;
    load("glGetString", calls.get_string);
    load("glClearColor", calls.clear_color);
    load("glClear", calls.clear);
    load("glFinish", calls.finish);
    load("glReadPixels", calls.read_pixels);
    return calls;
}

// True when glGetString answers on a new thread, where no context has been made current.
bool renderer_answers_on_another_thread(const GlCalls& calls) {
    bool answered = true;
    std::thread other([&] { answered = calls.get_string(GL_RENDERER) != nullptr; });
    other.join();
    return answered;
}

// With OpenGL: skipped where the library is missing or disabled.
class GlTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override {
        gl_ = load_gl_calls();
        if (!gl_.loaded()) GTEST_SKIP() << "OpenGL is unavailable here";
    }
    void TearDown() override {
        GraphTest::TearDown();
        EXPECT_EQ(gl::live_contexts(), 0u);
    }
    GlCalls gl_;
};

// Without OpenGL: runs only where the library is missing or disabled.
class NoGlTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override {
        if (load_gl_calls().loaded()) GTEST_SKIP() << "OpenGL is available here";
    }
};

TEST_F(GlTest, OpenMakesThePagesContextCurrentOnTheProgramsThreadOnly) {
    open_256();
    EXPECT_EQ(gr_last_result(), GR_OK);
    ASSERT_NE(gl_.get_string(GL_RENDERER), nullptr) << "no context current after gr_open";
    EXPECT_FALSE(renderer_answers_on_another_thread(gl_));
    // An indexed page gets a buffer of the context's own: the clear shows there, and
    // neither on the page nor in the window.
    gl_.clear_to(TEAL);
    EXPECT_EQ(gl_.read_rgb(5, 5), TEAL);
    EXPECT_EQ(gr_get_pixel(5, 5), 0u);
    EXPECT_EQ(shown(5, 5), 0u);
}

TEST_F(GlTest, PagesContextOnATrueColourPageRendersIntoThePage) {
    open(DRV_DESKTOP, MODE_320X200);
    EXPECT_EQ(gr_last_result(), GR_OK);
    gl_.clear_to(TEAL);
    gl_.finish();
    EXPECT_EQ(gr_get_pixel(0, 0), TEAL);
    EXPECT_EQ(gr_get_pixel(319, 199), TEAL);
    EXPECT_EQ(shown(5, 5), 0u) << "the window shows the page only when repainted";
    headless::expose(0, 0, 320, 200);
    EXPECT_EQ(shown(5, 5), TEAL);
}

TEST_F(GlTest, WindowsContextDrawsIntoTheWindowAndThePageIsLeftAlone) {
    open_256();
    gr_set_opengl_target(true);
    EXPECT_EQ(gr_last_result(), GR_OK);
    gl_.clear_to(RED);
    gr_set_opengl_target(false);  // finishes the window's rendering
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(shown(0, 0), RED);
    EXPECT_EQ(shown(319, 199), RED);
    EXPECT_EQ(gr_get_pixel(0, 0), 0u);
    gr_put_pixel(3, 3, 15);
    EXPECT_EQ(shown(3, 3), WHITE_15) << "library drawing reaches the window as before";
}

TEST_F(GlTest, SwitchingKeepsTheClippingViewportAndHomesThePosition) {
    open_256();
    for (bool to_window : {true, false}) {
        gr_set_viewport(50, 40, 99, 89, true);
        gr_move_to(30, 30);
        gr_set_opengl_target(to_window);
        EXPECT_EQ(gr_last_result(), GR_OK) << "to_window " << to_window;
        gr_line_to(5, 0);          // from the viewport's origin when the position was homed
        gr_put_pixel(49, 49, 15);  // surface (99, 89): the last pixel inside
        gr_put_pixel(50, 49, 15);  // surface (100, 89): clipped away
        gr_put_pixel(-1, 0, 15);   // surface (49, 40): clipped away
        gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
        EXPECT_EQ(gr_get_pixel(50, 40), 15u) << "position homed, to_window " << to_window;
        EXPECT_EQ(gr_get_pixel(80, 70), 0u) << "position homed, to_window " << to_window;
        EXPECT_EQ(gr_get_pixel(99, 89), 15u) << "origin kept, to_window " << to_window;
        EXPECT_EQ(gr_get_pixel(100, 89), 0u) << "clip kept, to_window " << to_window;
        EXPECT_EQ(gr_get_pixel(49, 40), 0u) << "clip kept, to_window " << to_window;
        gr_clear_device();
    }
}

TEST_F(GlTest, SetUpKeepsFloatingPointModesAndClearsPendingExceptions) {
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_DIVBYZERO);
    open_256();
    int rounding_after_open = std::fegetround();
    int pending_after_open = std::fetestexcept(FE_DIVBYZERO);
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(rounding_after_open, FE_DOWNWARD);
    EXPECT_EQ(pending_after_open, 0);
    // Denormals still exist: nothing flushes them to zero on this thread.
    volatile double tiny = 1e-300;
    EXPECT_GT(tiny * 1e-10, 0.0);
}

TEST_F(GlTest, OpenCloseCyclesLeaveNoContextOrObjectBehind) {
    const int16_t drivers[] = {DRV_256_COLORS, DRV_DESKTOP, DRV_MONO};
    for (int16_t driver : drivers) {
        open(driver, MODE_320X200);
        EXPECT_EQ(gr_last_result(), GR_OK) << "driver " << driver;
        EXPECT_EQ(gl::live_contexts(), 2u) << "driver " << driver;
        gr_set_opengl_target(true);
        gl_.clear_to(RED);
        gr_close();
        EXPECT_EQ(gr_last_result(), GR_OK) << "driver " << driver;
        EXPECT_EQ(gl_.get_string(GL_RENDERER), nullptr) << "context left current, " << driver;
        EXPECT_EQ(gl::live_contexts(), 0u) << "driver " << driver;
        EXPECT_EQ(gdi::live_objects_total(), 0u) << "driver " << driver;
    }
}

TEST_F(GlTest, SwitchingOnAClosedGraphReportsNotOpen) {
    open_256();
    gr_close();
    gr_set_opengl_target(true);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    EXPECT_EQ(gl_.get_string(GL_RENDERER), nullptr);
}

TEST_F(NoGlTest, OpenEndsWithNoOpenGLAndAWorkingShownGraph) {
    open_256();
    EXPECT_EQ(gr_last_result(), GR_NO_OPENGL);
    EXPECT_TRUE(headless::window_visible());
    gr_put_pixel(7, 7, 15);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(gr_get_pixel(7, 7), 15u);
    EXPECT_EQ(shown(7, 7), WHITE_15);
    gr_close();
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_FALSE(gr_is_open());
    EXPECT_EQ(gl::live_contexts(), 0u);
    EXPECT_EQ(gdi::live_objects_total(), 0u);
}

TEST_F(NoGlTest, SwitchingReportsNoOpenGLAndKeepsThePositionAndViewport) {
    open_256();
    gr_set_viewport(50, 40, 99, 89, true);
    for (bool to_window : {true, false}) {
        int16_t row = to_window ? 5 : 15;
        gr_move_to(10, row);
        gr_set_opengl_target(to_window);
        EXPECT_EQ(gr_last_result(), GR_NO_OPENGL) << "to_window " << to_window;
        gr_line_to(20, row);
        EXPECT_EQ(gr_get_pixel(10, row), 15u) << "line from the kept position";
        EXPECT_EQ(gr_get_pixel(9, row), 0u) << "line from the kept position";
        EXPECT_EQ(gr_get_pixel(0, 0), 0u) << "position moved, to_window " << to_window;
    }
    gr_put_pixel(60, 0, 15);  // surface (110, 40): outside the clip
    gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
    EXPECT_EQ(gr_get_pixel(110, 40), 0u) << "clipping viewport still in place";
    EXPECT_EQ(gr_get_pixel(60, 45), 15u) << "viewport origin still in place";
}

TEST_F(NoGlTest, SwitchingOnAClosedGraphReportsNotOpen) {
    open_256();
    gr_close();
    gr_set_opengl_target(false);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

}  // namespace
