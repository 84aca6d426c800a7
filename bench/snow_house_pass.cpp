// pixaro-bench, snow_house: times one pass of 1000 flakes, without the program's 25 ms
// sleep, on the headless display, over the house and tree with snow gathering as it does
// while the program runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_programs.h"
#include "pixaro/pixaro.h"
#include "random.h"
#include "snow_house.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t BENCH_SEED = 1000;
constexpr int WARMUP_PASSES = 300;  // lets the first flakes reach the ground and settle
constexpr int TIMED_PASSES = 400;
constexpr double BUDGET_US = 200.0;

// The time of every timed pass, in microseconds, fastest first.
std::vector<double> sorted_pass_times_us() {
    std::vector<double> times;
    for (int pass = 0; pass < TIMED_PASSES; ++pass) {
        auto start = Clock::now();
        snow_house::run_pass();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The program's steps before its frame loop, from a fixed seed so that runs compare.
void set_up_scene() {
    snow_house::load_grey_ramp();
    snow::seed_random_with(BENCH_SEED);
    snow_house::create_flakes();
    snow_house::warm_up_flakes();
    snow_house::draw_house();
    snow_house::draw_tree();
}

}  // namespace

void bench_snow_house_pass() {
    int16_t driver = snow_house::GRAPH_DRIVER, mode = snow_house::GRAPH_MODE;
    pixaro::gr_open(driver, mode, snow_house::TITLE);
    if (!pixaro::gr_is_open()) {
        std::printf("%-34s cannot open the graph (result %d)\n", "snow_house pass",
                    pixaro::gr_last_result());
        return;
    }
    set_up_scene();
    for (int pass = 0; pass < WARMUP_PASSES; ++pass)
        snow_house::run_pass();
    std::vector<double> times = sorted_pass_times_us();
    double median = times[times.size() / 2];
    std::printf("%-34s %10.1f us  fastest %6.1f us  (budget <= %.0f us) %s\n",
                "snow_house pass, 1000 (median)", median, times.front(), BUDGET_US,
                median <= BUDGET_US ? "ok" : "OVER");
    pixaro::gr_close();
}
