// snow_house: a house and a fir tree under falling snow, in a 320x200 window, until a
// key is pressed or the window is closed. `--passes-per-second N` caps the pass rate
// below the one the pause after each pass gives, and reports the rate reached.
#include <cstdio>

#include "pass_rate.h"
#include "pixaro/pixaro.h"
#include "random.h"
#include "snow_house.h"
#include "startup.h"

namespace {

constexpr int USAGE_STATUS = 2;

}  // namespace

int main(int argc, char** argv) {
    using namespace snow_house;
    std::optional<snow::PassRateSetting> pass_rate =
        snow::pass_rate_from_command_line(argc, argv, "snow_house");
    if (!pass_rate) return USAGE_STATUS;
    if (!snow::open_graph(GRAPH_DRIVER, GRAPH_MODE, TITLE)) return 1;
    load_grey_ramp();
    snow::seed_random();
    create_flakes();
    warm_up_flakes();
    draw_house();
    draw_tree();
    snow::PassPacer pacer(*pass_rate, snow::PassPacer::Clock::now());
    do {
        run_pass();
        pixaro::delay_ms(PASS_DELAY_MS);
        pacer.pass_done();
    } while (!pixaro::key_pressed());
    pixaro::gr_close();
    if (pass_rate->passes_per_second != 0) {
        std::printf("snow_house: %lld passes at %.1f per second\n",
                    static_cast<long long>(pacer.passes()),
                    pacer.measured_rate(snow::PassPacer::Clock::now()));
    }
    return 0;
}
