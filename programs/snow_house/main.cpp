// snow_house: a house and a fir tree under falling snow, in a 320x200 window, until a
// key is pressed or the window is closed.
#include "pixaro/pixaro.h"
#include "random.h"
#include "snow_house.h"
#include "startup.h"

int main() {
    using namespace snow_house;
    if (!snow::open_graph(GRAPH_DRIVER, GRAPH_MODE, TITLE)) return 1;
    load_grey_ramp();
    snow::seed_random();
    create_flakes();
    warm_up_flakes();
    draw_house();
    draw_tree();
    do {
        run_pass();
        pixaro::delay_ms(PASS_DELAY_MS);
    } while (!pixaro::key_pressed());
    pixaro::gr_close();
    return 0;
}
