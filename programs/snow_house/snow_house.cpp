// snow_house scene: the grey ramp, the house and the fir tree, and the flake step that
// lets flakes fall, slide off obstacles and settle as snow.
#include "snow_house.h"

#include "pixaro/pixaro.h"
#include "random.h"

namespace snow_house {

namespace {

constexpr int32_t HUNDREDTHS_PER_ROW = 100;
constexpr int32_t FIRST_COLUMNS = 320;  // the first flakes may start in any column
constexpr int32_t SLOWEST_SPEED = 50;
constexpr int32_t SPEED_RANGE = 50;   // speeds 50 to 99
constexpr int32_t NEW_FLAKE_Y = 100;  // a replacing flake starts on row 1
constexpr int32_t TRUNK_LEFT = 200;
constexpr int32_t TRUNK_RIGHT = 210;
constexpr int32_t TRUNK_TOP = 108;
constexpr int32_t TRUNK_BOTTOM = 200;  // one row below the surface: drawn, and clipped
constexpr int32_t CROWN_TIERS = 5;

struct Segment {
    int16_t x1, y1, x2, y2;
};

// The house outline in drawing order. Each wall starts one row below the point where
// its roof slope crosses its column; the chimney stands on the right slope.
constexpr std::array<Segment, 7> HOUSE_LINES{{
    {50, 100, 100, 150},  // right roof slope
    {50, 100, 0, 150},    // left roof slope
    {10, 141, 10, 199},   // left wall
    {90, 141, 90, 199},   // right wall
    {60, 90, 60, 110},    // chimney, left side
    {75, 90, 75, 125},    // chimney, right side
    {60, 90, 75, 90},     // chimney top
}};

// The flake as it was when its step began (before) or as the step changes it (after).
// The speed is a byte while a flake is stepped; every speed fits.
struct FlakeStep {
    int32_t x;
    int32_t y;
    uint8_t speed;
};

enum class Outcome { falls, slides, settles };

// Positions go to the library as their low 16 bits; every position here fits.
int16_t coordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

int32_t row_of(int32_t y) {
    return y / HUNDREDTHS_PER_ROW;
}

int32_t random_speed() {
    return snow::random_below(SPEED_RANGE) + SLOWEST_SPEED;
}

// Anything but colour 0 is an obstacle, and so is every point outside the surface.
bool occupied(int32_t x, int32_t y) {
    return pixaro::gr_get_pixel(coordinate(x), coordinate(y)) != FREE_COLOUR;
}

// A flake on row may move to column x when the pixel below that column is free and then
// the pixel beside the flake is too.
bool can_slide_to(int32_t x, int32_t row) {
    return !occupied(x, row + 1) && !occupied(x, row);
}

// The landing test: a flake blocked below slides left if it can, else right, else it
// settles. A flake free below falls straight on, and no side is looked at.
Outcome land(FlakeStep& after, int32_t row) {
    if (!occupied(after.x, row + 1)) return Outcome::falls;
    if (can_slide_to(after.x - 1, row)) {
        after.x -= 1;
        return Outcome::slides;
    }
    if (can_slide_to(after.x + 1, row)) {
        after.x += 1;
        return Outcome::slides;
    }
    return Outcome::settles;
}

// The settled flake's pixel stays as snow; the slot becomes a new flake on row 1 that
// is first drawn in the next pass. Columns 0 to max_x - 1.
void replace_flake(Flake& flake) {
    flake.x = snow::random_below(pixaro::gr_max_x());
    flake.y = NEW_FLAKE_Y;
    flake.speed = random_speed();
}

// Erases the flake's pixel and draws it where it has moved to, in its speed's grey.
void move_flake(Flake& flake, const FlakeStep& before, FlakeStep after, int32_t row) {
    after.y += after.speed;
    pixaro::gr_put_pixel(coordinate(before.x), coordinate(row), FREE_COLOUR);
    pixaro::gr_put_pixel(coordinate(after.x), coordinate(row_of(after.y)),
                         static_cast<uint32_t>(after.speed - SPEED_TO_COLOUR));
    flake = {after.x, after.y, after.speed};
}

void draw_segment(const Segment& segment) {
    pixaro::gr_line(segment.x1, segment.y1, segment.x2, segment.y2);
}

void draw_trunk() {
    for (int32_t k = TRUNK_TOP; k <= TRUNK_BOTTOM; ++k) {
        draw_segment({TRUNK_LEFT, coordinate(k), TRUNK_RIGHT, coordinate(k)});
    }
}

// Tier t runs from its apex at (205, 80 + 20t) down to row 100 + 20t, widening by 5
// columns on each side per tier; the apex lies where the tier above ends.
void draw_crown() {
    for (int32_t t = 1; t <= CROWN_TIERS; ++t) {
        const auto apex_y = coordinate(80 + 20 * t);
        const auto base_y = coordinate(100 + 20 * t);
        const auto left_x = coordinate(170 + 5 * (CROWN_TIERS - t));
        const auto right_x = coordinate(240 - 5 * (CROWN_TIERS - t));
        draw_segment({left_x, base_y, 205, apex_y});
        draw_segment({right_x, base_y, 205, apex_y});
    }
}

}  // namespace

std::array<Flake, FLAKE_COUNT> flakes{};

Flake& flake_at(int32_t flake_index) {
    return flakes.at(static_cast<size_t>(flake_index - 1));
}

uint16_t grey_level(uint16_t index) {
    return static_cast<uint16_t>((index / 2 + 33) * 4);
}

void load_grey_ramp() {
    for (uint16_t i = FIRST_GREY; i <= LAST_GREY; ++i) {
        pixaro::gr_set_rgb_palette(i, grey_level(i), grey_level(i), grey_level(i));
    }
}

void create_flakes() {
    for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
        Flake& flake = flake_at(flake_index);
        flake.x = snow::random_below(FIRST_COLUMNS);
        flake.y = 0;
        flake.speed = random_speed();
    }
}

void warm_up_flakes() {
    for (int32_t warmup_step = 1; warmup_step <= WARMUP_STEPS; ++warmup_step) {
        for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
            Flake& flake = flake_at(flake_index);
            flake.y += flake.speed;
        }
    }
}

void draw_house() {
    pixaro::gr_set_color(HOUSE_COLOUR);
    for (const Segment& line : HOUSE_LINES)
        draw_segment(line);
}

void draw_tree() {
    pixaro::gr_set_color(TREE_COLOUR);
    draw_trunk();
    draw_crown();
}

void step_flake(int32_t flake_index) {
    Flake& flake = flake_at(flake_index);
    const FlakeStep before{flake.x, flake.y, static_cast<uint8_t>(flake.speed)};
    FlakeStep after = before;
    const int32_t row = row_of(after.y);
    Outcome outcome = land(after, row);
    if (row >= pixaro::gr_max_y()) outcome = Outcome::settles;
    if (outcome == Outcome::settles) {
        replace_flake(flake);
    } else {
        move_flake(flake, before, after, row);
    }
}

void run_pass() {
    for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
        step_flake(flake_index);
    }
}

}  // namespace snow_house
