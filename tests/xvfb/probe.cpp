// Real-window probe for the Xvfb tests: opens a graph with the driver, mode and title
// given on the command line, draws a known picture on page 0, then reports every byte
// read_key returns until the stop byte arrives as a character of its own, and closes.
//
//     pixaro_probe DRIVER MODE TITLE STOP_BYTE
//
// Standard output, one line each, flushed at once: "ready WIDTHxHEIGHT" once the picture
// is drawn, then each key byte in decimal (the stop byte too), then "closed". The code
// byte after a zero never stops the probe, so an extended key whose code equals the stop
// byte is reported like any other. A failed open prints "open failed CODE" on standard
// error and exits 1; bad arguments exit 2.
//
// The picture (palette indices 1 to 3 are set to the colours named here):
//   - one pixel at each corner of the surface in green (0, 255, 0);
//   - a solid red (255, 0, 0) bar over columns 20 to 119 and rows 30 to 89, inclusive;
//   - a blue (48, 96, 240) rectangle outline with corners (200, 100) and (299, 179).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "pixaro/pixaro.h"
#include "probe_output.h"

namespace {

constexpr uint32_t RED = 1;
constexpr uint32_t GREEN = 2;
constexpr uint32_t BLUE = 3;
constexpr int16_t SOLID_FILL = 1;

struct Arguments {
    int16_t driver;
    int16_t mode;
    std::string_view title;
    uint8_t stop_byte;
};

template <typename Number>
std::optional<Number> number_from(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Arguments> parse_arguments(int argc, char** argv) {
    if (argc != 5) return std::nullopt;
    auto driver = number_from<int16_t>(argv[1]);
    auto mode = number_from<int16_t>(argv[2]);
    auto stop_byte = number_from<uint8_t>(argv[4]);
    if (!driver || !mode || !stop_byte) return std::nullopt;
    return Arguments{*driver, *mode, argv[3], *stop_byte};
}

void load_probe_colours() {
    pixaro::gr_set_rgb_palette(RED, 255, 0, 0);
    pixaro::gr_set_rgb_palette(GREEN, 0, 255, 0);
    pixaro::gr_set_rgb_palette(BLUE, 48, 96, 240);
}

void draw_picture() {
    int16_t right = pixaro::gr_max_x();
    int16_t bottom = pixaro::gr_max_y();
    for (auto [x, y] :
         {std::pair<int16_t, int16_t>{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
        pixaro::gr_put_pixel(x, y, GREEN);
    pixaro::gr_set_fill_style(SOLID_FILL, RED);
    pixaro::gr_bar(20, 30, 119, 89);
    pixaro::gr_set_color(BLUE);
    pixaro::gr_rectangle(200, 100, 299, 179);
}

// Echoes key bytes until stop_byte arrives as a character (not as an extended code).
void echo_key_bytes(uint8_t stop_byte) {
    bool code_next = false;
    while (true) {
        uint8_t byte = pixaro::read_key();
        say("%u\n", static_cast<unsigned>(byte));
        if (!code_next && byte == stop_byte) return;
        code_next = !code_next && byte == 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Arguments> arguments = parse_arguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: %s DRIVER MODE TITLE STOP_BYTE\n", argv[0]);
        return 2;
    }
    pixaro::gr_open(arguments->driver, arguments->mode, arguments->title);
    if (!pixaro::gr_is_open()) {
        std::fprintf(stderr, "open failed %d\n", pixaro::gr_last_result());
        return 1;
    }
    load_probe_colours();
    draw_picture();
    say("ready %dx%d\n", pixaro::gr_max_x() + 1, pixaro::gr_max_y() + 1);
    echo_key_bytes(arguments->stop_byte);
    pixaro::gr_close();
    say("closed\n");
    return 0;
}
