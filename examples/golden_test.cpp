// golden_test: a golden-image test of a user's drawing code, run on the headless display
// (no X server needed) through pixaro/testing.h. It draws a badge in a 64x48 window and
// compares every pixel the window shows with a stored picture (a binary PPM file).
//
//     golden_test GOLDEN.ppm            exits 0 when the window matches the picture
//     golden_test GOLDEN.ppm --update   stores what the window shows as the picture
#include <pixaro/pixaro.h>
#include <pixaro/testing.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace pixaro;

namespace {

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

// The code under test: what the user's program draws.
void draw_badge() {
    gr_set_fill_style(FILL_SOLID, 1);  // blue
    gr_bar(0, 0, WIDTH - 1, HEIGHT - 1);
    gr_set_color(14);  // yellow
    gr_circle(WIDTH / 2, HEIGHT / 2, 18);
    gr_set_color(15);
    gr_line(8, HEIGHT - 8, WIDTH - 8, 8);
}

// The window's pixels as a binary PPM: "P6", the size, 255, then red, green, blue bytes.
std::string window_as_ppm() {
    testing::wait_idle();
    std::string ppm = "P6\n" + std::to_string(WIDTH) + " " + std::to_string(HEIGHT) + "\n255\n";
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            uint32_t rgb = testing::window_pixel(x, y);  // red in the low byte
            for (int shift : {0, 8, 16})
                ppm.push_back(static_cast<char>((rgb >> shift) & 0xFF));
        }
    }
    return ppm;
}

std::string read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: golden_test GOLDEN.ppm [--update]\n");
        return 2;
    }
    testing::use_headless_display();
    gr_set_custom_size(WIDTH, HEIGHT);
    int16_t driver = DRV_256_COLORS, mode = MODE_CUSTOM;
    gr_open(driver, mode, "golden");
    if (!gr_is_open()) {
        std::fprintf(stderr, "golden_test: cannot open the graph (result %d)\n", gr_last_result());
        return 1;
    }
    draw_badge();
    std::string shown = window_as_ppm();
    gr_close();
    if (argc > 2 && std::string_view(argv[2]) == "--update") {
        std::ofstream(argv[1], std::ios::binary) << shown;
        return 0;
    }
    std::string golden = read_file(argv[1]);
    if (golden == shown) return 0;
    std::fprintf(stderr, "golden_test: the window differs from %s (%zu bytes against %zu)\n",
                 argv[1], shown.size(), golden.size());
    return 1;
}
