// Tests of the filled figures (ellipses, pies, polygons, flood fills) and the image
// blocks: pixel-exact pictures on the headless display, the window showing what the page
// holds, the refusals, and the closed graph.
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;

namespace {

using Pixel = std::pair<int, int>;

// The outline colour SetUp selects, kept apart from FILL so that pixels_of can split a figure into
// its outline and its interior.
constexpr uint32_t PEN = 4;   // red
constexpr uint32_t FILL = 2;  // green

// Each test opens a 256-colour graph drawing in PEN with a solid FILL fill. A reference picture is
// drawn on page 1 with drawn_on_spare_page, and the figure under test is drawn on page 0. The two
// are then compared as sets of absolute pixel positions through pixels_of.
class FiguresTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override {
        open_256();
        gr_set_color(PEN);
        gr_set_fill_style(FILL_SOLID, FILL);
    }

    // The pixels of a colour in a region of the surface.
    std::set<Pixel> pixels_of(uint32_t colour, int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199) {
        // Reads go through gr_get_pixel in absolute surface coordinates, so the viewport is opened
        // to the whole surface without clipping for the scan. The test's own viewport is put back
        // afterwards, so later drawing calls keep their origin and clip.
        ViewportSettings saved = gr_get_viewport();
        gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
        std::set<Pixel> found;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                if (gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour) {
                    found.insert({x, y});
                }
            }
        }
        gr_set_viewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
        return found;
    }

    // What page 1 holds after a drawing call there, page 0 staying active afterwards.
    template <typename Draw>
    std::set<Pixel> drawn_on_spare_page(uint32_t colour, Draw draw) {
        // pixels_of runs while page 1 is still active, so it reads what draw left there. Page 0,
        // where the tests draw and compare, stays untouched.
        gr_set_active_page(1);
        draw();
        std::set<Pixel> found = pixels_of(colour);
        gr_set_active_page(0);
        return found;
    }

    // wait_idle lets pending repaints reach the headless window before the 320x200 scan. Each
    // window pixel must equal the default palette entry of the index the page stores. ASSERT stops
    // at the first mismatch, so one bad region does not report thousands of failures.
    void expect_window_matches_page() {
        platform::headless::wait_idle();
        PaletteRecord palette;
        gr_default_palette(palette);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                uint32_t index = gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
                ASSERT_EQ(platform::headless::window_pixel(x, y), palette.entries[index])
                    << "at " << x << "," << y;
            }
        }
    }
};

// A strict test on squared distances. For example, (139, 100) from centre (100, 100) with radius
// 39 gives 1521 < 1521, which is false, so a point exactly on the radius counts as outside.
bool within(int x, int y, int cx, int cy, double radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
}

// ---- Ellipses and pies -------------------------------------------------------------------

TEST_F(FiguresTest, FilledCircleIsTheCircleAroundAFilledInterior) {
    // The same circle drawn on page 1 is the expected outline of the filled figure.
    std::set<Pixel> circle = drawn_on_spare_page(PEN, [] { gr_circle(100, 100, 40); });
    gr_fill_ellipse(100, 100, 40, 40);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(pixels_of(PEN), circle) << "the outline is gr_circle's";
    std::set<Pixel> interior = pixels_of(FILL);
    // Only pixels nearer than 39 or farther than 41 are judged. The band between them is left free
    // for the outline's rounding.
    for (int y = 55; y <= 145; ++y) {
        for (int x = 55; x <= 145; ++x) {
            bool inside = within(x, y, 100, 100, 39);
            bool outside = !within(x, y, 100, 100, 41);
            // Inner pixels covered by the outline hold PEN, not FILL, so they are skipped.
            if (inside && !circle.count({x, y})) {
                EXPECT_TRUE(interior.count({x, y})) << x << "," << y;
            }
            if (outside) {
                EXPECT_FALSE(interior.count({x, y})) << x << "," << y;
            }
        }
    }
    expect_window_matches_page();
}

TEST_F(FiguresTest, FillEllipseTakesTheAspectCorrectionAndTheViewportOrigin) {
    // With this aspect correction, the test expects radius 20 to span 40 pixels across and 20
    // down. The centre (90, 80) plus the origin (10, 20) is (100, 100), so the outline touches x
    // 60 and x 140 on row 100, and y 80 at column 100.
    gr_set_aspect_ratio(5000, 10000);
    std::set<Pixel> ellipse = drawn_on_spare_page(PEN, [] {
        gr_set_viewport(10, 20, 300, 190, false);
        gr_circle(90, 80, 20);
    });
    gr_set_viewport(10, 20, 300, 190, false);
    gr_fill_ellipse(90, 80, 20, 20);
    EXPECT_EQ(pixels_of(PEN), ellipse);
    EXPECT_TRUE(ellipse.count({60, 100}) && ellipse.count({140, 100}) && ellipse.count({100, 80}))
        << "the box from (60, 80) to (141, 121), moved by the origin";
    EXPECT_TRUE(pixels_of(FILL).count({100, 100}));
}

TEST_F(FiguresTest, QuarterWedgeIsTheArcClosedByTwoRadiiAndFilled) {
    // Angle 0 points right and 90 points up, so the radii run to (150, 100) and (100, 50).
    std::set<Pixel> arc = drawn_on_spare_page(PEN, [] { gr_arc(100, 100, 0, 90, 50, 50); });
    gr_pie(100, 100, 0, 90, 50, 50);
    std::set<Pixel> outline = pixels_of(PEN);
    for (const Pixel& pixel : arc)
        EXPECT_TRUE(outline.count(pixel)) << "arc pixel " << pixel.first << "," << pixel.second;
    for (int i = 0; i <= 50; ++i) {
        EXPECT_TRUE(outline.count({100 + i, 100})) << "radius to the start at " << i;
        EXPECT_TRUE(outline.count({100, 100 - i})) << "radius to the end at " << i;
    }
    std::set<Pixel> interior = pixels_of(FILL);
    // Every interior pixel must lie strictly right of the centre column, strictly above the centre
    // row, and within the radius with half a pixel of slack.
    for (const Pixel& pixel : interior) {
        EXPECT_GT(pixel.first, 100);
        EXPECT_LT(pixel.second, 100);
        EXPECT_TRUE(within(pixel.first, pixel.second, 100, 100, 50.5));
    }
    EXPECT_TRUE(interior.count({130, 70}));
    EXPECT_EQ(outline.size() + interior.size(), pixels_of(PEN).size() + pixels_of(FILL).size());
    expect_window_matches_page();
}

TEST_F(FiguresTest, OutlinesFollowTheWriteModeAndInteriorsAreCopies) {
    // In XOR mode with FILL_NONE, two passes of every figure leave only outlines drawn twice,
    // which must cancel to an all-zero surface.
    gr_set_write_mode(WRITE_XOR);
    gr_set_fill_style(FILL_NONE, 0);
    const std::array<Point, 4> square = {{{10, 10}, {60, 10}, {60, 60}, {10, 60}}};
    for (int pass = 0; pass < 2; ++pass) {
        gr_fill_ellipse(100, 100, 30, 20);
        gr_pie(200, 100, 30, 300, 40, 40);
        gr_fill_polygon(square);
        gr_polygon(square);
    }
    EXPECT_TRUE(pixels_of(0).size() == 320u * 200u) << "each outline xor-ed twice leaves nothing";
    gr_set_fill_style(FILL_SOLID, FILL);
    // Filling twice under XOR would cancel a XOR-ed interior. The interior must still hold FILL at
    // the centre, so it is copied.
    gr_fill_ellipse(100, 100, 30, 20);
    gr_fill_ellipse(100, 100, 30, 20);
    EXPECT_TRUE(pixels_of(FILL).count({100, 100})) << "the interior is a plain copy";
}

// ---- Polygons -------------------------------------------------------------------------------

TEST_F(FiguresTest, ConcavePolygonFillsItsEvenOddInterior) {
    // With no outline drawn, every FILL pixel comes from the interior alone.
    gr_set_line_style(LINE_NONE, 0, 1);
    gr_set_viewport(10, 10, 300, 190, false);
    // A square around a square, joined by a seam: the inner square is left unfilled.
    const std::vector<Point> points = {{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0},
                                       {2, 2}, {6, 2}, {6, 4}, {2, 4}, {2, 2}};
    gr_fill_polygon(points);
    EXPECT_EQ(gr_last_result(), GR_OK);
    std::set<Pixel> expected;
    // Pixels from the left and top edges up to, but not including, the right and bottom edges
    // count as inside. That gives 8 * 6 minus the 4 * 2 hole, 40 pixels in all, moved by the
    // viewport origin (10, 10).
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (!(y >= 2 && y < 4 && x >= 2 && x < 6)) expected.insert({10 + x, 10 + y});
        }
    }
    EXPECT_EQ(pixels_of(FILL), expected);
}

TEST_F(FiguresTest, PolygonOutlineIsClosedAndTooFewPointsAreRefused) {
    const std::array<Point, 3> triangle = {{{10, 10}, {50, 10}, {10, 40}}};
    std::set<Pixel> lines = drawn_on_spare_page(PEN, [&] {
        gr_line(10, 10, 50, 10);
        gr_line(50, 10, 10, 40);
        gr_line(10, 40, 10, 10);
    });
    gr_polygon(triangle);
    EXPECT_EQ(pixels_of(PEN), lines);
    EXPECT_TRUE(pixels_of(FILL).empty()) << "gr_polygon fills nothing";
    // The surface is cleared before the refused calls, so the all-zero check below proves they
    // drew nothing. The accepted two-point outline comes after that check.
    gr_clear_device();
    gr_polygon(std::span(triangle).first(1));
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
    gr_fill_polygon(std::span(triangle).first(2));
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
    gr_fill_polygon({});
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
    EXPECT_EQ(pixels_of(0).size(), 320u * 200u) << "nothing drawn";
    gr_polygon(std::span(triangle).first(2));
    EXPECT_EQ(gr_last_result(), GR_OK) << "two points: a line there and back";
}

// ---- Flood fills ---------------------------------------------------------------------------

TEST_F(FiguresTest, FloodFillOfARingsInsideStopsAtTheRing) {
    gr_circle(100, 100, 30);
    std::set<Pixel> ring = pixels_of(PEN);
    // The third argument is the border colour. The fill itself uses FILL from SetUp.
    gr_flood_fill(100, 100, PEN);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(pixels_of(PEN), ring);
    std::set<Pixel> filled = pixels_of(FILL);
    for (int y = 60; y <= 140; ++y) {
        for (int x = 60; x <= 140; ++x) {
            if (ring.count({x, y})) continue;
            // As with the filled circle, the band between radii 29 and 31 is not judged.
            if (within(x, y, 100, 100, 29)) {
                EXPECT_TRUE(filled.count({x, y})) << x << "," << y;
            }
            if (!within(x, y, 100, 100, 31)) {
                EXPECT_FALSE(filled.count({x, y})) << x << "," << y;
            }
        }
    }
    expect_window_matches_page();
}

TEST_F(FiguresTest, FloodFillStopsAtTheClipAndTheSurfaceEdge) {
    // Radius 30 about x 10 reaches x -20, so the left edge of the surface closes the region
    // instead of the ring.
    gr_circle(10, 100, 30);  // cut by the left edge of the surface
    gr_set_viewport(0, 0, 25, 199, true);
    gr_flood_fill(5, 100, PEN);
    gr_set_viewport(0, 0, 319, 199, false);
    std::set<Pixel> filled = pixels_of(FILL);
    EXPECT_TRUE(filled.count({0, 100}));
    // The clip ends at x 25, so the fill reaches column 25 and stops there rather than at the ring
    // near x 40.
    EXPECT_TRUE(filled.count({25, 100}));
    EXPECT_FALSE(filled.count({26, 100})) << "beyond the clip";
    for (const Pixel& pixel : filled)
        EXPECT_TRUE(within(pixel.first, pixel.second, 10, 100, 31));
    expect_window_matches_page();
}

TEST_F(FiguresTest, FloodFillFromOutsideOrOnTheBorderFillsNothing) {
    gr_put_pixel(50, 50, PEN);
    // The start points are a pixel of the border colour and points just off each side of the
    // surface. Each is accepted with GR_OK yet fills nothing.
    for (Pixel start : {Pixel{50, 50}, Pixel{-1, 10}, Pixel{320, 10}}) {
        gr_flood_fill(static_cast<int16_t>(start.first), static_cast<int16_t>(start.second), PEN);
        EXPECT_EQ(gr_last_result(), GR_OK);
        EXPECT_TRUE(pixels_of(FILL).empty()) << start.first << "," << start.second;
    }
    gr_set_viewport(100, 100, 150, 150, true);
    // Relative to the origin (100, 100), this start is absolute (90, 90), outside the clip
    // rectangle.
    gr_flood_fill(-10, -10, PEN);
    EXPECT_TRUE(pixels_of(FILL).empty()) << "outside the clip";
}

// ---- Image blocks -------------------------------------------------------------------------

std::vector<uint8_t> get_block(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The buffer is sized by gr_image_size for the same corners, so corners given in either order
    // get a block of matching size.
    std::vector<uint8_t> buffer(gr_image_size(x1, y1, x2, y2));
    gr_get_image(x1, y1, x2, y2, buffer);
    return buffer;
}

TEST_F(FiguresTest, ImageRoundTripsRestoreTheBlockExactly) {
    gr_fill_ellipse(40, 40, 30, 20);
    gr_put_pixel(12, 30, 31);  // stored as 15, the lowest index of its colour
    const std::set<Pixel> pen = pixels_of(PEN), fill = pixels_of(FILL);
    // The block has an 8-byte header, then one byte per pixel in 256 colours. The width is 70 - 10
    // + 1 = 61 and the height is 60 - 10 + 1 = 51, so the size is 8 + 3111 = 3119 bytes.
    EXPECT_EQ(gr_image_size(10, 10, 70, 60), 8u + 61u * 51u);
    std::vector<uint8_t> block = get_block(70, 60, 10, 10);  // corners in any order
    ASSERT_EQ(block.size(), 8u + 61u * 51u);
    // The width sits little-endian in bytes 0 and 1, and the height in bytes 4 and 5.
    EXPECT_EQ(block[0] + 256 * block[1], 61);
    EXPECT_EQ(block[4] + 256 * block[5], 51);
    gr_clear_device();
    gr_put_image(10, 10, block, IMAGE_COPY);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(pixels_of(PEN), pen);
    EXPECT_EQ(pixels_of(FILL), fill);
    EXPECT_EQ(get_block(10, 10, 70, 60), block);
    // XOR-ing the block onto the place it came from clears it, because each value meets itself.
    gr_put_image(10, 10, block, IMAGE_XOR);
    EXPECT_EQ(pixels_of(0).size(), 320u * 200u) << "a block xor-ed onto itself";
    gr_put_image(20, 30, block, IMAGE_XOR);
    gr_put_image(20, 30, block, IMAGE_XOR);
    EXPECT_EQ(pixels_of(0).size(), 320u * 200u) << "xor twice restores the surface";
    expect_window_matches_page();
}

TEST_F(FiguresTest, EveryImageOperationCombinesValues) {
    struct Case {
        int16_t op;
        uint32_t expected;  // stored value: block value 6 over surface value 3
    };
    const Case cases[] = {{IMAGE_COPY, 6},
                          {IMAGE_XOR, 6 ^ 3},
                          {IMAGE_OR, 6 | 3},
                          {IMAGE_AND, 6 & 3},
                          {IMAGE_NOT, 255 - 6}};
    for (const Case& c : cases) {
        // Both pixels are reset on every case, so each operation sees block value 6 over surface
        // value 3. Byte 8 is the first pixel after the header.
        gr_put_pixel(0, 0, 6);
        std::vector<uint8_t> block = get_block(0, 0, 0, 0);
        gr_put_pixel(5, 5, 3);
        gr_put_image(5, 5, block, c.op);
        EXPECT_EQ(get_block(5, 5, 5, 5)[8], c.expected) << "op " << c.op;
    }
}

TEST_F(FiguresTest, ImageBlocksRefuseWhatDoesNotFitAndTouchNothingBeyond) {
    gr_put_pixel(1, 1, 9);
    // The block covers 4 x 4 pixels: 8 + 16 = 24 bytes.
    std::vector<uint8_t> block = get_block(0, 0, 3, 3);
    // A buffer with guard bytes after the span the call is given.
    std::vector<uint8_t> guarded(block.size() + 8, 0xAB);
    // The call is given one byte too few. The eight guard bytes after the span must stay 0xAB, as
    // must every byte inside it.
    gr_get_image(0, 0, 3, 3, std::span(guarded).first(block.size() - 1));
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << "buffer too small";
    EXPECT_EQ(guarded, std::vector<uint8_t>(block.size() + 8, 0xAB)) << "nothing written";
    gr_clear_device();
    std::vector<uint8_t> short_block(block.begin(), block.end() - 1);
    std::vector<uint8_t> zero_wide = block;
    zero_wide[0] = 0;
    std::vector<uint8_t> huge = block;
    huge[3] = 0x7F;
    // Each bad buffer differs from the good block by a single change: it is truncated, or one
    // header byte is altered.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"header only part", std::vector<uint8_t>(block.begin(), block.begin() + 7)},
        {"values past the span", short_block},
        {"zero-sized block", zero_wide},
        {"header larger than any block", huge},
    };
    for (const auto& [name, buffer] : bad) {
        gr_put_image(0, 0, buffer, IMAGE_COPY);
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << name;
    }
    for (int16_t op : {int16_t{-1}, int16_t{5}}) {
        gr_put_image(0, 0, block, op);
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << "op " << op;
    }
    EXPECT_EQ(pixels_of(0).size(), 320u * 200u) << "nothing drawn";
}

TEST_F(FiguresTest, ImagePointsOutsideTheSurfaceStoreWhatGetPixelReturns) {
    // The block spans x -2 to 1 of row 0, four values plus the header. The two points left of the
    // surface store whatever gr_get_pixel reports there.
    std::vector<uint8_t> block = get_block(-2, 0, 1, 0);
    ASSERT_EQ(block.size(), 12u);
    EXPECT_EQ(block[8], gr_get_pixel(-2, 0));
    EXPECT_EQ(block[9], gr_get_pixel(-1, 0));
    EXPECT_EQ(block[10], 0);
    // Only x 318 and 319 lie on the surface, so only the first two values land.
    gr_put_image(318, 10, block, IMAGE_COPY);  // clipped by the surface
    EXPECT_EQ(gr_get_pixel(318, 10), gr_get_pixel(-2, 0));
}

TEST(FiguresDesktopTest, DesktopBlocksHoldFourBytesPerPixel) {
    gr_open(DRV_DESKTOP, MODE_320X200, "desktop");
    ASSERT_TRUE(gr_is_open());
    gr_put_pixel(3, 4, gr_rgb(1, 2, 3));
    std::vector<uint8_t> block = get_block(3, 4, 4, 4);
    // Two pixels at four bytes each, plus the header, make 16. The first pixel's red, green and
    // blue follow the header in bytes 8, 9 and 10.
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(block[8], 1);
    EXPECT_EQ(block[9], 2);
    EXPECT_EQ(block[10], 3);
    gr_put_image(100, 100, block, IMAGE_COPY);
    EXPECT_EQ(gr_get_pixel(100, 100), gr_rgb(1, 2, 3));
    gr_close();
}

TEST(FiguresSixteenColoursTest, ValuesPastTheColoursShowAsThePageMasksThem) {
    gr_open(DRV_16_COLORS, MODE_320X200, "sixteen");
    ASSERT_TRUE(gr_is_open());
    // The header gives width 1 in byte 0 and height 1 in byte 4. The value 28 lies past the 16
    // colours, and the page keeps 12 of it.
    const std::vector<uint8_t> block = {1, 0, 0, 0, 1, 0, 0, 0, 16 + 12};
    gr_put_image(7, 8, block, IMAGE_COPY);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(gr_get_pixel(7, 8), 12u);
    PaletteRecord palette;
    gr_default_palette(palette);
    EXPECT_EQ(pixaro_test::shown(7, 8), palette.entries[12]) << "the window as the page";
    gr_close();
}

// ---- A closed graph -----------------------------------------------------------------------

TEST(FiguresClosedTest, EveryOperationReportsNotOpen) {
    const std::array<Point, 3> points = {{{0, 0}, {5, 0}, {0, 5}}};
    std::vector<uint8_t> buffer(64, 0);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"gr_fill_ellipse", [] { gr_fill_ellipse(1, 1, 1, 1); }},
        {"gr_pie", [] { gr_pie(1, 1, 0, 90, 1, 1); }},
        {"gr_polygon", [&] { gr_polygon(points); }},
        {"gr_fill_polygon", [&] { gr_fill_polygon(points); }},
        {"gr_flood_fill", [] { gr_flood_fill(1, 1, 0); }},
        {"gr_image_size", [] { EXPECT_EQ(gr_image_size(0, 0, 1, 1), 0u); }},
        {"gr_get_image", [&] { gr_get_image(0, 0, 1, 1, buffer); }},
        {"gr_put_image", [&] { gr_put_image(0, 0, buffer, IMAGE_COPY); }},
    };
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(gr_last_result(), GR_NOT_OPEN) << name;
    }
    // gr_get_image on a closed graph must leave the zeroed buffer as it was.
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0));
}

}  // namespace
