// Tests of page flipping: the page rule of gr_set_visual_page, the two page readers, a
// flip that shows the whole new page in one step, drawing that reaches the window only
// on the visual page and shows there what the page holds in every write mode, repaints
// and palette changes after a flip, and GR_NOT_OPEN on a closed graph.
#include <algorithm>
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;
namespace headless = platform::headless;

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;

class PagesTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override { open_256(); }

    // Fills a page with a colour and a diagonal of another, so that pages differ in
    // more than one colour everywhere.
    static void paint_page(int16_t page, uint32_t fill, uint32_t line) {
        gr_set_active_page(page);
        gr_set_fill_style(1, fill);
        gr_bar(0, 0, WIDTH - 1, HEIGHT - 1);
        gr_set_color(line);
        gr_line(0, 0, WIDTH - 1, HEIGHT - 1);
    }
    // The colour the window must show at a point of a page painted by paint_page.
    static uint32_t rgb_of(uint32_t index) {
        PaletteRecord record;
        gr_default_palette(record);
        return record.entries[index];
    }
    // Counts window pixels in neither colour of the page painted with fill and line
    // (pages use colours of their own), read straight from the framebuffer without
    // waiting for the window thread; a page whose line is missing counts as all wrong.
    static int wrong_pixels(uint32_t fill, uint32_t line) {
        int wrong = 0;
        int on_line = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                uint32_t pixel = headless::window_pixel(x, y);
                if (pixel == rgb_of(line)) {
                    ++on_line;
                } else if (pixel != rgb_of(fill)) {
                    ++wrong;
                }
            }
        }
        return on_line >= WIDTH ? wrong : WIDTH * HEIGHT;
    }
};

TEST_F(PagesTest, FlippingShowsEveryPixelOfTheNewPageAtOnce) {
    paint_page(1, 1, 14);
    paint_page(2, 4, 15);
    paint_page(0, 2, 13);
    EXPECT_EQ(wrong_pixels(2, 13), 0);
    for (int16_t page : {1, 2, 0, 2, 1}) {
        const uint32_t fills[] = {2, 1, 4};
        const uint32_t lines[] = {13, 14, 15};
        gr_set_visual_page(page);
        EXPECT_EQ(gr_last_result(), GR_OK);
        // No wait: when the call returns, the window's framebuffer is the new page entire.
        EXPECT_EQ(wrong_pixels(fills[page], lines[page]), 0) << "page " << page;
        EXPECT_EQ(gr_get_visual_page(), page);
        EXPECT_EQ(gr_get_active_page(), 0);
    }
}

TEST_F(PagesTest, PageRuleAndReaders) {
    struct PageCase {
        int16_t asked;
        uint16_t page;
    };
    const PageCase cases[] = {{0, 0}, {1, 1},  {2, 2},     {3, 3},
                              {4, 0}, {-1, 0}, {32767, 0}, {-32768, 0}};
    for (const PageCase& c : cases) {
        gr_set_visual_page(3);
        gr_set_visual_page(c.asked);
        EXPECT_EQ(gr_last_result(), GR_OK) << c.asked;
        EXPECT_EQ(gr_get_visual_page(), c.page) << c.asked;
        EXPECT_EQ(gr_last_result(), GR_OK) << c.asked;
        gr_set_active_page(3);
        gr_set_active_page(c.asked);
        EXPECT_EQ(gr_get_active_page(), c.page) << c.asked;
    }
}

TEST_F(PagesTest, OnlyTheVisualPageDrawsIntoTheWindow) {
    gr_set_visual_page(2);
    gr_set_active_page(2);
    gr_put_pixel(5, 5, 14);
    EXPECT_EQ(headless::window_pixel(5, 5), rgb_of(14)) << "drawing on the visual page";
    gr_set_active_page(1);
    gr_put_pixel(6, 6, 14);
    EXPECT_EQ(pixaro_test::shown(6, 6), rgb_of(0)) << "drawing on a hidden page";
    gr_set_visual_page(1);
    EXPECT_EQ(headless::window_pixel(6, 6), rgb_of(14));
    EXPECT_EQ(headless::window_pixel(5, 5), rgb_of(0));
    gr_put_pixel(7, 7, 12);  // page 1 is active and now visual
    EXPECT_EQ(headless::window_pixel(7, 7), rgb_of(12));
}

TEST_F(PagesTest, RepaintAfterAFlipShowsTheVisualPage) {
    paint_page(1, 4, 15);
    paint_page(0, 2, 13);
    gr_set_visual_page(1);  // page 0 stays active
    headless::expose(0, 0, WIDTH, HEIGHT);
    headless::wait_idle();
    EXPECT_EQ(wrong_pixels(4, 15), 0);
}

// A palette change reaches only the page being drawn on; a flip must show the hidden
// page through the palette as it is now.
TEST_F(PagesTest, FlipShowsAHiddenPageThroughTheCurrentPalette) {
    paint_page(1, 5, 5);
    gr_set_active_page(0);
    gr_set_rgb_palette(5, 255, 0, 255);
    gr_set_visual_page(1);
    EXPECT_EQ(headless::window_pixel(100, 10), 0xFF00FFu);
}

// In the palette drivers the window holds RGB words and the page palette indices. Every
// drawing call, in every write mode and with every image operation, leaves the window
// showing at once what the page holds, over a background of many colours, without a
// repaint: a call that combined with the window's RGB words showed other colours until
// the next repaint.
class WindowMatchesPageTest : public pixaro_test::GraphTest {
  protected:
    // Vertical bands of every colour of the driver, then a mark in another colour.
    static void paint_bands(uint32_t colours) {
        for (uint32_t band = 0; band < colours && band < WIDTH; ++band) {
            gr_set_fill_style(FILL_SOLID, band);
            int16_t left = static_cast<int16_t>(band * WIDTH / std::min<uint32_t>(colours, WIDTH));
            gr_bar(left, 0, WIDTH - 1, HEIGHT - 1);
        }
    }
    // Lines, outlines, arcs, filled figures, a flood fill and image blocks put back
    // with every operation, in the current write mode.
    static void draw_everything() {
        gr_line(0, 0, WIDTH - 1, HEIGHT - 1);
        gr_rectangle(10, 10, 200, 100);
        gr_circle(160, 100, 60);
        gr_arc(100, 100, 30, 250, 40, 40);
        gr_fill_ellipse(250, 60, 40, 25);
        gr_pie(80, 150, 45, 300, 35, 35);
        const Point star[] = {{200, 120}, {260, 190}, {170, 140}, {240, 140}, {190, 190}};
        gr_polygon(star);
        gr_fill_polygon(star);
        gr_flood_fill(5, 150, 15);
        std::vector<uint8_t> block(gr_image_size(0, 0, 39, 29));
        gr_get_image(0, 0, 39, 29, block);
        for (int16_t op : {IMAGE_COPY, IMAGE_XOR, IMAGE_OR, IMAGE_AND, IMAGE_NOT})
            gr_put_image(static_cast<int16_t>(20 + 45 * op), 160, block, op);
    }
    // Points where the window does not show the RGB of the page's pixel.
    static int mismatches() {
        PaletteRecord palette;
        gr_get_palette(palette);
        std::vector<uint32_t> window = headless::window_pixels();  // no wait, no repaint
        int wrong = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                uint32_t rgb =
                    palette.entries[gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y))];
                if (window[static_cast<std::size_t>(y * WIDTH + x)] != rgb) ++wrong;
            }
        }
        return wrong;
    }
};

TEST_F(WindowMatchesPageTest, EveryWriteModeAndImageOperation) {
    for (int16_t driver : {DRV_256_COLORS, DRV_16_COLORS}) {
        open(driver, MODE_320X200);
        const uint32_t colours = gr_get_max_color() + 1;
        for (int16_t mode = 0; mode < 32; ++mode) {
            gr_defaults();
            paint_bands(colours);
            gr_set_color(colours - 3);
            gr_set_fill_style(FILL_RISING, 2);
            gr_set_line_style(mode < 16 ? LINE_SOLID : LINE_DASHED, 0, mode % 2 == 0 ? 1 : 3);
            gr_set_write_mode(mode);
            draw_everything();
            EXPECT_EQ(mismatches(), 0) << "driver " << driver << ", write mode " << mode;
        }
        gr_close();
    }
}

TEST(PagesClosed, EveryPageOperationSaysNotOpen) {
    ASSERT_FALSE(gr_is_open());
    gr_set_visual_page(1);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    EXPECT_EQ(gr_get_visual_page(), 0);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    gr_set_active_page(0);
    EXPECT_EQ(gr_get_active_page(), 0);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

}  // namespace
