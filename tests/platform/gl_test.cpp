// Tests of platform/gl: pixel formats, contexts on window framebuffers and memory
// bitmaps, which buffer a context renders into, and which thread it is current on.
// The rendering cases need the software OpenGL library and are skipped without it.
#include "platform/gl.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_pixels.h"

namespace {

using namespace platform;
using gdi::COLORREF;

// OpenGL enum values passed to the loaded entry points as plain integers; they must match the
// standard GL numbering.
constexpr uint32_t GL_COLOR_BUFFER_BIT = 0x00004000;
constexpr uint32_t GL_SCISSOR_TEST = 0x0C11;
constexpr uint32_t GL_RENDERER = 0x1F01;
constexpr uint32_t GL_RGBA = 0x1908;
constexpr uint32_t GL_UNSIGNED_BYTE = 0x1401;

// The few OpenGL calls the tests draw with, from the loaded library.
struct GlCalls {
    // Each pointer is filled by name from gl::get_proc_address. If a lookup yields nothing, the
    // pointer stays null and loaded() reports false.
    void (*clear_color)(float, float, float, float);
    void (*clear)(uint32_t);
    void (*finish)();
    void (*enable)(uint32_t);
    void (*scissor)(int32_t, int32_t, int32_t, int32_t);
    const char* (*get_string)(uint32_t);
    void (*read_pixels)(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, void*);

    // True only when all seven entry points were found. SetUp skips the test otherwise, so no
    // helper calls through a null pointer.
    bool loaded() const {
        return clear_color && clear && finish && enable && scissor && get_string && read_pixels;
    }
    // Clears the whole buffer (or the scissor box, when on) to an RGB colour.
    void clear_to(COLORREF colour) const {
        // Scales each 0–255 channel to OpenGL's 0–1 range, e.g. SKY's red 51 becomes 0.2. Alpha is
        // always opaque.
        clear_color(gdi::get_r_value(colour) / 255.0f, gdi::get_g_value(colour) / 255.0f,
                    gdi::get_b_value(colour) / 255.0f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT);
    }
};

// The function-pointer type is deduced from the field being filled, so one helper casts the
// looked-up address to each field's own signature.
template <typename Function>
void load(const char* name, Function& target) {
    target = reinterpret_cast<Function>(gl::get_proc_address(name));
}

GlCalls load_gl_calls() {
    // Value-initialised so every pointer starts null; a name that is not found leaves its field
    // null for loaded() to catch.
    GlCalls calls{};
    load("glClearColor", calls.clear_color);
    load("glClear", calls.clear);
    load("glFinish", calls.finish);
    load("glEnable", calls.enable);
    load("glScissor", calls.scissor);
    load("glGetString", calls.get_string);
    load("glReadPixels", calls.read_pixels);
    return calls;
}

gl::PIXELFORMATDESCRIPTOR window_request() {
    // The window-drawable, double-buffered OpenGL request the fixture's window DC uses, with 24
    // colour bits and 32 depth bits.
    gl::PIXELFORMATDESCRIPTOR request;
    request.dwFlags = gl::PFD_DRAW_TO_WINDOW | gl::PFD_SUPPORT_OPENGL | gl::PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    return request;
}

gl::PIXELFORMATDESCRIPTOR bitmap_request(uint8_t bits) {
    // Starts from the window request to keep its depth bits. It then replaces the flags with
    // bitmap drawing plus GDI and OpenGL support, dropping double buffering, and takes the colour
    // depth from the caller.
    gl::PIXELFORMATDESCRIPTOR request = window_request();
    request.dwFlags = gl::PFD_DRAW_TO_BITMAP | gl::PFD_SUPPORT_GDI | gl::PFD_SUPPORT_OPENGL;
    request.cColorBits = bits;
    return request;
}

// Gives a DC the pixel format the request chooses.
void set_format(gdi::HDC dc, const gl::PIXELFORMATDESCRIPTOR& request) {
    // ASSERT_TRUE inside a void helper returns only from this helper on failure. The fatal failure
    // is still recorded for the running test.
    ASSERT_TRUE(gl::set_pixel_format(dc, gl::choose_pixel_format(dc, request), request));
}

// A DIB section of the given size and depth, made through the given DC, with a two-entry colour
// table.
gdi::HBITMAP make_bitmap(gdi::HDC dc, int32_t width, int32_t height, uint16_t bits) {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = bits;
    // Value-initialised, so entry 0 is black; entry 1 is set to white.
    std::array<gdi::RGBQUAD, 2> colours{};
    colours[1] = gdi::RGBQUAD{255, 255, 255, 0};
    return gdi::create_dib_section(dc, header, gdi::DIB_RGB_COLORS, colours);
}

// A window framebuffer with its DC, and a memory DC holding a bitmap of either depth;
// every DC has the pixel format set. Checks that every context is deleted.
class GlTest : public ::testing::Test {
  protected:
    // Size of every surface in the fixture; tests address corners from it, e.g. (63, 31) is the
    // far corner.
    static constexpr int32_t WIDTH = 64;
    static constexpr int32_t HEIGHT = 32;

    void SetUp() override {
        // The GL entry points are loaded before any surface is made, so a machine without the
        // library skips with nothing created. GTEST_SKIP still lets TearDown run, which is why
        // TearDown tests the same condition.
        gl_ = load_gl_calls();
        if (!gl_.loaded()) GTEST_SKIP() << "no software OpenGL library on this machine";
        framebuffer_ = gdi::create_framebuffer(WIDTH, HEIGHT);
        window_dc_ = gdi::create_framebuffer_dc(framebuffer_);
        memory_dc_ = gdi::create_compatible_dc(nullptr);
        // Both bitmaps are made through the memory DC. The 8-bit one is kept for the test that
        // selects it in place of the 32-bit one.
        true_colour_ = make_bitmap(memory_dc_, WIDTH, HEIGHT, 32);
        indexed_ = make_bitmap(memory_dc_, WIDTH, HEIGHT, 8);
        ASSERT_NE(true_colour_, nullptr);
        ASSERT_NE(indexed_, nullptr);
        // Keeps the DC's original bitmap so TearDown can reselect it before deleting the two DIBs;
        // the 32-bit bitmap is the one selected by default.
        stock_bitmap_ = gdi::select_object(memory_dc_, true_colour_);
        // Formats are set here so every test can create contexts at once. The memory DC keeps its
        // 32-bit bitmap format even when a test later selects the 8-bit bitmap.
        set_format(window_dc_, window_request());
        set_format(memory_dc_, bitmap_request(32));
    }

    void TearDown() override {
        // A skipped SetUp created no surfaces or contexts, so there is nothing to release.
        if (!gl_.loaded()) return;
        // Releases this thread's current context before the deletions below, so none of them
        // deletes a context that is still current.
        gl::make_current(nullptr, nullptr);
        for (gl::HGLRC context : contexts_)
            gl::delete_context(context);
        // Emptied so the ContextList destructor does not delete the same handles a second time.
        contexts_.clear();
        // Reselects the stock bitmap so neither DIB is selected into the DC when it and the DC are
        // deleted.
        gdi::select_object(memory_dc_, stock_bitmap_);
        gdi::delete_object(true_colour_);
        gdi::delete_object(indexed_);
        gdi::delete_dc(memory_dc_);
        gdi::delete_dc(window_dc_);
        gdi::delete_framebuffer(framebuffer_);
        // Every context a test made was listed by make_context or deleted by the test itself, so
        // the live count must be back to zero here.
        EXPECT_EQ(gl::live_contexts(), 0u);
    }

    // A context that the fixture deletes when the test ends.
    gl::HGLRC make_context(gdi::HDC dc) {
        // The handle is listed even when it is null, so TearDown cleans up after a test that stops
        // early on a failed assertion.
        gl::HGLRC context = gl::create_context(dc);
        EXPECT_NE(context, nullptr);
        contexts_.push_back(context);
        return context;
    }

    COLORREF window_pixel(int32_t x, int32_t y) const {
        // The framebuffer's (0, 0) is the top-left pixel, while OpenGL's origin is bottom-left;
        // the clear test relies on this flip.
        return gdi::framebuffer_pixel(framebuffer_, x, y);
    }

    GlCalls gl_{};
    gdi::Framebuffer* framebuffer_ = nullptr;
    gdi::HDC window_dc_ = nullptr;
    gdi::HDC memory_dc_ = nullptr;
    gdi::HBITMAP true_colour_ = nullptr;
    gdi::HBITMAP indexed_ = nullptr;
    gdi::HBITMAP stock_bitmap_ = nullptr;

  private:
    // Deletes any handles still listed when the fixture is destroyed. After TearDown has run, the
    // list is empty.
    struct ContextList : std::vector<gl::HGLRC> {
        ~ContextList() {
            for (gl::HGLRC context : *this)
                gl::delete_context(context);
        }
    };
    ContextList contexts_;
};

// Each channel is a multiple of 51 (51/255 = 0.2, 153/255 = 0.6, 204/255 = 0.8), so the float
// clear colour maps back to the same bytes that are compared.
constexpr COLORREF SKY = gdi::rgb(51, 102, 204);
constexpr COLORREF GRASS = gdi::rgb(0, 153, 51);
constexpr COLORREF BRICK = gdi::rgb(204, 51, 0);

// ---- Pixel formats ------------------------------------------------------------------------
TEST(GlPixelFormat, ChoosesTheRgbaFormatOnlyForOpenGlRgbaRequests) {
    gdi::HDC dc = gdi::create_compatible_dc(nullptr);
    struct Case {
        const char* name;
        gl::PIXELFORMATDESCRIPTOR request;
        // Format 1 is the single format offered to OpenGL RGBA requests; 0 means no format
        // matched.
        int expected;
    };
    gl::PIXELFORMATDESCRIPTOR no_opengl = window_request();
    no_opengl.dwFlags = gl::PFD_DRAW_TO_WINDOW | gl::PFD_DOUBLEBUFFER;
    gl::PIXELFORMATDESCRIPTOR colour_index = window_request();
    // A pixel type of 1 asks for colour-index pixels, which no offered format provides.
    colour_index.iPixelType = 1;
    const Case cases[] = {
        {"window, 24-bit", window_request(), 1},   {"bitmap, 8-bit", bitmap_request(8), 1},
        {"bitmap, 32-bit", bitmap_request(32), 1}, {"without PFD_SUPPORT_OPENGL", no_opengl, 0},
        {"colour-index type", colour_index, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gl::choose_pixel_format(dc, c.request), c.expected) << c.name;
    }
    // A null DC yields 0 rather than a format.
    EXPECT_EQ(gl::choose_pixel_format(nullptr, window_request()), 0) << "null DC";
    gdi::delete_dc(dc);
}

TEST(GlPixelFormat, IsSetOnceAndContextsNeedIt) {
    gdi::HDC dc = gdi::create_compatible_dc(nullptr);
    gl::PIXELFORMATDESCRIPTOR request = bitmap_request(8);
    // Context creation fails while the DC has no pixel format.
    EXPECT_EQ(gl::create_context(dc), nullptr) << "no pixel format set yet";
    EXPECT_FALSE(gl::set_pixel_format(dc, 0, request)) << "format 0";
    EXPECT_FALSE(gl::set_pixel_format(dc, 2, request)) << "a format not offered";
    EXPECT_FALSE(gl::set_pixel_format(nullptr, 1, request)) << "null DC";
    // Once set, the same format may be set again; the next check expects true.
    EXPECT_TRUE(gl::set_pixel_format(dc, 1, request)) << "first set";
    EXPECT_TRUE(gl::set_pixel_format(dc, 1, request)) << "the same format again";
    // None of the failed calls left a context alive.
    EXPECT_EQ(gl::live_contexts(), 0u);
    gdi::delete_dc(dc);
}

// ---- Rendering into a DC's pixels ---------------------------------------------------------
TEST_F(GlTest, ClearOnWindowContextFillsTheFramebufferWithTopRowsFirst) {
    gl::HGLRC context = make_context(window_dc_);
    ASSERT_TRUE(gl::make_current(window_dc_, context));
    // A non-empty renderer string shows a context is current before any drawing.
    const char* renderer = gl_.get_string(GL_RENDERER);
    ASSERT_NE(renderer, nullptr);
    EXPECT_STRNE(renderer, "");
    gl_.clear_to(SKY);
    // OpenGL's origin is the bottom-left corner of the window.
    gl_.enable(GL_SCISSOR_TEST);
    // The 4×2 box at OpenGL's bottom-left lands in the framebuffer's bottom two rows (y 30 and
    // 31), columns 0–3. So (3, 30) and (0, 31) are GRASS, while (4, 31) and (0, 29) stay SKY.
    gl_.scissor(0, 0, 4, 2);
    gl_.clear_to(GRASS);
    // Rendering is finished before the framebuffer is read.
    gl_.finish();
    struct Case {
        int32_t x, y;
        COLORREF expected;
    };
    const Case cases[] = {{0, 0, SKY},
                          {WIDTH - 1, 0, SKY},
                          {0, HEIGHT - 3, SKY},
                          {0, HEIGHT - 1, GRASS},
                          {3, HEIGHT - 2, GRASS},
                          {4, HEIGHT - 1, SKY},
                          {WIDTH - 1, HEIGHT - 1, SKY}};
    for (const Case& c : cases) {
        EXPECT_EQ(window_pixel(c.x, c.y), c.expected)
            << "pixel (" << c.x << ", " << c.y << ") " << std::hex;
    }
}

TEST_F(GlTest, ReleasingTheWindowContextMarksTheWholeFramebufferForPresenting) {
    std::vector<COLORREF> taken(WIDTH * HEIGHT);
    // Drains the changes already pending, so the second take reports only this test's drawing.
    gdi::take_framebuffer_changes(framebuffer_, taken);
    gl::HGLRC context = make_context(window_dc_);
    ASSERT_TRUE(gl::make_current(window_dc_, context));
    gl_.clear_to(BRICK);  // no glFinish: releasing finishes the rendering
    ASSERT_TRUE(gl::make_current(nullptr, nullptr));
    // The release alone must mark the whole 64×32 area and deliver the rendered colour, e.g. in
    // the last of the taken pixels.
    gdi::RECT changed = gdi::take_framebuffer_changes(framebuffer_, taken);
    EXPECT_EQ(changed.left, 0);
    EXPECT_EQ(changed.top, 0);
    EXPECT_EQ(changed.right, WIDTH);
    EXPECT_EQ(changed.bottom, HEIGHT);
    EXPECT_EQ(taken[WIDTH * HEIGHT - 1], BRICK) << std::hex << taken[WIDTH * HEIGHT - 1];
}

TEST_F(GlTest, ContextOnTrueColourBitmapRendersIntoItsPixels) {
    gl::HGLRC context = make_context(memory_dc_);
    ASSERT_TRUE(gl::make_current(memory_dc_, context));
    gl_.clear_to(GRASS);
    gl_.finish();
    // Both opposite corners match, so the clear reached the whole selected 32-bit bitmap.
    EXPECT_EQ(gdi::get_pixel(memory_dc_, 0, 0), GRASS);
    EXPECT_EQ(gdi::get_pixel(memory_dc_, WIDTH - 1, HEIGHT - 1), GRASS);
}

TEST_F(GlTest, ContextOnIndexedBitmapRendersIntoABufferOfItsOwn) {
    // The 8-bit bitmap replaces the 32-bit one before the context is made; the DC keeps the 32-bit
    // format set in SetUp.
    gdi::select_object(memory_dc_, indexed_);
    gl::HGLRC context = make_context(memory_dc_);
    ASSERT_TRUE(gl::make_current(memory_dc_, context));
    gl_.clear_to(BRICK);
    gl_.finish();
    std::array<uint8_t, 4> corner{};
    // Reads OpenGL's top-right pixel (63, 31 from bottom-left) back from the context's own buffer,
    // since the 8-bit bitmap does not receive the rendering.
    gl_.read_pixels(WIDTH - 1, HEIGHT - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
    EXPECT_EQ(gdi::rgb(corner[0], corner[1], corner[2]), BRICK);
    // The bitmap still reads black, entry 0 of its colour table.
    EXPECT_EQ(gdi::get_pixel(memory_dc_, 0, 0), gdi::rgb(0, 0, 0)) << "the bitmap is untouched";
}

TEST_F(GlTest, MakeCurrentRendersIntoTheBitmapSelectedNow) {
    // A 32×16 bitmap, half the first one's size, so its far corner is (15, 31)... read below as
    // (WIDTH/2 - 1, HEIGHT/2 - 1) = (31, 15).
    gdi::HBITMAP second = make_bitmap(memory_dc_, WIDTH / 2, HEIGHT / 2, 32);
    gl::HGLRC context = make_context(memory_dc_);
    ASSERT_TRUE(gl::make_current(memory_dc_, context));
    gl_.clear_to(SKY);
    // Swapping the bitmap alone is not enough; calling make_current again makes the context render
    // into the bitmap selected at that moment.
    gdi::select_object(memory_dc_, second);
    ASSERT_TRUE(gl::make_current(memory_dc_, context));
    gl_.clear_to(GRASS);
    // Releasing finishes the GRASS clear before the pixels are read.
    gl::make_current(nullptr, nullptr);
    EXPECT_EQ(gdi::get_pixel(memory_dc_, WIDTH / 2 - 1, HEIGHT / 2 - 1), GRASS) << "second";
    gdi::select_object(memory_dc_, true_colour_);
    // After switching back, the first bitmap still holds the SKY from before the swap.
    EXPECT_EQ(gdi::get_pixel(memory_dc_, WIDTH - 1, HEIGHT - 1), SKY) << "first";
    gdi::delete_object(second);
}

// ---- Current contexts ------------------------------------------------------------------------
TEST_F(GlTest, TwoContextsTakeTurnsOnOneThread) {
    gl::HGLRC window_context = make_context(window_dc_);
    gl::HGLRC page_context = make_context(memory_dc_);
    const COLORREF colours[] = {SKY, GRASS, BRICK};
    // Three rounds, each switching contexts between the two clears and then switching back to the
    // window context.
    for (COLORREF colour : colours) {
        ASSERT_TRUE(gl::make_current(window_dc_, window_context));
        gl_.clear_to(colour);
        ASSERT_TRUE(gl::make_current(memory_dc_, page_context));
        // XOR with white inverts each channel, e.g. SKY (51, 102, 204) becomes (204, 153, 51), so
        // the page's colour always differs from the window's.
        gl_.clear_to(gdi::rgb(255, 255, 255) ^ colour);
        ASSERT_TRUE(gl::make_current(window_dc_, window_context));
        // The reads come after the switches and without glFinish, so they show that switching
        // contexts finishes each one's drawing.
        EXPECT_EQ(window_pixel(5, 5), colour) << std::hex << "round of colour " << colour;
        EXPECT_EQ(gdi::get_pixel(memory_dc_, 5, 5), gdi::rgb(255, 255, 255) ^ colour)
            << std::hex << "round of colour " << colour;
    }
}

TEST_F(GlTest, ContextCurrentOnAnotherThreadIsNeitherTakenNorDeleted) {
    gl::HGLRC context = make_context(memory_dc_);
    ASSERT_TRUE(gl::make_current(memory_dc_, context));
    // Both flags start true, so the checks prove the other thread stored false.
    bool taken = true;
    bool deleted = true;
    std::thread other([&] {
        taken = gl::make_current(memory_dc_, context);
        // Both calls fail because the context is still current on the main thread.
        deleted = gl::delete_context(context);
    });
    other.join();
    EXPECT_FALSE(taken);
    EXPECT_FALSE(deleted);
    // Once the main thread releases the context, another thread may take it.
    ASSERT_TRUE(gl::make_current(nullptr, nullptr));
    std::thread after_release([&] {
        taken = gl::make_current(memory_dc_, context);
        gl_.clear_to(BRICK);
        // Releasing inside the thread finishes the clear before join, so the main thread then
        // reads BRICK.
        gl::make_current(nullptr, nullptr);
    });
    after_release.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(gdi::get_pixel(memory_dc_, 0, 0), BRICK);
}

TEST_F(GlTest, FailedMakeCurrentLeavesNoContextCurrent) {
    gl::HGLRC context = make_context(memory_dc_);
    gdi::HDC unformatted = gdi::create_compatible_dc(nullptr);
    struct Case {
        const char* name;
        gdi::HDC dc;
    };
    const Case cases[] = {{"null DC", nullptr}, {"DC without a pixel format", unformatted}};
    for (const Case& c : cases) {
        // The context is made current again in every round, so each case starts with a context
        // current.
        ASSERT_TRUE(gl::make_current(memory_dc_, context));
        EXPECT_FALSE(gl::make_current(c.dc, context)) << c.name;
        // A null renderer string means no context is current: the failed call also released the
        // previous one.
        EXPECT_EQ(gl_.get_string(GL_RENDERER), nullptr) << c.name;
    }
    gdi::delete_dc(unformatted);
}

TEST_F(GlTest, DeletingTheCurrentContextReleasesItFirst) {
    // Created directly, not through make_context, so the fixture never lists a handle this test
    // deletes.
    gl::HGLRC context = gl::create_context(window_dc_);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(gl::live_contexts(), 1u);
    ASSERT_TRUE(gl::make_current(window_dc_, context));
    gl_.clear_to(GRASS);
    // Deleting the current context succeeds; the next checks show it was first released and its
    // rendering finished.
    EXPECT_TRUE(gl::delete_context(context));
    EXPECT_EQ(gl::live_contexts(), 0u);
    EXPECT_EQ(gl_.get_string(GL_RENDERER), nullptr) << "no context is current";
    EXPECT_EQ(window_pixel(0, 0), GRASS) << "rendering was finished";
    // Deleting a null handle reports failure.
    EXPECT_FALSE(gl::delete_context(nullptr));
    // Releasing with nothing current still succeeds.
    EXPECT_TRUE(gl::make_current(nullptr, nullptr)) << "nothing to release";
}

}  // namespace
