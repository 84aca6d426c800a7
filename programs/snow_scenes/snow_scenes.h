// snow_scenes scene: the two scenes of the two-scene snowfall program, their set-up and the
// flake passes that let 2500 flakes fall through them, and the key-driven run from the
// first scene to the end of the second.
//
// Coordinates are pixels of the 640x480 surface, x right and y down. Settled snow exists
// only as pixels on the surface: a flake finds obstacles by reading pixels back, colour 0
// is the only free colour, and every point outside the surface reads as occupied.
#pragma once

#include <array>
#include <cstdint>

#include <string_view>
#include "pixaro/pixaro.h"

#include "pass_rate.h"

namespace snow_scenes {

inline constexpr int16_t GRAPH_DRIVER = pixaro::DRV_256_COLORS;
inline constexpr int16_t GRAPH_MODE = pixaro::MODE_640X480;
inline constexpr const char* TITLE = "NINSOARE";

inline constexpr int32_t FLAKE_COUNT = 2500;
inline constexpr int16_t CAPTION_X = 230;  // top-left corner of both captions
inline constexpr int16_t CAPTION_Y = 340;
inline constexpr std::string_view SCENE_1_CAPTION = "Zapada 1";
inline constexpr std::string_view SCENE_2_CAPTION = "Zapada 2";

inline constexpr uint32_t FREE_COLOUR = 0;       // erases a flake; the only free colour
inline constexpr uint32_t FLAKE_COLOUR = 15;     // every flake, falling or settled
inline constexpr uint32_t HOUSE_1_COLOUR = 2;    // the scene 1 house, and so "Zapada 2"
inline constexpr uint32_t PICTURE_2_COLOUR = 1;  // the scene 2 house, ground and circle
inline constexpr uint16_t PICTURE_2_THICKNESS = 3;

// Scene 1 works with the surface size as fixed numbers, scene 2 with max_x and max_y.
inline constexpr int32_t SCENE_1_COLUMNS = 640;
inline constexpr int32_t SCENE_1_ROWS = 480;
inline constexpr int32_t SCENE_1_BOTTOM_ROW = 479;

struct Flake {
    int32_t x;  // pixel column
    int32_t y;  // pixel row, 0 at the top
};

// How many passes each animation ran before a key ended it, and at what rate.
struct ScenesRun {
    int32_t scene_1_passes;
    int32_t scene_2_passes;
    double scene_1_rate;  // passes per second
    double scene_2_rate;
};

// All flakes, processed in index order; flake_index runs from 1 to FLAKE_COUNT. Both
// scenes use the same flakes.
extern std::array<Flake, FLAKE_COUNT> flakes;
// The last column and row of the open surface, read once after opening.
extern int32_t max_x;
extern int32_t max_y;

Flake& flake_at(int32_t flake_index);  // the flake with index 1 to FLAKE_COUNT

void read_surface_extent();                    // sets max_x and max_y from the open graph
void draw_caption(std::string_view caption);   // at (230, 340) in the current colour
void set_up_scene_1();                         // caption, then flakes, then the house
void step_scene_1_flake(int32_t flake_index);  // falls one row straight down, or settles
void run_scene_1_pass();                       // steps every flake once, in index order
void switch_to_scene_2();  // takes one key byte, clears the surface, captions scene 2
void set_up_scene_2();     // flakes, then the thick house, ground and circle
void step_scene_2_flake(int32_t flake_index);  // falls down, down-right or down-left, or settles
void run_scene_2_pass();                       // steps every flake once, in index order
void wait_for_key();                           // takes exactly one key byte, waiting for it
// Passes, kept to the pacer's rate, until a key waits after one; returns their count.
int32_t animate(void (*run_pass)(), snow::PassPacer& pacer);
// Both scenes on the open graph, from set-up to the fourth key; the setting caps the rate
// of the animations (none by default).
ScenesRun run_scenes(snow::PassRateSetting pass_rate = {});

}  // namespace snow_scenes
