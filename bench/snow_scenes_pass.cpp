// pixaro-bench, snow_scenes: times one scene-2 pass of 2500 flakes on the headless display,
// over the scene-2 picture and with snow piling up as it does while the program runs.
#include <array>
#include <vector>

#include "bench_programs.h"
#include "pixaro/pixaro.h"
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

// Scene 2's picture and flakes in plain memory, stepped by the program's rules with
// direct loads and stores: no lock, no library.
struct PlainScene {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    std::array<snow_scenes::Flake, snow_scenes::FLAKE_COUNT> flakes{};

    // Takes the open graph's picture and the program's flakes.
    void copy_from_graph() {
        width = snow_scenes::max_x + 1;
        height = snow_scenes::max_y + 1;
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                pixels[at(x, y)] = static_cast<uint8_t>(
                    pixaro::gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)));
            }
        }
        flakes = snow_scenes::flakes;
    }

    std::size_t at(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
    bool occupied(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return true;
        return pixels[at(x, y)] != snow_scenes::FREE_COLOUR;
    }
    void put(const snow_scenes::Flake& flake, uint32_t colour) {
        pixels[at(flake.x, flake.y)] = static_cast<uint8_t>(colour);
    }

    void step(snow_scenes::Flake& flake) {
        for (int32_t column_step : {0, +1, -1}) {
            if (!occupied(flake.x + column_step, flake.y + 1)) {
                put(flake, snow_scenes::FREE_COLOUR);
                flake = {flake.x + column_step, flake.y + 1};
                put(flake, snow_scenes::FLAKE_COLOUR);
                return;
            }
        }
        flake = {snow::random_below(snow_scenes::max_x), 0};
        put(flake, snow_scenes::FLAKE_COLOUR);
    }

    void pass() {
        for (snow_scenes::Flake& flake : flakes)
            step(flake);
    }
};

PlainScene plain_scene;

}  // namespace

void bench_snow_scenes_pass() {
    const bench::HandWrittenPass hand_written{.copy_scene = [] { plain_scene.copy_from_graph(); },
                                              .pass = [] { plain_scene.pass(); },
                                              .budget_ratio = 8.0};
    bench::report_program_pass(
        {.figure = "snow_scenes scene-2 pass (median)",
         .driver = snow_scenes::GRAPH_DRIVER,
         .mode = snow_scenes::GRAPH_MODE,
         .title = snow_scenes::TITLE,
         .warmup_passes = 200,  // lets flakes spread over the picture and settle
         .timed_passes = 400,
         .budget_us = 500.0},
        set_up_scene_2, snow_scenes::run_scene_2_pass, &hand_written);
}
