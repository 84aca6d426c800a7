// Tests of extreme arguments: the widest pens, the largest radii, coordinates at both
// ends of the 16-bit range under any viewport origin, the longest text at the largest
// size in every direction, any angle and the degenerate aspect factors. Every call must
// end promptly (ctest's timeout catches one that does not) and use memory in proportion
// to the surface, not to the figure; afterwards the graph still draws and reads.
#include <sys/resource.h>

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
