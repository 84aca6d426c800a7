// Tests that OpenGL costs nothing until a program asks for an OpenGL function: a graph
// opened, drawn on and closed without one loads no OpenGL library and leaves no thread
// behind, while the first function asked for meets a context that renders into the page,
// and a graph that did draw with OpenGL leaves no thread behind either.
// A process of its own, since the library once loaded stays for the life of the process.
#include <dlfcn.h>

#include <fstream>
#include <string>

#include "graph_fixture.h"
#include "platform/gl.h"

using namespace pixaro;
namespace gl = platform::gl;

namespace {

constexpr uint32_t GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr uint32_t GL_RENDERER = 0x1F01;
constexpr uint32_t TEAL = 0x808000;  // COLORREF of red 0, green 128, blue 128

bool opengl_library_loaded() {
    for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
        if (void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
            dlclose(library);
            return true;
        }
    }
    return false;
}

int thread_count() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    }
    return -1;
}

class GlLazyTest : public pixaro_test::GraphTest {};

TEST_F(GlLazyTest, NothingIsLoadedUntilAFunctionIsAskedForAndThenTheContextRenders) {
    // A first open and close lets the process start what it keeps for good (a sanitizer's
    // own background thread), so the count below sees only what the graph leaves.
    open(DRV_DESKTOP, MODE_320X200);
    gr_close();
    int threads_before = thread_count();
    open(DRV_DESKTOP, MODE_320X200);
    if (gr_last_result() == GR_NO_OPENGL) GTEST_SKIP() << "OpenGL is unavailable here";
    ASSERT_EQ(gr_last_result(), GR_OK);
    gr_set_opengl_target(true);
    gr_set_opengl_target(false);
    EXPECT_EQ(gr_last_result(), GR_OK);
    gr_line(0, 0, 100, 100);
    EXPECT_FALSE(opengl_library_loaded()) << "loaded while the program never asked for OpenGL";
    gr_close();
    EXPECT_EQ(gl::live_contexts(), 0u);
    EXPECT_EQ(thread_count(), threads_before) << "a thread outlived gr_close";
    EXPECT_FALSE(opengl_library_loaded());

    // The page's context is current after gr_open; the first lookup makes it real.
    open(DRV_DESKTOP, MODE_320X200);
    auto get_string =
        reinterpret_cast<const char* (*)(uint32_t)>(gl::get_proc_address("glGetString"));
    auto clear_color = reinterpret_cast<void (*)(float, float, float, float)>(
        gl::get_proc_address("glClearColor"));
    auto clear = reinterpret_cast<void (*)(uint32_t)>(gl::get_proc_address("glClear"));
    auto finish = reinterpret_cast<void (*)()>(gl::get_proc_address("glFinish"));
    ASSERT_TRUE(get_string && clear_color && clear && finish);
    EXPECT_TRUE(opengl_library_loaded());
    EXPECT_NE(get_string(GL_RENDERER), nullptr) << "no context current after the first lookup";
    clear_color(0.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT);
    finish();
    EXPECT_EQ(gr_get_pixel(10, 10), TEAL);
    // Once asked for, every context made current is ready at once.
    gr_set_opengl_target(true);
    EXPECT_NE(get_string(GL_RENDERER), nullptr) << "the window's context is not ready";
    gr_close();
    EXPECT_EQ(get_string(GL_RENDERER), nullptr);
    EXPECT_EQ(gl::live_contexts(), 0u);
    EXPECT_EQ(thread_count(), threads_before) << "the rasteriser's threads outlived gr_close";
}

}  // namespace
