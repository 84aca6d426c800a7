// snow_scenes: two snowfall scenes in a 640x480 window, driven by four key presses: start
// scene 1, end it, start scene 2, end the program.
#include "pixaro/pixaro.h"
#include "snow_scenes.h"
#include "startup.h"

int main() {
    using namespace snow_scenes;
    if (!snow::open_graph(GRAPH_DRIVER, GRAPH_MODE, TITLE)) return 1;
    run_scenes();
    pixaro::gr_close();
    return 0;
}
