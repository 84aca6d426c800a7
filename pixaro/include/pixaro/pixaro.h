// pixaro: a raster graphics library with a classic interface. A program opens a graph
// mode by a numbered driver (colour depth) and mode (window size), draws with one global
// drawing state, reads keys as bytes, and closes the graph.
//
// Conventions: coordinates are pixels relative to the viewport origin, x right and y
// down; angles are whole degrees counter-clockwise from +x. Colours are palette indices
// under the palette drivers and COLORREF RGB values (red in the low byte) under
// DRV_DESKTOP. Operations return nothing; the outcome is in gr_last_result(). Strings
// count up to their first 255 bytes. Call everything from one thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pixaro {

// ---- Result codes -------------------------------------------------------------------
inline constexpr int16_t GR_OK = 0;
inline constexpr int16_t GR_NOT_OPEN = -1;
inline constexpr int16_t GR_BAD_DRIVER = -2;
inline constexpr int16_t GR_BAD_MODE = -3;
inline constexpr int16_t GR_NO_WINDOW = -4;
inline constexpr int16_t GR_FONT_NOT_FOUND = -5;
inline constexpr int16_t GR_NO_FONT = -6;
inline constexpr int16_t GR_BAD_PARAM = -7;
inline constexpr int16_t GR_NO_PALETTE = -8;
inline constexpr int16_t GR_NO_OPENGL = -9;
inline constexpr int16_t GR_ALREADY_OPEN = -10;

// ---- Drivers and modes --------------------------------------------------------------
inline constexpr int16_t DRV_DETECT = 0;
inline constexpr int16_t DRV_MONO = 1;
inline constexpr int16_t DRV_16_COLORS = 2;
inline constexpr int16_t DRV_256_COLORS = 3;
inline constexpr int16_t DRV_DESKTOP = 9;

inline constexpr int16_t MODE_320X200 = 1;
inline constexpr int16_t MODE_640X200 = 2;
inline constexpr int16_t MODE_640X350 = 3;
inline constexpr int16_t MODE_640X480 = 4;
inline constexpr int16_t MODE_720X350 = 5;
inline constexpr int16_t MODE_800X600 = 6;
inline constexpr int16_t MODE_1024X768 = 7;
inline constexpr int16_t MODE_1280X1024 = 8;
inline constexpr int16_t MODE_SYSTEM_DEFAULT = 10;
inline constexpr int16_t MODE_SCREEN_FRAMED = 11;
inline constexpr int16_t MODE_FULL_SCREEN = 12;
inline constexpr int16_t MODE_CUSTOM = 13;

inline constexpr int PAGE_COUNT = 4;
inline constexpr int FONT_SLOT_COUNT = 15;

struct PaletteRecord {
    uint16_t count = 0;                   // number of valid entries
    std::array<uint32_t, 256> entries{};  // COLORREF of each entry
};
using FillPattern = std::array<uint8_t, 8>;  // row r is byte r; the top bit is the left pixel

// ---- Lifecycle -------------------------------------------------------------------------
void gr_open(int16_t& driver, int16_t& mode,
             std::string_view title);            // Opens the window; driver 0 detects
void gr_close();                                 // Closes the window and waits for its thread
bool gr_is_open();                               // Tells whether the graph is open
void gr_detect(int16_t& driver, int16_t& mode);  // Stores DRV_DESKTOP and MODE_SYSTEM_DEFAULT
void gr_defaults();                              // Applies the default drawing state
int16_t gr_max_x();                              // Returns the last column of the surface
int16_t gr_max_y();                              // Returns the last row of the surface
int16_t gr_last_result();                        // Reads the result code, changing nothing
void gr_set_custom_size(int32_t width, int32_t height);  // Sets the client size of MODE_CUSTOM

// ---- Pages and OpenGL -------------------------------------------------------------------
void gr_set_active_page(int16_t page);      // Selects the page drawing goes to (0 to 3)
void gr_set_visual_page(int16_t page);      // Shows a page (0 to 3) in the window, whole
uint16_t gr_get_visual_page();              // Returns the page the window shows
uint16_t gr_get_active_page();              // Returns the page drawing goes to
void gr_set_opengl_target(bool to_window);  // Makes the window's or the page's context current

// ---- Palette -----------------------------------------------------------------------------
void gr_default_palette(PaletteRecord& record);        // Fills record with the driver's default
void gr_set_all_palette(const PaletteRecord& record);  // Loads a whole palette
void gr_set_rgb_palette(uint16_t index, uint16_t red, uint16_t green,
                        uint16_t blue);  // Sets one entry

// ---- Attributes --------------------------------------------------------------------------
void gr_set_color(uint32_t colour);     // Sets the drawing colour and rebuilds the pen
void gr_set_bk_color(uint32_t colour);  // Sets the background colour
void gr_move_to(int16_t x, int16_t y);  // Moves the current position
void gr_set_line_style(int16_t style, uint16_t pattern, uint16_t thickness);  // Rebuilds the pen
void gr_set_fill_style(int16_t style, uint32_t colour);          // Rebuilds the fill brush
void gr_set_fill_pattern(FillPattern pattern, uint32_t colour);  // Makes an 8x8 pattern the fill
void gr_set_write_mode(int16_t mode);  // Sets raster operation (mode mod 16) and background mix
void gr_set_viewport(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     bool clip);                   // Sets the viewport
void gr_set_aspect_ratio(uint16_t x, uint16_t y);  // Sets the aspect factors arcs correct by

// ---- Primitives --------------------------------------------------------------------------
void gr_put_pixel(int16_t x, int16_t y, uint32_t colour);      // Sets one pixel
uint32_t gr_get_pixel(int16_t x, int16_t y);                   // Reads one pixel of the active page
void gr_line_to(int16_t x, int16_t y);                         // Draws from the current position
void gr_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // Draws a line
void gr_rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // Draws an outline
void gr_bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);        // Fills a rectangle
void gr_arc(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle, uint16_t x_radius,
            uint16_t y_radius);                         // Draws an elliptical arc
void gr_circle(int16_t x, int16_t y, uint16_t radius);  // Draws a circle
void gr_clear_viewport();  // Fills the viewport with the background colour
void gr_clear_device();    // Fills the whole surface with the background colour

// ---- Text --------------------------------------------------------------------------------
int16_t gr_install_font(std::string_view name);  // Installs a family in a free slot; -1 if none
void gr_set_text_style(uint16_t font, uint16_t direction, uint16_t size);  // Builds the font
void gr_set_text_justify(int16_t horizontal, int16_t vertical);    // Sets the text alignment
void gr_set_text_spacing(uint16_t extra, uint16_t break_extra);    // Sets character spacing
void gr_out_text(std::string_view text);                           // Writes at the current position
void gr_out_text_xy(int16_t x, int16_t y, std::string_view text);  // Writes at a point

// ---- Keyboard ----------------------------------------------------------------------------
bool key_pressed();          // Tells whether a key byte is waiting
uint8_t read_key();          // Waits for and takes one key byte; 0 at once when closed
void delay_ms(uint16_t ms);  // Sleeps

// ---- Mouse --------------------------------------------------------------------------------
// Positions are client pixels of the drawing surface (whatever the window's zoom), not
// relative to the viewport. Buttons are bits; an event's wheel is in notches, away from
// the user positive.
inline constexpr uint8_t MOUSE_LEFT = 1;
inline constexpr uint8_t MOUSE_RIGHT = 2;
inline constexpr uint8_t MOUSE_MIDDLE = 4;
inline constexpr uint8_t MOUSE_NONE = 0;  // event kinds
inline constexpr uint8_t MOUSE_DOWN = 1;
inline constexpr uint8_t MOUSE_UP = 2;
inline constexpr uint8_t MOUSE_WHEEL = 3;
struct MouseEvent {
    uint8_t kind = MOUSE_NONE;  // MOUSE_NONE when the queue was empty
    uint8_t button = 0;         // MOUSE_DOWN, MOUSE_UP: the one button
    int16_t x = 0;              // where the pointer was
    int16_t y = 0;
    int16_t wheel = 0;  // MOUSE_WHEEL: notches turned
};
int16_t mouse_x();              // Returns the pointer's last column
int16_t mouse_y();              // Returns the pointer's last row
uint8_t mouse_buttons();        // Returns the buttons held now
bool mouse_event_waiting();     // Tells whether a mouse event is queued
MouseEvent read_mouse_event();  // Takes the oldest of 32 queued events; MOUSE_NONE at once if none

// ---- Named colours -----------------------------------------------------------------------
// 256 colour values resolved for the open driver: an index of the nearest palette entry,
// or the RGB value under DRV_DESKTOP. Programs read them; the library rewrites them.
extern uint32_t alice_blue, amber, amethyst, antique_white, apricot, aqua, aquamarine, army_green,
    ash_gray, azure, beige, bisque, black, blanched_almond, blond, blue, blue_gray, blue_violet,
    blush, bondi_blue, brass, bright_green, bronze, brown, buff, burgundy, burly_wood, burnt_orange,
    burnt_sienna, burnt_umber, byzantium, cadet_blue, camel, canary, cardinal, carmine, carnation,
    celadon, cerise, cerulean, champagne, charcoal, chartreuse, cherry, chestnut, chocolate,
    cinnabar, coral, cornflower_blue, cornsilk, crimson, cyan, dark_blue, dark_brown, dark_cyan,
    dark_goldenrod, dark_gray, dark_green, dark_grey, dark_khaki, dark_magenta, dark_olive_green,
    dark_orange, dark_orchid, dark_red, dark_salmon, dark_sea_green, dark_slate_blue,
    dark_slate_gray, dark_slate_grey, dark_turquoise, dark_violet, deep_pink, deep_sky_blue, denim,
    desert_sand, dim_gray, dim_grey, dodger_blue, ecru, eggplant, eggshell, emerald, fawn,
    fern_green, firebrick, flax, floral_white, forest, forest_green, fuchsia, gainsboro,
    ghost_white, gold, goldenrod, gray, green, green_yellow, grey, harlequin, hazel, heliotrope,
    honeydew, hot_pink, hunter_green, iceberg, inchworm, indian_red, indigo, iris, ivory, jade,
    jasmine, jet, jungle_green, kelly_green, khaki, lapis, lavender, lavender_blush, lawn_green,
    lemon, lemon_chiffon, lemon_lime, light_blue, light_coral, light_cyan, light_goldenrod_yellow,
    light_gray, light_green, light_grey, light_pink, light_salmon, light_sea_green, light_sky_blue,
    light_slate_gray, light_slate_grey, light_steel_blue, light_yellow, lime, lime_green, linen,
    magenta, magnolia, mahogany, malachite, mango, maroon, mauve, medium_aquamarine, medium_blue,
    medium_forest_green, medium_orchid, medium_purple, medium_sea_green, medium_slate_blue,
    medium_spring_green, medium_turquoise, medium_violet_red, melon, midnight_blue, midnight_green,
    mint, mint_cream, misty_rose, moccasin, moss_green, mulberry, mustard, navajo_white, navy,
    navy_blue, neon_green, ocean_blue, ochre, old_gold, old_lace, old_rose, olive, olive_drab,
    olivine, onyx, orange, orange_peel, orange_red, orchid, pale_goldenrod, pale_green,
    pale_turquoise, pale_violet_red, papaya_whip, peach, peach_puff, pear, periwinkle, persimmon,
    peru, pine_green, pink, pistachio, platinum, plum, powder_blue, prussian_blue, puce, purple,
    rebecca_purple, red, rose, rosy_brown, royal_blue, ruby, rust, saddle_brown, saffron, salmon,
    sand, sandy_brown, sapphire, scarlet, sea_foam, sea_green, seashell, sepia, shamrock, sienna,
    silver, sky_blue, sky_magenta, slate, slate_blue, slate_gray, slate_grey, smalt, snow,
    spring_green, spruce, steel_blue, steel_gray, straw, sunset_orange, tan, tangerine, taupe, teal,
    thistle, tomato, turquoise, violet, wheat, white, white_smoke, wine, yellow, yellow_green,
    zaffre;
extern const std::array<uint32_t*, 256> named_colour_refs;  // References in table order

}  // namespace pixaro
