// pixaro-bench, snow_scenes: times one scene-2 pass of 2500 flakes on the headless display,
// over the scene-2 picture and with snow piling up as it does while the program runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_programs.h"
#include "pixaro/pixaro.h"
#include "random.h"
#include "snow_scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t BENCH_SEED = 2500;
constexpr int WARMUP_PASSES = 200;  // lets flakes spread over the picture and settle
constexpr int TIMED_PASSES = 400;
constexpr double BUDGET_US = 500.0;

// The time of every timed pass, in microseconds, fastest first.
std::vector<double> sorted_pass_times_us() {
    std::vector<double> times;
    for (int pass = 0; pass < TIMED_PASSES; ++pass) {
        auto start = Clock::now();
        snow_scenes::run_scene_2_pass();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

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
    std::vector<double> times = sorted_pass_times_us();
    double median = times[times.size() / 2];
    std::printf("%-34s %10.1f us  fastest %6.1f us  (budget <= %.0f us) %s\n",
                "snow_scenes scene-2 pass (median)", median, times.front(), BUDGET_US,
                median <= BUDGET_US ? "ok" : "OVER");
    pixaro::gr_close();
}
