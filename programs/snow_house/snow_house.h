// snow_house scene: the grey ramp, the house and the fir tree, and the 1000 flakes that
// fall through them, slide left or right off obstacles and settle as snow.
//
// Coordinates are pixels of the 320x200 surface, x right and y down. A flake's y is in
// hundredths of a pixel; its pixel row is y / 100. Settled snow exists only as pixels on
// the surface: a flake finds obstacles by reading pixels back, and colour 0 is the only
// free colour.
#pragma once

#include <array>
#include <cstdint>

#include "pixaro/pixaro.h"

namespace snow_house {

inline constexpr int16_t GRAPH_DRIVER = pixaro::DRV_256_COLORS;
inline constexpr int16_t GRAPH_MODE = pixaro::MODE_320X200;
inline constexpr const char* TITLE = "NINSOARE";

inline constexpr int32_t FLAKE_COUNT = 1000;
inline constexpr int32_t WARMUP_STEPS = 80;
inline constexpr uint16_t PASS_DELAY_MS = 25;

inline constexpr uint32_t FREE_COLOUR = 0;      // erases a flake; the only free colour
inline constexpr uint32_t HOUSE_COLOUR = 63;    // keeps its default palette colour
inline constexpr uint32_t TREE_COLOUR = 90;     // keeps its default palette colour
inline constexpr uint16_t FIRST_GREY = 1;       // first entry of the loaded grey ramp
inline constexpr uint16_t LAST_GREY = 60;       // last entry of the loaded grey ramp
inline constexpr int32_t SPEED_TO_COLOUR = 40;  // a flake's colour is speed - 40: 10 to 59

struct Flake {
    int32_t x;      // pixel column
    int32_t y;      // hundredths of a pixel down the surface, never negative
    int32_t speed;  // hundredths of a pixel added to y per pass, 50 to 99
};

// All flakes, processed in index order; flake_index runs from 1 to FLAKE_COUNT.
extern std::array<Flake, FLAKE_COUNT> flakes;

Flake& flake_at(int32_t flake_index);  // the flake with index 1 to FLAKE_COUNT
uint16_t grey_level(uint16_t index);   // red, green and blue of grey ramp entry 1 to 60

void load_grey_ramp();  // loads palette entries 1 to 60 with the grey ramp
void create_flakes();   // gives every flake a random column, y 0 and a random speed
void warm_up_flakes();  // advances every flake by 80 passes' worth of speed, drawing nothing
void draw_house();      // the roof, the walls and the chimney, in HOUSE_COLOUR
void draw_tree();       // the trunk and the five tiers of the crown, in TREE_COLOUR
void step_flake(int32_t flake_index);  // moves one flake by one pass, or settles it
void run_pass();                       // steps every flake once, in index order

}  // namespace snow_house
