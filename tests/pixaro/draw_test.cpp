// Tests of the drawing attributes and primitives: pixels, viewports and clipping, fill
// styles and patterns, clearing, lines with pens and patterns, rectangles, arcs and
// circles, write modes, and the window showing what the page holds.
#include <set>
#include <vector>

#include "graph_fixture.h"
#include "platform/gdi.h"
#include "state.h"

using namespace pixaro;
using pixaro_test::shown;
namespace gdi = platform::gdi;

namespace {

using Point = std::pair<int, int>;

// Each test starts with the graph opened by open_256, so pixels read back as palette indices of
// the default 256-entry table. The helpers below read the page through gr_get_pixel and the
// headless window, so they reflect whatever earlier steps of the test drew.
class DrawTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override { open_256(); }

    // Every pixel of a region that is not 0, in viewport-free surface coordinates.
    std::set<Point> set_pixels(int x1 = 0, int y1 = 0, int x2 = 319, int y2 = 199) {
        // Resetting to the whole surface with the clip off makes the read coordinates surface
        // coordinates. It also discards the test's viewport, so a test that calls set_pixels must
        // set its viewport again before relying on it.
        gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
        std::set<Point> found;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                // Points off the surface read as 15, so a region reaching past 319 by 199 would
                // count them as set; the default region stays inside.
                if (gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0) {
                    found.insert({x, y});
                }
            }
        }
        // A std::set is ordered, so the result compares directly with a literal set of expected
        // points.
        return found;
    }

    // The page and the window agree on every pixel of a region.
    void expect_window_matches_page(int x1, int y1, int x2, int y2) {
        // Called once before any window read, so the comparison runs only after wait_idle has
        // returned.
        platform::headless::wait_idle();
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                uint32_t index = gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
                PaletteRecord palette;
                gr_default_palette(palette);
                // The expected colour comes from the default table, so this check holds only while
                // the test leaves the palette unchanged. ASSERT stops at the first differing
                // pixel.
                ASSERT_EQ(platform::headless::window_pixel(x, y), palette.entries[index])
                    << "at " << x << "," << y;
            }
        }
    }
};

// ---- Pixels and viewports --------------------------------------------------------

TEST_F(DrawTest, PixelsReadBackAsPaletteIndices) {
    EXPECT_EQ(gr_get_pixel(7, 7), 0u);
    gr_put_pixel(7, 7, 15);
    EXPECT_EQ(gr_get_pixel(7, 7), 15u);
    // Entry 31 has the same colour as 15 in the default table, and a read gives the lowest entry
    // with that colour, so 15 comes back.
    gr_put_pixel(8, 7, 31);
    EXPECT_EQ(gr_get_pixel(8, 7), 15u);
    for (auto [x, y] : {Point{-1, 0}, Point{320, 0}, Point{0, -1}, Point{0, 200}}) {
        EXPECT_EQ(gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), 15u)
            << x << "," << y << " outside reads as white";
    }
}

TEST_F(DrawTest, ViewportOriginAndClip) {
    // With the origin at (100,100) and no clip, viewport point (-5,-5) lands on surface point
    // (95,95).
    gr_set_viewport(100, 100, 199, 199, false);
    gr_put_pixel(-5, -5, 2);
    EXPECT_EQ(set_pixels(), (std::set<Point>{{95, 95}}));
    // set_pixels left the viewport at the whole surface, so this clears surface pixel (95,95)
    // before the clipped case.
    gr_put_pixel(95, 95, 0);
    gr_set_viewport(100, 100, 199, 199, true);
    gr_put_pixel(-5, -5, 2);
    EXPECT_EQ(gr_get_pixel(-5, -5), 15u) << "outside the clip reads as outside";
    EXPECT_TRUE(set_pixels().empty());
    // A one-pixel viewport is accepted; a left edge past the right edge is refused.
    gr_set_viewport(10, 10, 10, 10, true);
    EXPECT_EQ(gr_last_result(), GR_OK);
    gr_set_viewport(11, 0, 10, 5, true);
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
}

// ---- Results and recorded state ----------------------------------------------------

TEST_F(DrawTest, AspectAndDefaultPaletteLeaveTheResultAlone) {
    // Mode 32 is refused. The two calls after it must not overwrite GR_BAD_PARAM with GR_OK.
    gr_set_write_mode(32);
    ASSERT_EQ(gr_last_result(), GR_BAD_PARAM);
    gr_set_aspect_ratio(5000, 10000);
    PaletteRecord record;
    gr_default_palette(record);
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
}

TEST_F(DrawTest, ClosedGraphDrawsNothingButRecordsTheDrawingColour) {
    gr_close();
    const std::pair<const char*, void (*)()> calls[] = {
        {"line_to", [] { gr_line_to(5, 5); }},
        {"arc", [] { gr_arc(5, 5, 0, 90, 3, 3); }},
        {"fill_pattern", [] { gr_set_fill_pattern(FillPattern{}, 1); }},
        {"set_color", [] { gr_set_color(7); }},
    };
    // Every call reports GR_NOT_OPEN, yet gr_set_color still stores its colour in
    // state.draw_colour, as the last check shows.
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(gr_last_result(), GR_NOT_OPEN) << name;
    }
    EXPECT_EQ(state.draw_colour, 7u);
}

// ---- Fills -------------------------------------------------------------------------

TEST_F(DrawTest, FillStylesThroughBar) {
    struct Case {
        int16_t style;
        int16_t write_mode;
        int expected_set;  // pixels non-zero in an 8x8 tile at the origin
    };
    // Worked numbers for the 8x8 tile: solid style 1 sets all 64 pixels. Styles 0 and 9 set none,
    // since the background is 0. Style 2 in opaque mode 16 still sets 8, because its gaps take
    // background 0.
    const Case cases[] = {
        {0, 0, 0},  {1, 0, 64}, {9, 0, 0}, {2, 0, 8},  {3, 0, 8},
        {4, 0, 15}, {5, 0, 8},  {6, 0, 8}, {7, 0, 16}, {2, 16, 8},
    };
    for (const Case& c : cases) {
        gr_clear_device();
        gr_set_bk_color(0);
        gr_set_write_mode(c.write_mode);
        gr_set_fill_style(c.style, 14);
        ASSERT_EQ(gr_last_result(), GR_OK) << "style " << c.style;
        gr_bar(0, 0, 7, 7);
        EXPECT_EQ(static_cast<int>(set_pixels(0, 0, 7, 7).size()), c.expected_set)
            << "style " << c.style << " mode " << c.write_mode;
        // Nothing may reach past the bar to the right or below it.
        EXPECT_TRUE(set_pixels(8, 0, 20, 20).empty()) << "style " << c.style;
    }
    // Style 10 is refused, while 9 passes in the loop above.
    gr_set_fill_style(10, 1);
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
}

TEST_F(DrawTest, FillStyleZeroFillsInTheBackgroundOfThatMoment) {
    gr_set_bk_color(3);
    // The fill colour is taken from the background at this call, not at each bar.
    gr_set_fill_style(0, 14);
    EXPECT_EQ(state.fill_colour, 3u) << "the background is recorded as the fill colour";
    gr_bar(0, 0, 3, 3);
    EXPECT_EQ(gr_get_pixel(3, 3), 3u);
    gr_set_bk_color(5);  // the brush keeps the colour it was made with
    gr_bar(4, 0, 7, 3);
    EXPECT_EQ(gr_get_pixel(7, 3), 3u);
}

TEST_F(DrawTest, HatchGapsTakeTheBackgroundOnlyWhenOpaque) {
    gr_set_bk_color(4);
    // In mode 0 the hatch gaps keep the cleared colour 4. In mode 16 they take the background 1
    // set just before.
    for (int16_t mode : {0, 16}) {
        gr_clear_device();  // fills with colour 4
        gr_set_bk_color(1);
        gr_set_write_mode(mode);
        gr_set_fill_style(3, 14);
        gr_bar(0, 0, 15, 15);
        std::set<uint32_t> colours;
        for (int x = 0; x < 16; ++x)
            colours.insert(gr_get_pixel(static_cast<int16_t>(x), 3));
        std::set<uint32_t> expected =
            mode == 16 ? std::set<uint32_t>{14, 1} : std::set<uint32_t>{14, 4};
        EXPECT_EQ(colours, expected) << "write mode " << mode;
        // Restored so the next gr_clear_device fills with 4 again.
        gr_set_bk_color(4);
    }
}

TEST_F(DrawTest, FillPatternBitOrder) {
    // Bit 0x80 is the leftmost pixel. The 8x8 tile repeats, so a 16x16 bar shows four copies.
    gr_set_fill_pattern(FillPattern{0x80, 0, 0, 0, 0, 0, 0, 0}, 14);
    gr_bar(0, 0, 15, 15);
    EXPECT_EQ(set_pixels(0, 0, 15, 15), (std::set<Point>{{0, 0}, {8, 0}, {0, 8}, {8, 8}}));
    // The expected set has no (0,0): the second bar paints the zero bits of its pattern in
    // background 0 over the first bar's pixels.
    gr_set_fill_pattern(FillPattern{0x01, 0, 0, 0, 0, 0, 0, 0}, 14);
    gr_bar(0, 0, 15, 15);
    EXPECT_EQ(set_pixels(0, 0, 15, 15), (std::set<Point>{{7, 0}, {15, 0}, {7, 8}, {15, 8}}));
    EXPECT_EQ(gr_get_pixel(7, 0), 14u);
}

TEST_F(DrawTest, BarCornersAreInclusiveInEitherOrder) {
    gr_bar(0, 0, 0, 0);
    EXPECT_EQ(set_pixels(0, 0, 3, 3), (std::set<Point>{{0, 0}}));
    gr_clear_device();
    // Corners given in reverse still cover 10..12 both ways: 3 x 3 = 9 pixels.
    gr_bar(12, 12, 10, 10);
    EXPECT_EQ(set_pixels(0, 0, 20, 20).size(), 9u);
}

TEST_F(DrawTest, ClearingKeepsFillViewportAndClip) {
    gr_set_fill_style(4, 2);
    gr_set_viewport(10, 10, 20, 20, true);
    gr_set_bk_color(1);
    // The viewport is 11 pixels wide (10..20), so its point (0,0) is surface (10,10) and its point
    // (11,11) lies outside the clip.
    gr_clear_viewport();
    EXPECT_EQ(gr_get_pixel(0, 0), 1u);
    EXPECT_EQ(gr_get_pixel(10, 10), 1u);
    EXPECT_EQ(gr_get_pixel(11, 11), 15u) << "clip still on";
    // Clears the whole device despite the clipped viewport, as the read at (300,190) shows.
    gr_clear_device();
    gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
    EXPECT_EQ(gr_get_pixel(300, 190), 1u) << "whole device cleared";
    gr_set_viewport(10, 10, 20, 20, true);
    // The cross-hatch in colour 2 set before both clears is still in force, and the bar is cut at
    // the clip edge.
    gr_bar(0, 0, 100, 100);  // still the cross-hatch in colour 2, clipped
    std::set<uint32_t> inside;
    for (int16_t x = 0; x <= 10; ++x)
        inside.insert(gr_get_pixel(x, 3));
    EXPECT_EQ(inside, (std::set<uint32_t>{1, 2}));
    EXPECT_EQ(gr_get_pixel(11, 0), 15u) << "clip still on";
    gr_line_to(3, 0);
    EXPECT_EQ(gr_get_pixel(0, 0), 15u) << "current position was (0, 0)";
}

// ---- Lines -------------------------------------------------------------------------

TEST_F(DrawTest, LineEdgeCases) {
    // Both end points are included: x from 0 to 10 is 11 pixels.
    gr_line(0, 0, 10, 0);
    EXPECT_EQ(set_pixels(0, 0, 20, 3).size(), 11u);
    gr_clear_device();
    // Thickness 3 covers rows 9 to 11 around y 10.
    gr_set_line_style(0, 0, 3);
    gr_line(10, 10, 20, 10);
    std::set<Point> thick = set_pixels(0, 0, 30, 20);
    EXPECT_TRUE(thick.count({15, 9}) && thick.count({15, 11})) << "three rows thick";
    gr_set_write_mode(1);  // XOR twice: a separate plain end pixel would remain
    gr_line(10, 10, 20, 10);
    gr_line(10, 10, 20, 10);
    EXPECT_TRUE(set_pixels(0, 0, 30, 20) == thick) << "no separate end pixel at thickness 3";
    gr_set_write_mode(0);
    gr_clear_device();
    // An all-ones user pattern draws x 0 to 9, 10 pixels, without the end point at 10.
    gr_set_line_style(5, 0xFFFF, 1);
    gr_line(0, 0, 10, 0);
    EXPECT_EQ(set_pixels(0, 0, 20, 3).size(), 10u) << "pattern lines plot no end pixel";
    EXPECT_FALSE(set_pixels(0, 0, 20, 3).count({10, 0}));
    gr_clear_device();
    gr_set_line_style(0, 0, 0);  // drawn one pixel wide, but not thickness 1: no end pixel
    gr_line(0, 0, 10, 0);
    std::set<Point> zero_width = set_pixels(0, 0, 20, 3);
    EXPECT_EQ(zero_width.size(), 10u) << "thickness 0";
    EXPECT_FALSE(zero_width.count({10, 0})) << "thickness 0";
}

TEST_F(DrawTest, UserPatternRestartsAtEveryLine) {
    // The low byte set turns on the first 8 pixels of each 16. Drawing the row at y 2 checks that
    // the pattern starts afresh there and does not carry on from the first line.
    gr_set_line_style(5, 0x00FF, 1);
    gr_line(0, 0, 40, 0);
    gr_line(0, 2, 40, 2);
    for (int y : {0, 2}) {
        for (int x = 0; x < 40; ++x) {
            bool on = (x % 16) < 8;
            EXPECT_EQ(gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) != 0, on)
                << x << "," << y;
        }
    }
    gr_set_line_style(7, 0xFFFF, 3);
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
    gr_line(0, 4, 20, 4);  // the refused style changed nothing: still 0x00FF, one pixel
    std::set<Point> row = set_pixels(0, 3, 20, 5);
    // Worked number: pixels 0-7 (8) and 16-19 (4) make 12. Pixel 20 would be on in the pattern but
    // is not drawn, since pattern lines plot no end pixel.
    EXPECT_EQ(row.size(), 12u) << "pixels 0-7 and 16-19 of the pattern, and no thick rows";
    EXPECT_TRUE(row.count({0, 4}) && !row.count({8, 4}) && row.count({16, 4}));
}

TEST_F(DrawTest, LineToContinuesFromTheLastEnd) {
    // 6 pixels, then 5 more down to (5,5); (5,0) is shared, so 11.
    gr_line(0, 0, 5, 0);
    gr_line_to(5, 5);
    std::set<Point> pixels = set_pixels(0, 0, 10, 10);
    EXPECT_EQ(pixels.size(), 11u);
    EXPECT_TRUE(pixels.count({5, 5}));
}

// The on/off run lengths of row y from x = 0 to 299 over a background of colour 9:
// a pixel is "on" when it holds the drawing colour 2, and every pixel is 2, 9 or 0.
std::vector<int> run_lengths(int y, bool& only_known_colours) {
    std::vector<int> runs;
    // A value no pixel holds, so the first pixel always starts a run.
    uint32_t previous = 0xFFFFFFFF;
    for (int x = 0; x < 300; ++x) {
        uint32_t pixel = gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
        // The flag is only ever cleared, so the caller passes true and reads whether any pixel
        // held another colour.
        only_known_colours = only_known_colours && (pixel == 2 || pixel == 9 || pixel == 0);
        bool on = pixel == 2;
        // A run closes whenever on-ness changes, so runs alternate on and off, starting with
        // whichever the first pixel is.
        if (runs.empty() || on != (previous == 2)) runs.push_back(0);
        ++runs.back();
        previous = pixel;
    }
    return runs;
}

TEST_F(DrawTest, StyledPensRepeatTheirOwnDashesWithGapsByBackgroundMix) {
    std::vector<std::vector<int>> sequences;
    for (int16_t style = 1; style <= 4; ++style) {
        for (int16_t write_mode : {0, 16}) {
            gr_clear_device();
            // Rows 0 to 2 filled with 9 tell untouched gaps apart from gaps painted in background
            // 0.
            gr_set_fill_style(1, 9);
            gr_bar(0, 0, 319, 2);
            gr_set_bk_color(0);
            gr_set_color(2);
            gr_set_write_mode(write_mode);
            gr_set_line_style(style, 0, 1);
            gr_line(0, 1, 319, 1);
            bool known = true;
            std::vector<int> runs = run_lengths(1, known);
            EXPECT_TRUE(known) << "style " << style << " mode " << write_mode;
            // More than 8 runs shows the pen really breaks the line into dashes.
            ASSERT_GT(runs.size(), 8u) << "style " << style << ": not broken into dashes";
            // Gaps: untouched (still 9) when transparent, background 0 when opaque.
            for (int x = 0; x < 300; ++x) {
                uint32_t pixel = gr_get_pixel(static_cast<int16_t>(x), 1);
                if (pixel == 2) continue;
                EXPECT_EQ(pixel, write_mode == 0 ? 9u : 0u)
                    << "gap at x " << x << ", style " << style << " mode " << write_mode;
                break;
            }
            // One entry per style from the transparent pass, so index a+1 is the style number in
            // the messages.
            if (write_mode == 0) sequences.push_back(runs);
        }
    }
    for (std::size_t a = 0; a < sequences.size(); ++a) {
        for (std::size_t b = a + 1; b < sequences.size(); ++b) {
            EXPECT_NE(sequences[a], sequences[b]) << "styles " << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(DrawTest, NullPenStyleSixLeavesOnlyTheEndPixel) {
    // Style 6 plots nothing along the line, but the end pixel (10,10) is still drawn.
    gr_set_line_style(6, 0, 1);
    gr_line(0, 0, 10, 10);
    EXPECT_EQ(set_pixels(0, 0, 20, 20), (std::set<Point>{{10, 10}}));
}

TEST_F(DrawTest, XorLineTwiceLeavesOnlyTheEndPixel) {
    // The bar leaves the square at 15, as the expected values show. Two XOR lines in colour 2 then
    // restore 15 everywhere except the end pixel, which reads 2.
    gr_bar(0, 0, 30, 30);
    gr_set_color(2);
    gr_set_write_mode(1);
    gr_line(2, 3, 25, 17);
    gr_line(2, 3, 25, 17);
    for (int y = 0; y <= 30; ++y) {
        for (int x = 0; x <= 30; ++x) {
            uint32_t expected = (x == 25 && y == 17) ? 2 : 15;
            ASSERT_EQ(gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), expected)
                << x << "," << y;
        }
    }
}

TEST_F(DrawTest, WriteModesCombineWithTheSurface) {
    struct Case {
        int16_t mode;
        uint32_t expected;  // pen 12 (0b1100) over surface 10 (0b1010); 255 reads as black, 0
    };
    // Worked numbers for pen 12 over 10: XOR gives 6, OR gives 14, AND gives 8. Mode 15 leaves 10,
    // and modes 13 and 14 give 0.
    const Case cases[] = {{0, 12}, {1, 6}, {2, 14}, {3, 8}, {13, 0}, {14, 0}, {15, 10}};
    for (const Case& c : cases) {
        gr_set_write_mode(0);
        gr_set_fill_style(1, 10);
        gr_bar(0, 0, 20, 4);
        gr_set_color(12);
        gr_set_write_mode(c.mode);
        gr_rectangle(2, 1, 18, 3);
        EXPECT_EQ(gr_get_pixel(10, 1), c.expected) << "mode " << c.mode;
    }
    // Write modes below 0 or above 31 are refused.
    for (int16_t bad : {-16, -1, 32}) {
        gr_set_write_mode(bad);
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << bad;
    }
}

// ---- Rectangles, arcs and circles ----------------------------------------------------

TEST_F(DrawTest, OnePointRectangleUnderEveryStyle) {
    for (int16_t style : {0, 5, 6}) {
        gr_clear_device();
        gr_set_line_style(style, 0, 1);
        // Set on each pass because set_pixels resets the viewport. (5,5) from origin (20,30) is
        // (25,35), plotted even under null pen 6 and pattern style 5.
        gr_set_viewport(20, 30, 100, 100, false);
        gr_rectangle(5, 5, 5, 5);
        EXPECT_EQ(set_pixels(), (std::set<Point>{{25, 35}})) << "style " << style;
    }
}

TEST_F(DrawTest, RectangleOutlineInEitherCornerOrder) {
    gr_rectangle(0, 0, 10, 10);
    std::set<Point> forward = set_pixels(0, 0, 15, 15);
    // An 11x11 outline has 4 x 11 - 4 = 40 pixels.
    EXPECT_EQ(forward.size(), 40u);
    gr_clear_device();
    gr_rectangle(10, 10, 0, 0);
    EXPECT_EQ(set_pixels(0, 0, 15, 15), forward);
    for (int16_t style : {5, 6}) {
        gr_clear_device();
        // Under style 5, even with an all-ones pattern, and under style 6, neither rectangles nor
        // circles draw anything.
        gr_set_line_style(style, 0xFFFF, 1);
        gr_rectangle(0, 0, 10, 10);
        gr_circle(50, 50, 20);
        EXPECT_TRUE(set_pixels(0, 0, 80, 80).empty()) << "style " << style;
    }
}

TEST_F(DrawTest, QuarterArcRunsCounterClockwise) {
    // Angle 0 lands at (150,100) and 90 at (100,50). Since y grows downward, the quarter runs
    // counter-clockwise as seen.
    gr_arc(100, 100, 0, 90, 50, 50);
    std::set<Point> pixels = set_pixels(40, 40, 160, 160);
    EXPECT_TRUE(pixels.count({150, 100})) << "starts at angle 0";
    EXPECT_TRUE(pixels.count({100, 50})) << "ends at angle 90";
    for (auto [x, y] : pixels) {
        EXPECT_TRUE(x >= 100 && y <= 100) << x << "," << y << " outside the quarter";
    }
    gr_clear_device();
    // Equal angles draw the whole ellipse; (80,100) is its point at 180 degrees for radius 20.
    gr_arc(100, 100, 30, 30, 20, 20);
    EXPECT_TRUE(set_pixels(70, 70, 130, 130).count({80, 100})) << "equal angles: whole ellipse";
}

TEST_F(DrawTest, AspectCorrectedCircleFillsItsBox) {
    // Ratio 5000 to 10000 doubles the horizontal reach: radius 20 spans x 60..140 but y only
    // 80..120.
    gr_set_aspect_ratio(5000, 10000);
    gr_circle(100, 100, 20);
    std::set<Point> pixels = set_pixels(40, 60, 160, 140);
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (auto [x, y] : pixels) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 60);
    EXPECT_EQ(right, 140);
    EXPECT_EQ(top, 80);
    EXPECT_EQ(bottom, 120);
    // A zero ratio draws radius 10 unscaled, reaching (210,100).
    gr_set_aspect_ratio(0, 0);  // no division by zero: drawn uncorrected
    gr_circle(200, 100, 10);
    EXPECT_TRUE(set_pixels(180, 80, 220, 120).count({210, 100}));
}

TEST_F(DrawTest, XorCircleTwiceLeavesNothing) {
    // Unlike an XOR line, no end pixel remains after the second circle.
    gr_set_write_mode(1);
    gr_circle(100, 100, 37);
    EXPECT_FALSE(set_pixels(50, 50, 150, 150).empty());
    gr_circle(100, 100, 37);
    EXPECT_TRUE(set_pixels(50, 50, 150, 150).empty());
}

TEST_F(DrawTest, NegativeAngleIsTakenAsUnsigned) {
    // -90 becomes 65446 for both angles. Equal angles give the whole ellipse, well over 100 pixels
    // at radius 30.
    gr_arc(100, 100, static_cast<uint16_t>(-90), static_cast<uint16_t>(-90), 30, 30);
    EXPECT_EQ(set_pixels(60, 60, 140, 140).size() > 100, true) << "whole ellipse drawn";
}

TEST_F(DrawTest, FiguresShowInTheWindowAsOnThePage) {
    // Thick, dashed and hatched figures are drawn together, then every pixel in the region must
    // match the window under the default palette.
    gr_set_line_style(0, 0, 3);
    gr_rectangle(10, 10, 60, 40);
    gr_circle(100, 60, 30);
    gr_set_line_style(1, 0, 1);
    gr_line(0, 100, 200, 110);
    gr_set_fill_style(7, 4);
    gr_bar(150, 120, 190, 160);
    expect_window_matches_page(0, 0, 200, 170);
}

}  // namespace
