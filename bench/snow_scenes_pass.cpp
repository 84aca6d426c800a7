// pixaro-bench, snow_scenes: times one scene-2 pass of 2500 flakes on the headless display,
// over the scene-2 picture and with snow piling up as it does while the program runs.
#include <cstdio>

#include "bench_programs.h"
#include "pixaro/pixaro.h"
#include "random.h"
#include "report.h"
#include "snow_scenes.h"

namespace {

constexpr uint32_t BENCH_SEED = 2500;
constexpr int WARMUP_PASSES = 200;  // lets flakes spread over the picture and settle
constexpr int TIMED_PASSES = 400;
constexpr double BUDGET_US = 500.0;

}  // namespace

void bench_snow_scenes_pass() {
    int16_t driver = snow_scenes::GRAPH_DRIVER, mode = snow_scenes::GRAPH_MODE;
    pixaro::gr_open(driver, mode, snow_scenes::TITLE);
    if (!pixaro::gr_is_open()) {
        std::printf("%-34s cannot open the graph (result %d)\n", "snow_scenes scene-2 pass",
                    pixaro::gr_last_result());
        return;
    }
    snow_scenes::read_surface_extent();
    snow::seed_random_with(BENCH_SEED);
    snow_scenes::set_up_scene_2();
    for (int pass = 0; pass < WARMUP_PASSES; ++pass) {
        snow_scenes::run_scene_2_pass();
    }
    bench::report_pass("snow_scenes scene-2 pass (median)", TIMED_PASSES, BUDGET_US,
                       snow_scenes::run_scene_2_pass);
    pixaro::gr_close();
}
