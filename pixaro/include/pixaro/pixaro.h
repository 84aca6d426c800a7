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
#include <span>
#include <string>
#include <string_view>

#include "pixaro/colours.h"
#include "pixaro/version.h"

// Everything declared here is exported from the shared library, which hides all other names.
#pragma GCC visibility push(default)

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

// ---- Line styles, fill styles and write modes -------------------------------------
inline constexpr int16_t LINE_SOLID = 0;
inline constexpr int16_t LINE_DOTTED = 1;
inline constexpr int16_t LINE_DASH_DOT = 2;
inline constexpr int16_t LINE_DASHED = 3;
inline constexpr int16_t LINE_DASH_DOT_DOT = 4;
inline constexpr int16_t LINE_USER = 5;  // the 16-bit user pattern, pixel by pixel
inline constexpr int16_t LINE_NONE = 6;  // no pen

inline constexpr int16_t FILL_BACKGROUND = 0;  // solid in the background colour
inline constexpr int16_t FILL_SOLID = 1;
inline constexpr int16_t FILL_HORIZONTAL = 2;      // horizontal lines
inline constexpr int16_t FILL_VERTICAL = 3;        // vertical lines
inline constexpr int16_t FILL_CROSS = 4;           // horizontal and vertical lines
inline constexpr int16_t FILL_RISING = 5;          // lines rising to the right
inline constexpr int16_t FILL_FALLING = 6;         // lines falling to the right
inline constexpr int16_t FILL_DIAGONAL_CROSS = 7;  // both diagonals
inline constexpr int16_t FILL_PATTERN = 8;         // the 8x8 pattern of gr_set_fill_pattern
inline constexpr int16_t FILL_NONE = 9;            // nothing is filled

// New pixel from the pen's value P and the surface's value D (docs/draw.md has the table).
inline constexpr int16_t WRITE_COPY = 0;           // P
inline constexpr int16_t WRITE_XOR = 1;            // P xor D
inline constexpr int16_t WRITE_OR = 2;             // P or D
inline constexpr int16_t WRITE_AND = 3;            // P and D
inline constexpr int16_t WRITE_NOT_COPY = 4;       // not P
inline constexpr int16_t WRITE_INVERT = 5;         // not D
inline constexpr int16_t WRITE_NOT_XOR = 6;        // not (P xor D)
inline constexpr int16_t WRITE_NOT_OR = 7;         // not (P or D)
inline constexpr int16_t WRITE_NOT_AND = 8;        // not (P and D)
inline constexpr int16_t WRITE_NOT_PEN_AND = 9;    // (not P) and D
inline constexpr int16_t WRITE_NOT_PEN_OR = 10;    // (not P) or D
inline constexpr int16_t WRITE_AND_NOT_DEST = 11;  // P and (not D)
inline constexpr int16_t WRITE_OR_NOT_DEST = 12;   // P or (not D)
inline constexpr int16_t WRITE_BLACK = 13;         // all bits 0
inline constexpr int16_t WRITE_WHITE = 14;         // all bits 1
inline constexpr int16_t WRITE_NOP = 15;           // D
inline constexpr int16_t WRITE_OPAQUE = 16;        // added to a mode: gaps and text cells take the
                                                   // background colour

// ---- Text justification and font codes ------------------------------------------------
inline constexpr int16_t TEXT_LEFT = 0;
inline constexpr int16_t TEXT_CENTRE = 1;
inline constexpr int16_t TEXT_RIGHT = 2;
inline constexpr int16_t TEXT_TOP = 0;
inline constexpr int16_t TEXT_BOTTOM = 1;
inline constexpr int16_t TEXT_BASELINE = 2;

// The slots gr_open installs the default families in.
inline constexpr uint16_t FONT_COURIER_NEW = 0;
inline constexpr uint16_t FONT_MS_SANS_SERIF = 1;
inline constexpr uint16_t FONT_TIMES_NEW_ROMAN = 2;
inline constexpr uint16_t FONT_ARIAL = 3;

// The font code of gr_set_text_style: slot in bits 0-3, weight step in bits 4-7 (weight
// 400 + 300 * step), underline in bits 8-11, italic in bits 12-15.
constexpr uint16_t font_code(uint16_t slot, uint16_t weight_step = 0, bool underline = false,
                             bool italic = false) {
    return static_cast<uint16_t>((slot & 0xF) | ((weight_step & 0xF) << 4) |
                                 (underline ? 1 << 8 : 0) | (italic ? 1 << 12 : 0));
}

// A colour in the COLORREF layout that DRV_DESKTOP draws with: red in the low byte.
constexpr uint32_t gr_rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t{red} | (uint32_t{green} << 8) | (uint32_t{blue} << 16);
}

// ---- Image blocks ------------------------------------------------------------------------
inline constexpr int16_t IMAGE_COPY = 0;  // the block
inline constexpr int16_t IMAGE_XOR = 1;   // block xor surface
inline constexpr int16_t IMAGE_OR = 2;    // block or surface
inline constexpr int16_t IMAGE_AND = 3;   // block and surface
inline constexpr int16_t IMAGE_NOT = 4;   // not block

// ---- Keys --------------------------------------------------------------------------------
// read_key returns KEY_EXTENDED and then one of the codes below for a key that has no
// character. Exceptions: KEY_CTRL_TAB comes alone, and the plain keys below are characters.
inline constexpr uint8_t KEY_EXTENDED = 0;
inline constexpr uint8_t KEY_BACKSPACE = 8;  // characters, not extended
inline constexpr uint8_t KEY_TAB = 9;
inline constexpr uint8_t KEY_ENTER = 13;
inline constexpr uint8_t KEY_ESCAPE = 27;
inline constexpr uint8_t KEY_CTRL_TAB = 30;  // a single byte, no KEY_EXTENDED before it

inline constexpr uint8_t KEY_CTRL_1 = 1, KEY_CTRL_2 = 2, KEY_CTRL_3 = 3, KEY_CTRL_4 = 4,
                         KEY_CTRL_5 = 5, KEY_CTRL_6 = 6, KEY_CTRL_7 = 7, KEY_CTRL_8 = 8,
                         KEY_CTRL_9 = 9, KEY_CTRL_0 = 10;
inline constexpr uint8_t KEY_ALT_SPACE = 11, KEY_PAUSE = 12, KEY_ALT_BACKSPACE = 14, KEY_CLEAR = 76,
                         KEY_CTRL_CLEAR = 143, KEY_APPS = 151, KEY_ALT_ENTER = 166,
                         KEY_ALT_PAUSE = 169;
inline constexpr uint8_t KEY_HOME = 71, KEY_UP = 72, KEY_PAGE_UP = 73, KEY_LEFT = 75,
                         KEY_RIGHT = 77, KEY_END = 79, KEY_DOWN = 80, KEY_PAGE_DOWN = 81,
                         KEY_INSERT = 82, KEY_DELETE = 83;
inline constexpr uint8_t KEY_CTRL_LEFT = 115, KEY_CTRL_RIGHT = 116, KEY_CTRL_END = 117,
                         KEY_CTRL_PAGE_DOWN = 118, KEY_CTRL_HOME = 119, KEY_CTRL_PAGE_UP = 132,
                         KEY_CTRL_UP = 141, KEY_CTRL_DOWN = 145, KEY_CTRL_INSERT = 146,
                         KEY_CTRL_DELETE = 147;
inline constexpr uint8_t KEY_ALT_UP = 152, KEY_ALT_PAGE_UP = 153, KEY_ALT_LEFT = 155,
                         KEY_ALT_RIGHT = 157, KEY_ALT_DOWN = 160, KEY_ALT_PAGE_DOWN = 161,
                         KEY_ALT_INSERT = 162, KEY_ALT_DELETE = 163, KEY_ALT_HOME = 164,
                         KEY_ALT_END = 165;
inline constexpr uint8_t KEY_ALT_PAD_DIVIDE = 69, KEY_ALT_PAD_MULTIPLY = 70, KEY_ALT_PAD_MINUS = 74,
                         KEY_ALT_PAD_PLUS = 78, KEY_ALT_PAD_DECIMAL = 114, KEY_CTRL_PAD_MINUS = 142,
                         KEY_CTRL_PAD_PLUS = 144, KEY_CTRL_PAD_DIVIDE = 148,
                         KEY_CTRL_PAD_MULTIPLY = 149, KEY_CTRL_PAD_DECIMAL = 150;
inline constexpr uint8_t KEY_F1 = 59, KEY_F2 = 60, KEY_F3 = 61, KEY_F4 = 62, KEY_F5 = 63,
                         KEY_F6 = 64, KEY_F7 = 65, KEY_F8 = 66, KEY_F9 = 67, KEY_F10 = 68,
                         KEY_F11 = 133, KEY_F12 = 134;
inline constexpr uint8_t KEY_SHIFT_F1 = 84, KEY_SHIFT_F2 = 85, KEY_SHIFT_F3 = 86, KEY_SHIFT_F4 = 87,
                         KEY_SHIFT_F5 = 88, KEY_SHIFT_F6 = 89, KEY_SHIFT_F7 = 90, KEY_SHIFT_F8 = 91,
                         KEY_SHIFT_F9 = 92, KEY_SHIFT_F10 = 93, KEY_SHIFT_F11 = 135,
                         KEY_SHIFT_F12 = 136;
inline constexpr uint8_t KEY_CTRL_F1 = 94, KEY_CTRL_F2 = 95, KEY_CTRL_F3 = 96, KEY_CTRL_F4 = 97,
                         KEY_CTRL_F5 = 98, KEY_CTRL_F6 = 99, KEY_CTRL_F7 = 100, KEY_CTRL_F8 = 101,
                         KEY_CTRL_F9 = 102, KEY_CTRL_F10 = 103, KEY_CTRL_F11 = 137,
                         KEY_CTRL_F12 = 138;
inline constexpr uint8_t KEY_ALT_F1 = 104, KEY_ALT_F2 = 105, KEY_ALT_F3 = 106, KEY_ALT_F4 = 107,
                         KEY_ALT_F5 = 108, KEY_ALT_F6 = 109, KEY_ALT_F7 = 110, KEY_ALT_F8 = 111,
                         KEY_ALT_F9 = 112, KEY_ALT_F10 = 113, KEY_ALT_F11 = 139, KEY_ALT_F12 = 140;
inline constexpr uint8_t KEY_ALT_1 = 120, KEY_ALT_2 = 121, KEY_ALT_3 = 122, KEY_ALT_4 = 123,
                         KEY_ALT_5 = 124, KEY_ALT_6 = 125, KEY_ALT_7 = 126, KEY_ALT_8 = 127,
                         KEY_ALT_9 = 128, KEY_ALT_0 = 129;
inline constexpr uint8_t KEY_ALT_Q = 16, KEY_ALT_W = 17, KEY_ALT_E = 18, KEY_ALT_R = 19,
                         KEY_ALT_T = 20, KEY_ALT_Y = 21, KEY_ALT_U = 22, KEY_ALT_I = 23,
                         KEY_ALT_O = 24, KEY_ALT_P = 25, KEY_ALT_A = 30, KEY_ALT_S = 31,
                         KEY_ALT_D = 32, KEY_ALT_F = 33, KEY_ALT_G = 34, KEY_ALT_H = 35,
                         KEY_ALT_J = 36, KEY_ALT_K = 37, KEY_ALT_L = 38, KEY_ALT_Z = 44,
                         KEY_ALT_X = 45, KEY_ALT_C = 46, KEY_ALT_V = 47, KEY_ALT_B = 48,
                         KEY_ALT_N = 49, KEY_ALT_M = 50;
inline constexpr uint8_t KEY_CLOSE = 107;  // the window's close box, the same as Alt+F4

struct PaletteRecord {
    uint16_t count = 0;                   // number of valid entries
    std::array<uint32_t, 256> entries{};  // COLORREF of each entry
};
using FillPattern = std::array<uint8_t, 8>;  // row r is byte r; the top bit is the left pixel
struct Point {
    int16_t x = 0;  // viewport-relative
    int16_t y = 0;
};
// What the queries return: the settings as they were last stored.
struct ViewportSettings {
    int16_t x1 = 0;  // surface coordinates, corners inclusive
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    bool clip = false;
};
struct LineSettings {
    int16_t style = 0;  // LINE_*
    uint16_t pattern = 0;
    uint16_t thickness = 0;
};
struct FillSettings {
    int16_t style = 0;    // FILL_*
    uint32_t colour = 0;  // for FILL_BACKGROUND, the background colour when it was set
};
struct TextSettings {
    uint16_t font = 0;       // font code
    uint16_t direction = 0;  // degrees
    uint16_t size = 0;
    int16_t horizontal = 0;  // TEXT_LEFT, TEXT_CENTRE, TEXT_RIGHT
    int16_t vertical = 0;    // TEXT_TOP, TEXT_BOTTOM, TEXT_BASELINE
    uint16_t extra = 0;      // spacing between characters
    uint16_t break_extra = 0;
};
struct AspectRatio {
    uint16_t x = 0;  // 10000 stands for 1
    uint16_t y = 0;
};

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
std::string gr_window_failure();                 // Why gr_open gave GR_NO_WINDOW, if more is known
void gr_set_custom_size(int32_t width, int32_t height);  // Sets the client size of MODE_CUSTOM
void gr_open(const int16_t& driver, const int16_t& mode,
             std::string_view title);              // Opens with constants, writing nothing back
std::string_view gr_result_message(int16_t code);  // Returns one sentence saying what code means

// ---- Pages and OpenGL -------------------------------------------------------------------
void gr_set_active_page(int16_t page);         // Selects the page drawing goes to (0 to 3)
void gr_set_visual_page(int16_t page);         // Shows a page (0 to 3) in the window, whole
uint16_t gr_get_visual_page();                 // Returns the page the window shows
uint16_t gr_get_active_page();                 // Returns the page drawing goes to
void gr_set_opengl_target(bool to_window);     // Makes the window's or the page's context current
using GlFunction = void (*)();                 // cast to the function's own type before calling
GlFunction gl_proc_address(const char* name);  // Returns an OpenGL function; null without OpenGL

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

// ---- Filled figures ---------------------------------------------------------------------
// Outline with the pen as gr_rectangle draws it, interior with the fill brush as gr_bar.
void gr_fill_ellipse(int16_t x, int16_t y, uint16_t x_radius,
                     uint16_t y_radius);  // Draws a filled ellipse
void gr_pie(int16_t x, int16_t y, uint16_t start_angle, uint16_t end_angle, uint16_t x_radius,
            uint16_t y_radius);                       // Draws a filled wedge of gr_arc's arc
void gr_polygon(std::span<const Point> points);       // Draws a closed outline (2 points or more)
void gr_fill_polygon(std::span<const Point> points);  // Fills by the even-odd rule (3 or more)
void gr_flood_fill(int16_t x, int16_t y,
                   uint32_t border_colour);  // Fills outward up to the border colour

// ---- Image blocks ----------------------------------------------------------------------
// A block is an 8-byte header (width and height, 32-bit little-endian) and the stored
// pixel values row by row: one byte per pixel in the palette drivers, four under DRV_DESKTOP.
uint32_t gr_image_size(int16_t x1, int16_t y1, int16_t x2,
                       int16_t y2);  // Returns the bytes a block needs; 0 if too large
void gr_get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::span<uint8_t> buffer);  // Copies a block of the active page
void gr_put_image(int16_t x, int16_t y, std::span<const uint8_t> buffer,
                  int16_t op);  // Puts a block with an IMAGE_* operation

// ---- Queries ----------------------------------------------------------------------------
// On a closed graph each sets GR_NOT_OPEN and returns the values of the last open, or 0.
int16_t gr_get_x();                          // Returns the current position's x
int16_t gr_get_y();                          // Returns the current position's y
uint32_t gr_get_color();                     // Returns the drawing colour as given
uint32_t gr_get_bk_color();                  // Returns the background colour as given
uint32_t gr_get_max_color();                 // Returns the largest colour value
void gr_get_palette(PaletteRecord& record);  // Reads the loaded palette
ViewportSettings gr_get_viewport();          // Returns the viewport
LineSettings gr_get_line_settings();         // Returns the line style, pattern and thickness
FillSettings gr_get_fill_settings();         // Returns the fill style and colour
TextSettings gr_get_text_settings();         // Returns the text style, justification, spacing
AspectRatio gr_get_aspect_ratio();           // Returns the aspect factors

// ---- Text --------------------------------------------------------------------------------
int16_t gr_install_font(std::string_view name);  // Installs a family in a free slot; -1 if none
void gr_set_text_style(uint16_t font, uint16_t direction, uint16_t size);  // Builds the font
void gr_set_text_justify(int16_t horizontal, int16_t vertical);    // Sets the text alignment
void gr_set_text_spacing(uint16_t extra, uint16_t break_extra);    // Sets character spacing
void gr_out_text(std::string_view text);                           // Writes at the current position
void gr_out_text_xy(int16_t x, int16_t y, std::string_view text);  // Writes at a point
int16_t gr_text_width(std::string_view text);   // Returns the length gr_out_text would cover
int16_t gr_text_height(std::string_view text);  // Returns the cell height gr_out_text covers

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
// The 256 named colours are variables of pixaro::colours (pixaro/colours.h), a namespace of
// their own so that names such as tan or linen do not meet the standard library's.
extern const std::array<uint32_t*, 256> named_colour_refs;  // References in table order

}  // namespace pixaro

#pragma GCC visibility pop
