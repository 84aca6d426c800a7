// snow_scenes scene: the two pictures, the flake placement of each scene, the straight fall
// of scene 1 and the three-way fall of scene 2, and the key-driven run through both.
#include "snow_scenes.h"

#include <optional>

#include "pixaro/pixaro.h"
#include "random.h"

namespace snow_scenes {

namespace {

constexpr uint16_t NO_PATTERN = 0;
constexpr int32_t WALL_LEFT = 200;
constexpr int32_t WALL_RIGHT = 400;
constexpr int32_t WALL_HEIGHT = 200;  // the walls' top edge lies this far above max_y
constexpr int32_t LEFT_EAVE = 180;
constexpr int32_t RIGHT_EAVE = 420;
constexpr int32_t EAVE_HEIGHT = 180;  // the eaves lie this far above max_y
constexpr int32_t APEX_X = 300;
constexpr int32_t APEX_HEIGHT = 300;  // the apex lies this far above max_y
constexpr int32_t CIRCLE_X = 520;
constexpr int32_t CIRCLE_HEIGHT = 30;  // the circle's centre lies this far above max_y
constexpr uint16_t CIRCLE_RADIUS = 90;

// Scene 2's ways down for a blocked flake, as column steps tried in this order: straight
// down, down-right, down-left. The pixels beside the flake are never looked at.
constexpr std::array<int32_t, 3> FALL_COLUMN_STEPS{0, +1, -1};

// Positions go to the library as their low 16 bits; every position here fits.
int16_t coordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

// Anything but colour 0 is an obstacle, and so is every point outside the surface.
bool occupied(int32_t x, int32_t y) {
    return pixaro::gr_get_pixel(coordinate(x), coordinate(y)) != FREE_COLOUR;
}

void draw_flake(const Flake& flake) {
    pixaro::gr_put_pixel(coordinate(flake.x), coordinate(flake.y), FLAKE_COLOUR);
}

void erase_flake(const Flake& flake) {
    pixaro::gr_put_pixel(coordinate(flake.x), coordinate(flake.y), FREE_COLOUR);
}

// The flake's old pixel becomes free space and it is drawn where it has moved to.
void move_flake(Flake& flake, const Flake& to) {
    erase_flake(flake);
    flake = to;
    draw_flake(flake);
}

// The settled flake's pixel stays as snow; the slot becomes a new flake on row 0 in a
// column below the given bound, drawn at once.
void replace_flake(Flake& flake, int32_t column_bound) {
    flake.y = 0;
    flake.x = snow::random_below(column_bound);
    draw_flake(flake);
}

void place_flakes(int32_t column_bound, int32_t row_bound) {
    for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
        Flake& flake = flake_at(flake_index);
        flake.x = snow::random_below(column_bound);
        flake.y = snow::random_below(row_bound);
        draw_flake(flake);
    }
}

void draw_walls() {
    pixaro::gr_rectangle(coordinate(WALL_LEFT), coordinate(max_y - WALL_HEIGHT),
                         coordinate(WALL_RIGHT), coordinate(max_y));
}

void draw_roof() {
    pixaro::gr_line(coordinate(LEFT_EAVE), coordinate(max_y - EAVE_HEIGHT), coordinate(APEX_X),
                    coordinate(max_y - APEX_HEIGHT));
    pixaro::gr_line(coordinate(RIGHT_EAVE), coordinate(max_y - EAVE_HEIGHT), coordinate(APEX_X),
                    coordinate(max_y - APEX_HEIGHT));
}

void draw_ground() {
    pixaro::gr_line(0, coordinate(max_y), coordinate(max_x), coordinate(max_y));
}

// Its lower part lies beyond the bottom edge and is clipped.
void draw_circle() {
    pixaro::gr_circle(coordinate(CIRCLE_X), coordinate(max_y - CIRCLE_HEIGHT), CIRCLE_RADIUS);
}

// The first free way down for a flake in scene 2, or none when all three are blocked.
std::optional<Flake> scene_2_way_down(const Flake& flake) {
    for (int32_t step : FALL_COLUMN_STEPS) {
        const Flake target{flake.x + step, flake.y + 1};
        if (!occupied(target.x, target.y)) return target;
    }
    return std::nullopt;
}

}  // namespace

std::array<Flake, FLAKE_COUNT> flakes{};
int32_t max_x = 0;
int32_t max_y = 0;

Flake& flake_at(int32_t flake_index) {
    return flakes.at(static_cast<size_t>(flake_index - 1));
}

void read_surface_extent() {
    max_x = pixaro::gr_max_x();
    max_y = pixaro::gr_max_y();
}

void draw_caption(std::string_view caption) {
    pixaro::gr_out_text_xy(CAPTION_X, CAPTION_Y, caption);
}

// The caption keeps the drawing colour that opening the graph left. The flakes go down
// before the house, so a flake may sit on a pixel the house then covers.
void set_up_scene_1() {
    draw_caption(SCENE_1_CAPTION);
    place_flakes(SCENE_1_COLUMNS, SCENE_1_ROWS);
    pixaro::gr_set_color(HOUSE_1_COLOUR);
    draw_walls();
    draw_roof();
}

// The bottom test comes first, so no pixel below the last row is ever read.
void step_scene_1_flake(int32_t flake_index) {
    Flake& flake = flake_at(flake_index);
    if (flake.y >= SCENE_1_BOTTOM_ROW || occupied(flake.x, flake.y + 1)) {
        replace_flake(flake, SCENE_1_COLUMNS);
    } else {
        move_flake(flake, {flake.x, flake.y + 1});
    }
}

void run_scene_1_pass() {
    for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
        step_scene_1_flake(flake_index);
    }
}

// The key byte taken here is the one that ended scene 1. No colour is set for the caption,
// so it takes the scene 1 house's colour.
void switch_to_scene_2() {
    wait_for_key();
    pixaro::gr_clear_device();
    draw_caption(SCENE_2_CAPTION);
}

// Flakes start below max_x and max_y, so never in the last column or row.
void set_up_scene_2() {
    place_flakes(max_x, max_y);
    pixaro::gr_set_line_style(pixaro::LINE_SOLID, NO_PATTERN, PICTURE_2_THICKNESS);
    pixaro::gr_set_color(PICTURE_2_COLOUR);
    draw_walls();
    draw_ground();
    draw_roof();
    draw_circle();
}

// Scene 2 has no bottom test: the ground line holds the flakes, and the edges hold them
// because points outside the surface read as occupied.
void step_scene_2_flake(int32_t flake_index) {
    Flake& flake = flake_at(flake_index);
    if (std::optional<Flake> target = scene_2_way_down(flake)) {
        move_flake(flake, *target);
    } else {
        replace_flake(flake, max_x);
    }
}

void run_scene_2_pass() {
    for (int32_t flake_index = 1; flake_index <= FLAKE_COUNT; ++flake_index) {
        step_scene_2_flake(flake_index);
    }
}

// The byte itself is never used: any key, or half of an extended key, moves the program on.
void wait_for_key() {
    static_cast<void>(pixaro::read_key());
}

// A pass that has begun always finishes; the key is polled only between passes.
int32_t animate(void (*run_pass)(), snow::PassPacer& pacer) {
    do {
        run_pass();
        pacer.pass_done();
    } while (!pixaro::key_pressed());
    return static_cast<int32_t>(pacer.passes());
}

ScenesRun run_scenes(snow::PassRateSetting pass_rate) {
    using Clock = snow::PassPacer::Clock;
    read_surface_extent();
    snow::seed_random();
    set_up_scene_1();
    wait_for_key();
    snow::PassPacer scene_1(pass_rate, Clock::now());
    const int32_t scene_1_passes = animate(run_scene_1_pass, scene_1);
    const double scene_1_rate = scene_1.measured_rate(Clock::now());
    switch_to_scene_2();
    set_up_scene_2();
    wait_for_key();
    snow::PassPacer scene_2(pass_rate, Clock::now());
    const int32_t scene_2_passes = animate(run_scene_2_pass, scene_2);
    return {scene_1_passes, scene_2_passes, scene_1_rate, scene_2.measured_rate(Clock::now())};
}

}  // namespace snow_scenes
