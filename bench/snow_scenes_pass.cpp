// pixaro-bench, snow_scenes: times one scene-2 pass of 2500 flakes on the headless display,
// over the scene-2 picture and with snow piling up as it does while the program runs.
#include "bench_programs.h"
#include "random.h"
#include "report.h"
#include "snow_scenes.h"

namespace {

constexpr uint32_t BENCH_SEED = 2500;

// Scene 2 as the program sets it up, from a fixed seed so that runs compare.
void set_up_scene_2() {
    snow_scenes::read_surface_extent();
    snow::seed_random_with(BENCH_SEED);
    snow_scenes::set_up_scene_2();
}

}  // namespace

void bench_snow_scenes_pass() {
    bench::report_program_pass(
        {.figure = "snow_scenes scene-2 pass (median)",
         .driver = snow_scenes::GRAPH_DRIVER,
         .mode = snow_scenes::GRAPH_MODE,
         .title = snow_scenes::TITLE,
         .warmup_passes = 200,  // lets flakes spread over the picture and settle
         .timed_passes = 400,
         .budget_us = 500.0},
        set_up_scene_2, snow_scenes::run_scene_2_pass);
}
