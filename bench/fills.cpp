// pixaro-bench, fills: times gr_fill_polygon on 65535 points whose edges all cross many
// rows, and many of them each other, the dotted XOR outline of the star among them, and
// gr_flood_fill of a serpentine on the 640x480 page and of a whole 4096x4096 page, each
// against gr_bar over the same area, and prints the most extra heap memory each call
// held. The 4096x4096 page needs a screen that holds it (PIXARO_SCREEN=4200x4200); without
// one its lines are skipped.
#include "fills.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "heap_peak.h"
#include "pixaro/pixaro.h"
#include "report.h"

using namespace pixaro;

namespace {

constexpr int POINTS = 65535;

// Times one call (best of several runs) against a bar over the area it covers, and
// prints the most extra heap memory the call held at once.
void report_fill(const char* figure, void (*fill)(), int16_t right, int16_t bottom) {
    bench::reset_heap_peak();
    double value = bench::best_ns_per_rep(1, [fill](int) { fill(); });
    std::size_t extra = bench::heap_peak_growth();
    double bar = bench::best_ns_per_rep(1, [right, bottom](int) { gr_bar(0, 0, right, bottom); });
    bench::report_ratio_only(figure, value, bar);
    std::printf("  extra heap memory at most %10zu bytes\n", extra);
}

// A star of 65535 points round the page's centre, its tips alternately near the centre
// and near the edge: every edge crosses about 200 rows.
std::vector<Point> star_points() {
    std::vector<Point> points;
    for (int i = 0; i < POINTS; ++i) {
        double angle = 6.283185307179586 * i / POINTS;
        double radius = i % 2 == 0 ? 20.0 : 235.0;
        points.push_back(Point{static_cast<int16_t>(320 + radius * std::cos(angle)),
                               static_cast<int16_t>(240 + radius * std::sin(angle))});
    }
    return points;
}

// 65535 points going from the top row to the bottom row and back, moving right by a
// hundredth of a pixel each time: every edge crosses every row.
std::vector<Point> comb_points() {
    std::vector<Point> points;
    for (int i = 0; i < POINTS; ++i) {
        points.push_back(
            Point{static_cast<int16_t>(i / 103), static_cast<int16_t>(i % 2 == 0 ? 0 : 479)});
    }
    return points;
}

// 65535 points alternately on the top and the bottom row, each edge going across to the
// opposite side: all of them pass through the middle of the page and exchange places
// there.
std::vector<Point> bundle_points() {
    std::vector<Point> points;
    for (int i = 0; i < POINTS; ++i) {
        auto x = static_cast<int16_t>(i / 103);
        points.push_back(i % 2 == 0 ? Point{x, 0} : Point{static_cast<int16_t>(639 - x), 479});
    }
    return points;
}

// Walls of colour 15 across the page, every fourth row, with a gap at alternate ends:
// one path that turns 120 times.
void draw_serpentine() {
    gr_clear_device();
    gr_set_color(15);
    for (int16_t y = 3; y < 480; y += 4) {
        bool gap_left = (y / 4) % 2 == 0;
        gr_line(gap_left ? 2 : 0, y, gap_left ? 639 : 637, y);
    }
}

void bench_polygons() {
    static const std::vector<Point> star = star_points();
    static const std::vector<Point> comb = comb_points();
    static const std::vector<Point> bundle = bundle_points();
    gr_set_line_style(LINE_NONE, 0, 1);
    gr_set_fill_style(FILL_SOLID, 2);
    report_fill(
        "gr_fill_polygon 65535-point star", [] { gr_fill_polygon(star); }, 639, 479);
    report_fill(
        "gr_fill_polygon 65535-point comb", [] { gr_fill_polygon(comb); }, 639, 479);
    report_fill(
        "gr_fill_polygon 65535-point bundle", [] { gr_fill_polygon(bundle); }, 639, 479);
    // An outline that must paint each of its 14 million pixels once.
    gr_set_line_style(LINE_DOTTED, 0, 1);
    gr_set_write_mode(WRITE_XOR);
    report_fill(
        "gr_polygon 65535-point star, XOR dots", [] { gr_polygon(star); }, 639, 479);
    gr_set_write_mode(WRITE_COPY);
    gr_set_line_style(LINE_SOLID, 0, 1);
}

// Fills from the top left corner up to colour 15, in a colour of its own each time.
void flood_from_corner() {
    static uint32_t colour = 1;
    colour = colour % 14 + 1;
    gr_set_fill_style(FILL_SOLID, colour);
    gr_flood_fill(0, 0, 15);
}

void bench_serpentine_fill() {
    draw_serpentine();
    report_fill("gr_flood_fill 640x480 serpentine", flood_from_corner, 639, 479);
}

void bench_large_fill() {
    gr_set_custom_size(4096, 4096);
    int16_t driver = DRV_256_COLORS, mode = MODE_CUSTOM;
    gr_open(driver, mode, "pixaro-bench large");
    if (!gr_is_open()) {
        std::printf("%-34s skipped: the screen is smaller than 4096x4096\n",
                    "gr_flood_fill 4096x4096");
        return;
    }
    report_fill("gr_flood_fill 4096x4096", flood_from_corner, 4095, 4095);
    gr_close();
}

}  // namespace

void bench_fills() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro-bench fills");
    if (gr_is_open()) {
        bench_polygons();
        bench_serpentine_fill();
        gr_close();
    }
    bench_large_fill();
}
