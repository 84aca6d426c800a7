// snow_scenes: two snowfall scenes in a 640x480 window, driven by four key presses: start
// scene 1, end it, start scene 2, end the program. `--passes-per-second N` caps the pass
// rate, so the snow falls at a pace a person can watch, and reports the rates reached.
#include <cstdio>

#include "pass_rate.h"
#include "pixaro/pixaro.h"
#include "snow_scenes.h"
#include "startup.h"

namespace {

constexpr int USAGE_STATUS = 2;

}  // namespace

int main(int argc, char** argv) {
    using namespace snow_scenes;
    std::optional<snow::PassRateSetting> pass_rate =
        snow::pass_rate_from_command_line(argc, argv, "snow_scenes");
    if (!pass_rate) return USAGE_STATUS;
    if (!snow::open_graph(GRAPH_DRIVER, GRAPH_MODE, TITLE)) return 1;
    const ScenesRun run = run_scenes(*pass_rate);
    pixaro::gr_close();
    if (pass_rate->passes_per_second != 0) {
        std::printf(
            "snow_scenes: scene 1: %d passes at %.1f per second; scene 2: %d passes at "
            "%.1f per second\n",
            run.scene_1_passes, run.scene_1_rate, run.scene_2_passes, run.scene_2_rate);
    }
    return 0;
}
