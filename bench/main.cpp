// pixaro-bench: the performance budget, measured on the headless display. Each library
// figure is printed beside a baseline measured in the same run (the same memory work done
// directly), with the ratio and the budget; program passes are printed against theirs.
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench_programs.h"
#include "fills.h"
#include "pixaro/pixaro.h"
#include "platform/threads.h"
#include "report.h"

using namespace pixaro;
namespace threads = platform::threads;

namespace {

// The memory a visible 8-bit page and its window framebuffer occupy.
struct DirectSurfaces {
    std::vector<uint8_t> page = std::vector<uint8_t>(640 * 480);
    std::vector<uint32_t> window = std::vector<uint32_t>(640 * 480);
    threads::CRITICAL_SECTION lock;
    // Favoured by the bench's thread, as draw_lock is by the drawing thread.
    DirectSurfaces() {
        threads::initialize_critical_section(lock);
        threads::favour_calling_thread(lock);
    }
    ~DirectSurfaces() { threads::delete_critical_section(lock); }
    void store(int at, uint8_t value) {
        page[static_cast<std::size_t>(at)] = value;
        window[static_cast<std::size_t>(at)] = 0x00FCFCFCu + value;
    }
};

void bench_pixels(DirectSurfaces& direct) {
    constexpr int reps = 200000;
    auto put = [](int i) {
        gr_put_pixel(static_cast<int16_t>(i % 640), static_cast<int16_t>((i / 640) % 480),
                     static_cast<uint32_t>(i & 15));
    };
    bench::BestTimes locked = bench::best_ns_per_rep_by_turns(reps, put, [&](int i) {
        threads::SectionGuard guard(direct.lock);
        direct.store(i % (640 * 480), static_cast<uint8_t>(i & 15));
    });
    bench::report_ratio_only("gr_put_pixel vs the stores locked", locked.value_ns,
                             locked.baseline_ns);
    bench::BestTimes bare = bench::best_ns_per_rep_by_turns(
        reps, put, [&](int i) { direct.store(i % (640 * 480), static_cast<uint8_t>(i & 15)); });
    bench::report_ratio("gr_put_pixel vs two bare stores", bare.value_ns, bare.baseline_ns, 8.0);

    volatile uint32_t sink = 0;
    auto get = [&](int i) {
        sink = sink +
               gr_get_pixel(static_cast<int16_t>(i % 640), static_cast<int16_t>((i / 640) % 480));
    };
    locked = bench::best_ns_per_rep_by_turns(reps, get, [&](int i) {
        threads::SectionGuard guard(direct.lock);
        sink = sink + direct.page[static_cast<std::size_t>(i % (640 * 480))];
    });
    bench::report_ratio_only("gr_get_pixel vs the load locked", locked.value_ns,
                             locked.baseline_ns);
    bare = bench::best_ns_per_rep_by_turns(reps, get, [&](int i) {
        sink = sink + direct.page[static_cast<std::size_t>(i % (640 * 480))];
    });
    bench::report_ratio("gr_get_pixel vs one bare load", bare.value_ns, bare.baseline_ns, 8.0);
}

void bench_bar(DirectSurfaces& direct) {
    constexpr int reps = 200;
    gr_set_fill_style(1, 2);
    bench::BestTimes bar = bench::best_ns_per_rep_by_turns(
        reps, [](int) { gr_bar(0, 0, 639, 479); },
        [&](int i) {
            std::memset(direct.page.data(), i & 15, direct.page.size());
            std::fill(direct.window.begin(), direct.window.end(),
                      0x00A800u + static_cast<uint32_t>(i));
        });
    bench::report_ratio("gr_bar over 640x480", bar.value_ns, bar.baseline_ns, 3.0);
}

// A 100x100 block put on the visible page, against copying its rows into the page and
// the window's framebuffer.
void bench_image(DirectSurfaces& direct) {
    constexpr int reps = 2000;
    constexpr int side = 100;
    std::vector<uint8_t> block(gr_image_size(0, 0, side - 1, side - 1));
    gr_get_image(0, 0, side - 1, side - 1, block);
    std::vector<uint8_t> page_rows(side * side, 3);
    std::vector<uint32_t> window_rows(side * side, 0x00A800u);
    auto put = [&](int i) {
        gr_put_image(static_cast<int16_t>(i % 500), static_cast<int16_t>(i % 300), block,
                     IMAGE_COPY);
    };
    bench::BestTimes image = bench::best_ns_per_rep_by_turns(reps, put, [&](int i) {
        std::size_t corner = static_cast<std::size_t>((i % 300) * 640 + i % 500);
        for (std::size_t row = 0; row < side; ++row) {
            std::memcpy(direct.page.data() + corner + row * 640, page_rows.data() + row * side,
                        side);
            std::memcpy(direct.window.data() + corner + row * 640, window_rows.data() + row * side,
                        side * sizeof(uint32_t));
        }
    });
    bench::report_ratio("gr_put_image 100x100", image.value_ns, image.baseline_ns, 3.0);
}

// Times a figure by turns with setting its n pixels directly, its baseline.
bench::BestTimes figure_against_pixels(DirectSurfaces& direct, int n,
                                       const std::function<void(int)>& figure) {
    return bench::best_ns_per_rep_by_turns(200, figure, [&direct, n](int i) {
        threads::SectionGuard guard(direct.lock);
        for (int k = 0; k < n; ++k)
            direct.store((k * 641 + i) % (640 * 480), 2);
    });
}

void bench_figures(DirectSurfaces& direct) {
    gr_set_color(2);
    auto line_along_a_row = [](int i) {
        int16_t y = static_cast<int16_t>(i % 480);
        gr_line(0, y, 639, y);
    };
    bench::BestTimes line = figure_against_pixels(direct, 640, line_along_a_row);
    bench::report_ratio("gr_line, 640 pixels", line.value_ns, line.baseline_ns, 1.5);
    bench::BestTimes circle =
        figure_against_pixels(direct, 1132, [](int) { gr_circle(320, 240, 200); });
    bench::report_ratio("gr_circle, radius 200", circle.value_ns, circle.baseline_ns, 2.0);
    // In XOR the page is drawn and the line's bounding box then copied to the window: a
    // diagonal line's box is the whole page.
    gr_set_write_mode(WRITE_XOR);
    bench::BestTimes xor_line = figure_against_pixels(direct, 640, line_along_a_row);
    bench::report_ratio_only("gr_line XOR, 640 pixels", xor_line.value_ns, xor_line.baseline_ns);
    bench::BestTimes xor_diagonal =
        figure_against_pixels(direct, 640, [](int) { gr_line(0, 0, 639, 479); });
    bench::report_ratio_only("gr_line XOR, corner to corner", xor_diagonal.value_ns,
                             xor_diagonal.baseline_ns);
    gr_set_write_mode(WRITE_COPY);
    double text = bench::best_ns_per_rep(200, [](int i) {
        gr_out_text_xy(10, static_cast<int16_t>(i % 400), "twenty characters...");
    });
    std::printf("%-34s %10.1f ns\n", "gr_out_text_xy, 20 characters", text);
}

// A flip converts the whole shown page into the window's framebuffer once; its baseline
// copies the framebuffer's bytes from one plain buffer to another.
void bench_flip(DirectSurfaces& direct) {
    constexpr int reps = 200;
    std::vector<uint32_t> shown(direct.window.size());
    bench::BestTimes flip = bench::best_ns_per_rep_by_turns(
        reps, [](int i) { gr_set_visual_page(static_cast<int16_t>(i & 1)); },
        [&](int i) {
            direct.window[0] = static_cast<uint32_t>(i);
            std::memcpy(shown.data(), direct.window.data(), shown.size() * sizeof(uint32_t));
        });
    gr_set_visual_page(0);
    bench::report_ratio("gr_set_visual_page at 640x480", flip.value_ns, flip.baseline_ns, 2.0);
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro-bench");
    if (!gr_is_open()) {
        std::fprintf(stderr,
                     "pixaro-bench: cannot open the graph (result %d); run it with "
                     "PIXARO_VIDEO=headless\n",
                     gr_last_result());
        return 1;
    }
    {
        DirectSurfaces direct;
        bench_pixels(direct);
        bench_bar(direct);
        bench_figures(direct);
        bench_image(direct);
        bench_flip(direct);
    }
    gr_close();
    bench_snow_house_pass();
    bench_snow_scenes_pass();
    bench_fills();
    return bench::figures_over_budget() == 0 ? 0 : 2;
}
