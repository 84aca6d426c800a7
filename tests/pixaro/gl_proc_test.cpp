// Tests of gl_proc_address: a program draws with the graph's OpenGL contexts through
// functions the library hands out, without linking OpenGL itself, and reads the result
// back with gr_get_pixel; without OpenGL (PIXARO_NO_OPENGL=1, a second test entry) every
// function is null and the graph works unchanged.
#include "graph_fixture.h"

using namespace pixaro;

namespace {

constexpr uint32_t GL_COLOR_BUFFER_BIT = 0x00004000;
using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(uint32_t);
using Finish = void (*)();

class GlProcTest : public pixaro_test::GraphTest {};

TEST_F(GlProcTest, ClearingThePageThroughOpenGlShowsInItsPixels) {
    open(DRV_DESKTOP, MODE_320X200);
    auto clear_color = reinterpret_cast<ClearColor>(gl_proc_address("glClearColor"));
    auto clear = reinterpret_cast<Clear>(gl_proc_address("glClear"));
    auto finish = reinterpret_cast<Finish>(gl_proc_address("glFinish"));
    if (gr_last_result() == GR_NO_OPENGL || clear_color == nullptr) {
        EXPECT_EQ(clear_color, nullptr);
        EXPECT_EQ(clear, nullptr);
        gr_put_pixel(3, 3, gr_rgb(1, 2, 3));
        EXPECT_EQ(gr_get_pixel(3, 3), gr_rgb(1, 2, 3)) << "the graph works without OpenGL";
        GTEST_SKIP() << "OpenGL is unavailable here";
    }
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(finish, nullptr);
    gr_set_opengl_target(false);  // the page's context
    clear_color(0.0f, 0.0f, 1.0f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_EQ(gr_get_pixel(0, 0), gr_rgb(0, 0, 255));
    EXPECT_EQ(gr_get_pixel(319, 199), gr_rgb(0, 0, 255));
}

TEST(GlProcNamesTest, NoNameGivesNull) {
    EXPECT_EQ(gl_proc_address(nullptr), nullptr);
}

}  // namespace
