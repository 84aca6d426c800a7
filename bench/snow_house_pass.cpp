// pixaro-bench, snow_house: times one pass of 1000 flakes, without the program's 25 ms
// sleep, on the headless display, over the house and tree with snow gathering as it does
// while the program runs.
#include <cstdio>

#include "bench_programs.h"
#include "pixaro/pixaro.h"
#include "random.h"
#include "report.h"
#include "snow_house.h"

namespace {

constexpr uint32_t BENCH_SEED = 1000;
constexpr int WARMUP_PASSES = 300;  // lets the first flakes reach the ground and settle
constexpr int TIMED_PASSES = 400;
constexpr double BUDGET_US = 200.0;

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
    bench::report_pass("snow_house pass, 1000 (median)", TIMED_PASSES, BUDGET_US,
                       snow_house::run_pass);
    pixaro::gr_close();
}
