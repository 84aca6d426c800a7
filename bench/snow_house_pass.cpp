// pixaro-bench, snow_house: times one pass of 1000 flakes, without the program's 25 ms
// sleep, on the headless display, over the house and tree with snow gathering as it does
// while the program runs.
#include "bench_programs.h"
#include "random.h"
#include "report.h"
#include "snow_house.h"

namespace {

constexpr uint32_t BENCH_SEED = 1000;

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
    bench::report_program_pass(
        {.figure = "snow_house pass, 1000 (median)",
         .driver = snow_house::GRAPH_DRIVER,
         .mode = snow_house::GRAPH_MODE,
         .title = snow_house::TITLE,
         .warmup_passes = 300,  // lets the first flakes reach the ground and settle
         .timed_passes = 400,
         .budget_us = 200.0},
        set_up_scene, snow_house::run_pass);
}
