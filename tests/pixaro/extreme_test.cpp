// Tests of extreme arguments: the widest pens, the largest radii, coordinates at both
// ends of the 16-bit range under any viewport origin, the longest text at the largest
// size in every direction, any angle and the degenerate aspect factors, filled figures of
// the largest radii, polygons of 65535 points, image blocks at the ends of the range and
// the flood fill of the largest surface. Every call must
// end promptly (ctest's timeout catches one that does not) and use memory in proportion
// to the surface, not to the figure; afterwards the graph still draws and reads.
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;

namespace {

constexpr int16_t LOW = -32768;
constexpr int16_t HIGH = 32767;
constexpr uint16_t LARGEST = 65535;
// Peak memory may grow by at most this much over a whole table of calls: far below what
// any figure drawn in full at these sizes would take (a 65535-pixel square alone is 4 GiB).
constexpr long ALLOWED_GROWTH_KIB = 64 * 1024;

// ThreadSanitizer keeps shadow memory for every byte the program touches, several times
// the byte itself, and it counts in the resident size: the flood fill's bound allows for it.
#if defined(__SANITIZE_THREAD__)
constexpr long SHADOW_FACTOR = 5;
#else
constexpr long SHADOW_FACTOR = 1;
#endif

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Call {
    std::string name;
    std::function<void()> run;
};

// The viewports each call runs under: none, origins at the far corners, and clipped.
struct ViewportCase {
    int16_t x1, y1, x2, y2;
    bool clip;
};
constexpr ViewportCase VIEWPORTS[] = {
    {0, 0, 639, 479, false},      {639, 479, 639, 479, true}, {HIGH, HIGH, HIGH, HIGH, false},
    {LOW, LOW, HIGH, HIGH, true}, {100, 100, 200, 150, true},
};

class ExtremeTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override { open_256(MODE_640X480); }

    // Runs every call under every viewport, then checks that the graph still works and
    // that peak memory stayed near what the surfaces need.
    void run_table(const std::vector<Call>& calls) {
        long before = peak_rss_kib();
        for (const ViewportCase& v : VIEWPORTS) {
            for (const Call& call : calls) {
                gr_set_viewport(v.x1, v.y1, v.x2, v.y2, v.clip);
                call.run();
                int16_t result = gr_last_result();
                EXPECT_TRUE(result == GR_OK || result == GR_BAD_PARAM)
                    << call.name << " under viewport origin " << v.x1 << "," << v.y1 << ": result "
                    << result;
            }
        }
        long growth = peak_rss_kib() - before;
        EXPECT_LT(growth, ALLOWED_GROWTH_KIB) << "peak memory grew by " << growth << " KiB";
        expect_still_draws();
    }

    void expect_still_draws() {
        gr_set_write_mode(0);
        gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
        gr_put_pixel(3, 4, 9);
        EXPECT_EQ(gr_get_pixel(3, 4), 9u);
        PaletteRecord palette;
        gr_default_palette(palette);
        EXPECT_EQ(pixaro_test::shown(3, 4), palette.entries[9]);
    }
};

std::vector<Call> line_calls() {
    std::vector<Call> calls;
    const int16_t ends[] = {LOW, -1, 0, 1, HIGH};
    for (int16_t a : ends) {
        for (int16_t b : ends) {
            calls.push_back({"line " + std::to_string(a) + "," + std::to_string(b),
                             [a, b] { gr_line(a, b, b, a); }});
        }
    }
    calls.push_back({"line corner to corner", [] { gr_line(LOW, LOW, HIGH, HIGH); }});
    calls.push_back({"line_to far", [] { gr_line_to(HIGH, LOW); }});
    calls.push_back({"rectangle whole range", [] { gr_rectangle(LOW, LOW, HIGH, HIGH); }});
    calls.push_back({"rectangle reversed", [] { gr_rectangle(HIGH, HIGH, LOW, LOW); }});
    calls.push_back({"bar whole range", [] { gr_bar(LOW, LOW, HIGH, HIGH); }});
    calls.push_back({"bar reversed", [] { gr_bar(HIGH, 0, LOW, 10); }});
    calls.push_back({"put_pixel far", [] { gr_put_pixel(HIGH, LOW, 15); }});
    calls.push_back({"get_pixel far", [] { gr_get_pixel(LOW, HIGH); }});
    calls.push_back({"clear viewport", [] { gr_clear_viewport(); }});
    calls.push_back({"clear device", [] { gr_clear_device(); }});
    return calls;
}

std::vector<Call> arc_calls() {
    std::vector<Call> calls;
    const uint16_t radii[] = {0, 1, 32767, LARGEST};
    const int16_t centres[] = {LOW, 0, 320, HIGH};
    for (uint16_t r : radii) {
        for (int16_t c : centres) {
            calls.push_back({"circle r " + std::to_string(r) + " at " + std::to_string(c),
                             [r, c] { gr_circle(c, c, r); }});
        }
        calls.push_back({"ellipse r " + std::to_string(r), [r] { gr_arc(320, 240, 0, 0, r, 1); }});
    }
    const uint16_t angles[] = {0, 90, 359, 360, 32767, 65446, LARGEST};
    for (uint16_t start : angles) {
        for (uint16_t end : angles) {
            calls.push_back({"arc " + std::to_string(start) + "-" + std::to_string(end),
                             [start, end] { gr_arc(320, 240, start, end, LARGEST, 300); }});
        }
    }
    return calls;
}

std::vector<Call> filled_figure_calls() {
    std::vector<Call> calls;
    const uint16_t radii[] = {0, 1, 32767, LARGEST};
    const int16_t centres[] = {LOW, 0, 320, HIGH};
    for (uint16_t r : radii) {
        for (int16_t c : centres) {
            calls.push_back({"filled ellipse r " + std::to_string(r) + " at " + std::to_string(c),
                             [r, c] { gr_fill_ellipse(c, c, r, LARGEST - r); }});
            calls.push_back({"pie r " + std::to_string(r) + " at " + std::to_string(c),
                             [r, c] { gr_pie(c, c, 30, 300, r, r); }});
        }
    }
    const uint16_t angles[] = {0, 90, 359, LARGEST};
    for (uint16_t start : angles) {
        for (uint16_t end : angles) {
            calls.push_back({"pie " + std::to_string(start) + "-" + std::to_string(end),
                             [start, end] { gr_pie(320, 240, start, end, LARGEST, LARGEST); }});
        }
    }
    calls.push_back({"flood fill", [] { gr_flood_fill(5, 5, 15); }});
    calls.push_back({"flood fill far", [] { gr_flood_fill(LOW, HIGH, 15); }});
    return calls;
}

// 65535 points round a centre, alternately at an even and an odd radius: a circle when
// the two are equal, a star otherwise.
std::vector<Point> points_round(Point centre, double even_radius, double odd_radius) {
    std::vector<Point> points;
    for (int i = 0; i < LARGEST; ++i) {
        double angle = 6.283185307179586 * i / LARGEST;
        double radius = i % 2 == 0 ? even_radius : odd_radius;
        points.push_back(Point{static_cast<int16_t>(centre.x + radius * std::cos(angle)),
                               static_cast<int16_t>(centre.y + radius * std::sin(angle))});
    }
    return points;
}

// A circle over the whole coordinate range, and a zigzag between its ends.
std::vector<Point> circle_of_points() {
    return points_round(Point{0, 0}, 32000, 32000);
}

std::vector<Point> zigzag_of_points() {
    std::vector<Point> points;
    for (int i = 0; i < LARGEST; ++i) {
        points.push_back(
            Point{static_cast<int16_t>(i % 2 == 0 ? LOW : HIGH), static_cast<int16_t>(LOW + i)});
    }
    return points;
}

// A star round the page's centre, its tips alternately near the centre and near the
// edge: every edge crosses the page, 14 million pixels in all.
std::vector<Point> star_of_points() {
    return points_round(Point{320, 240}, 20, 235);
}

std::vector<Call> image_calls() {
    std::vector<Call> calls;
    calls.push_back({"image size of the whole range", [] {
                         EXPECT_EQ(gr_image_size(LOW, LOW, HIGH, HIGH), 0u);
                         EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
                     }});
    calls.push_back({"image rows at the ends of the range", [] {
                         for (int16_t y : {LOW, int16_t{0}, HIGH}) {
                             std::vector<uint8_t> row(gr_image_size(LOW, y, HIGH, y));
                             ASSERT_EQ(row.size(), 8u + 65536u);
                             gr_get_image(HIGH, y, LOW, y, row);
                             for (int16_t x : {LOW, int16_t{-1}, int16_t{639}, HIGH}) {
                                 gr_put_image(x, y, row, IMAGE_XOR);
                                 gr_put_image(x, y, row, IMAGE_COPY);
                             }
                         }
                     }});
    calls.push_back({"image column at the ends of the range", [] {
                         std::vector<uint8_t> column(gr_image_size(HIGH, LOW, HIGH, HIGH));
                         gr_get_image(HIGH, LOW, HIGH, HIGH, column);
                         gr_put_image(LOW, LOW, column, IMAGE_NOT);
                         gr_put_image(HIGH, HIGH, column, IMAGE_AND);
                     }});
    return calls;
}

// ---- Pens ------------------------------------------------------------------------

TEST_F(ExtremeTest, LinesRectanglesAndBarsAtTheEndsOfTheRange) {
    const uint16_t thicknesses[] = {1, 3, 1000, LARGEST};
    for (uint16_t thickness : thicknesses) {
        SCOPED_TRACE("thickness " + std::to_string(thickness));
        gr_set_line_style(0, 0, thickness);
        run_table(line_calls());
    }
}

TEST_F(ExtremeTest, StyledAndPatternedLinesAtTheEndsOfTheRange) {
    for (int16_t style : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE("style " + std::to_string(style));
        gr_set_line_style(style, 0xA5A5, 1);
        run_table(line_calls());
    }
}

TEST_F(ExtremeTest, XorLinesOfTheWidestPen) {
    gr_set_write_mode(1);
    gr_set_line_style(0, 0, LARGEST);
    run_table(line_calls());
}

// ---- Arcs --------------------------------------------------------------------------

TEST_F(ExtremeTest, ArcsOfTheLargestRadiiAndAnyAngle) {
    for (uint16_t thickness : {uint16_t{1}, uint16_t{7}, LARGEST}) {
        SCOPED_TRACE("thickness " + std::to_string(thickness));
        gr_set_line_style(0, 0, thickness);
        run_table(arc_calls());
    }
}

TEST_F(ExtremeTest, ArcsUnderDegenerateAspectFactors) {
    const std::pair<uint16_t, uint16_t> aspects[] = {
        {0, 0}, {1, 1}, {0, 10000}, {1, LARGEST}, {LARGEST, 1}};
    for (auto [x, y] : aspects) {
        SCOPED_TRACE("aspect " + std::to_string(x) + ":" + std::to_string(y));
        gr_set_aspect_ratio(x, y);
        gr_set_line_style(1, 0, 1);
        run_table(arc_calls());
    }
}

// ---- Filled figures and image blocks ------------------------------------------------

TEST_F(ExtremeTest, FilledFiguresOfTheLargestRadiiAndAnyAngle) {
    for (uint16_t thickness : {uint16_t{1}, LARGEST}) {
        SCOPED_TRACE("thickness " + std::to_string(thickness));
        gr_set_line_style(LINE_SOLID, 0, thickness);
        gr_set_fill_style(thickness == 1 ? FILL_DIAGONAL_CROSS : FILL_SOLID, 4);
        run_table(filled_figure_calls());
    }
    gr_set_line_style(LINE_DASHED, 0, 1);
    gr_set_aspect_ratio(1, LARGEST);
    run_table(filled_figure_calls());
}

TEST_F(ExtremeTest, PolygonsOf65535Points) {
    const std::vector<Point> circle = circle_of_points();
    const std::vector<Point> zigzag = zigzag_of_points();
    const std::vector<Point> one_place(LARGEST, Point{HIGH, LOW});
    std::vector<Call> calls;
    for (const auto* points : {&circle, &zigzag, &one_place}) {
        calls.push_back({"polygon", [points] { gr_polygon(*points); }});
        calls.push_back({"filled polygon", [points] { gr_fill_polygon(*points); }});
    }
    for (uint16_t thickness : {uint16_t{1}, uint16_t{3}}) {
        SCOPED_TRACE("thickness " + std::to_string(thickness));
        gr_set_line_style(LINE_DOTTED, 0, thickness);
        run_table(calls);
    }
}

// A one-pixel outline whose pixels must each be painted once (XOR, dots) keeps its
// memory to the page, however many pixels its edges cover.
TEST_F(ExtremeTest, XorDottedOutlineOf65535PointsOnThePage) {
    const std::vector<Point> star = star_of_points();
    gr_set_write_mode(WRITE_XOR);
    gr_set_line_style(LINE_DOTTED, 0, 1);
    run_table({{"polygon", [&star] { gr_polygon(star); }}});
}

TEST_F(ExtremeTest, ImageBlocksAtTheEndsOfTheRange) {
    run_table(image_calls());
}

// The flood fill of a surface of 4096x4096 pixels needs a screen that holds it: the
// suite runs this test again on such a screen (pixaro_extreme_test_large_surface).
TEST(ExtremeLargeSurfaceTest, FloodFillOfA4096By4096Surface) {
    gr_set_custom_size(4096, 4096);
    gr_open(DRV_256_COLORS, MODE_CUSTOM, "large");
    if (gr_last_result() == GR_BAD_MODE) GTEST_SKIP() << "the screen is smaller than 4096x4096";
    ASSERT_TRUE(gr_is_open());
    gr_set_color(4);
    gr_circle(2048, 2048, 2000);
    gr_set_fill_style(FILL_SOLID, 2);
    long before = peak_rss_kib();
    gr_flood_fill(2048, 2048, 4);  // the disc
    gr_flood_fill(0, 0, 4);        // around it, to all four edges
    gr_set_fill_style(FILL_SOLID, 9);
    gr_flood_fill(4095, 4095, 4);  // the same region again, now of colour 2
    long growth = peak_rss_kib() - before;
    EXPECT_EQ(gr_get_pixel(2048, 2048), 2u);
    EXPECT_EQ(gr_get_pixel(0, 4095), 9u);
    EXPECT_EQ(gr_get_pixel(48, 2048), 4u) << "the ring";
    // The fills' extra memory follows the surface's height: one bit per pixel alone would
    // be 2 MiB.
    EXPECT_LT(growth, 1024 * SHADOW_FACTOR) << "peak memory grew by " << growth << " KiB";
    gr_close();
}

// ---- Text ---------------------------------------------------------------------------

TEST_F(ExtremeTest, LongestTextAtTheLargestSizeInEveryDirection) {
    std::string text;
    for (int i = 0; i < 255; ++i)
        text += static_cast<char>(i % 2 == 0 ? 'W' : 32 + i % 224);
    const uint16_t directions[] = {0, 45, 90, 180, 270, 359, 3601, LARGEST};
    const uint16_t fonts[] = {0, 0x11, 0x1102, 0xFFF3};  // plain, bold, underlined italic
    std::vector<Call> calls;
    for (int16_t horizontal : {0, 1, 2}) {
        for (int16_t vertical : {0, 1, 2}) {
            calls.push_back(
                {"text justified " + std::to_string(horizontal) + "," + std::to_string(vertical),
                 [&text, horizontal, vertical] {
                     gr_set_text_justify(horizontal, vertical);
                     gr_out_text_xy(320, 240, text);
                 }});
        }
    }
    calls.push_back({"text far away", [&text] { gr_out_text_xy(LOW, HIGH, text); }});
    calls.push_back({"text with the widest spacing", [&text] {
                         gr_set_text_spacing(LARGEST, LARGEST);
                         gr_out_text(text);
                         gr_set_text_spacing(0, 0);
                     }});
    for (uint16_t font : fonts) {
        for (uint16_t direction : directions) {
            SCOPED_TRACE("font " + std::to_string(font) + " direction " +
                         std::to_string(direction));
            gr_set_text_style(font, direction, LARGEST);
            ASSERT_EQ(gr_last_result(), GR_OK);
            gr_set_write_mode(direction % 2 == 0 ? 0 : 16);  // opaque and transparent cells
            run_table(calls);
        }
    }
}

}  // namespace
