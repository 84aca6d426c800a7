// platform/gdi: device contexts, DIB-style bitmaps with colour tables, logical
// palettes, pens, brushes, fonts, clip regions, raster operations and the calls that
// draw. The calls keep the names, argument kinds and results of the drawing services
// the library was written against, in snake_case.
//
// Units and directions: coordinates are pixels, x grows right and y grows down, (0, 0)
// is the top-left pixel of a surface. RECT right and bottom are exclusive. Angles are
// given by radial points, not degrees. Colours are COLORREF: red in bits 0-7, green in
// 8-15, blue in 16-23; PALETTE_INDEX_FLAG in bits 24-31 marks a logical-palette index.
//
// Every object is created and deleted explicitly and counted per kind
// (live_objects), so a test can prove that nothing is left behind. Objects are not
// thread-safe: callers serialise the use of a device context themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::gdi {

// ---- Values --------------------------------------------------------------------
using COLORREF = uint32_t;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr COLORREF PALETTE_INDEX_FLAG = 0x01000000;

constexpr COLORREF rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return COLORREF{red} | (COLORREF{green} << 8) | (COLORREF{blue} << 16);
}
constexpr COLORREF palette_index(uint16_t index) {
    return PALETTE_INDEX_FLAG | index;
}
constexpr uint8_t get_r_value(COLORREF c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t get_g_value(COLORREF c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t get_b_value(COLORREF c) {
    return static_cast<uint8_t>(c >> 16);
}

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive
};
struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};
struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

// ---- Objects -------------------------------------------------------------------
enum class ObjectKind { pen, brush, font, region, bitmap, palette, dc };
inline constexpr int OBJECT_KIND_COUNT = 7;

struct GdiObject;  // base of every object below except device contexts
struct Pen;
struct Brush;
struct Font;
struct Region;
struct Bitmap;
struct Palette;
struct DeviceContext;
using HGDIOBJ = GdiObject*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HRGN = Region*;
using HBITMAP = Bitmap*;
using HPALETTE = Palette*;
using HDC = DeviceContext*;

// get_current_object kinds
inline constexpr uint32_t OBJ_PEN = 1;
inline constexpr uint32_t OBJ_BRUSH = 2;
inline constexpr uint32_t OBJ_PAL = 5;
inline constexpr uint32_t OBJ_FONT = 6;
inline constexpr uint32_t OBJ_BITMAP = 7;

std::size_t live_objects(ObjectKind kind);  // created and not yet deleted, stock objects included
std::size_t live_objects_total();

bool delete_object(HGDIOBJ object);  // false for null, stock or still-selected objects
HGDIOBJ get_current_object(HDC dc, uint32_t kind);
// The same with the handle's own type (the object records are not visible here).
bool delete_object(HPEN pen);
bool delete_object(HBRUSH brush);
bool delete_object(HFONT font);
bool delete_object(HRGN region);
bool delete_object(HBITMAP bitmap);
bool delete_object(HPALETTE palette);
template <typename Handle>
Handle get_current_object(HDC dc);     // HPEN, HBRUSH, HFONT, HPALETTE or HBITMAP
HPEN select_object(HDC dc, HPEN pen);  // each returns the object it replaces
HBRUSH select_object(HDC dc, HBRUSH brush);
HFONT select_object(HDC dc, HFONT font);
HBITMAP select_object(HDC dc, HBITMAP bitmap);

// ---- Device contexts -----------------------------------------------------------
// A memory device context starts with its own stock pen (black, solid, width 1),
// brush (white, solid), font, palette and a 1x1 stock bitmap.
HDC create_compatible_dc(HDC like);  // like may be null (the screen)
bool delete_dc(HDC dc);              // deletes its stock objects too
// From now on the drawing calls on a memory device context grow *into to take in each
// area they change (into starts empty: all zero), until called again with null. False
// for a window surface's DC, which records into its framebuffer instead.
bool record_changes(HDC dc, RECT* into);

// The window surface: 32-bit pixels in COLORREF layout that belong to a window.
// Drawing on a framebuffer DC records the changed area, which the window's owner
// takes with take_framebuffer_changes and presents.
struct Framebuffer;
Framebuffer* create_framebuffer(int32_t width, int32_t height);  // all pixels 0
void delete_framebuffer(Framebuffer* framebuffer);
HDC create_framebuffer_dc(Framebuffer* framebuffer);  // released with delete_dc
COLORREF framebuffer_pixel(const Framebuffer* framebuffer, int32_t x, int32_t y);
// Copies the area changed since the last call into out (row-major, width x height of the
// returned rectangle) and forgets it. Returns an empty rectangle when nothing changed.
RECT take_framebuffer_changes(Framebuffer* framebuffer, std::span<COLORREF> out);
std::span<const COLORREF> framebuffer_pixels(const Framebuffer* framebuffer);  // row-major

inline constexpr int BITSPIXEL = 12;
int get_device_caps(HDC dc, int index);  // BITSPIXEL: 32 for a framebuffer, else the bitmap's

// ---- Bitmaps -------------------------------------------------------------------
struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: bottom-up rows (the storage order is not observable)
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;  // 1, 4, 8 or 32
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
inline constexpr uint32_t DIB_RGB_COLORS = 0;

// Every pixel is 0 when created. colours is the colour table of an indexed bitmap
// (missing entries are black); a 32-bit bitmap has none. Null on bad sizes or depths.
HBITMAP create_dib_section(HDC dc, const BITMAPINFOHEADER& header, uint32_t usage,
                           std::span<const RGBQUAD> colours);
// Same depth and colour table as the bitmap selected into dc (32-bit for a framebuffer).
HBITMAP create_compatible_bitmap(HDC dc, int32_t width, int32_t height);
// Sets entries of the colour table of the bitmap selected into dc; returns how many.
uint32_t set_dib_color_table(HDC dc, uint32_t start, uint32_t count, const RGBQUAD* colours);

inline constexpr uint32_t SRCCOPY = 0x00CC0020;     // source
inline constexpr uint32_t SRCINVERT = 0x00660046;   // source xor destination
inline constexpr uint32_t SRCPAINT = 0x00EE0086;    // source or destination
inline constexpr uint32_t SRCAND = 0x008800C6;      // source and destination
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;  // not source
// Copies a block; an indexed source goes through its colour table, an indexed
// destination takes the nearest colour-table entry. Clipped by the destination clip.
bool bit_blt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
             int32_t source_x, int32_t source_y, uint32_t rop);

// Pixel values as a program holds them (DIB bits): one byte per pixel indexing a colour
// table (biBitCount 8) or one COLORREF word per pixel (biBitCount 32), rows of biWidth
// pixels without padding, from the top when biHeight is negative and from the bottom
// when it is positive.
// Copies rows start_scan .. start_scan + scan_lines - 1 (counted as the header says) of
// the bitmap's stored values into bits: 8 bits for an indexed bitmap, 32 for a 32-bit
// one, the header's width the bitmap's. Returns the rows copied; 0 for another format, a
// span too small, or rows outside the bitmap.
int get_di_bits(HDC dc, HBITMAP bitmap, uint32_t start_scan, uint32_t scan_lines,
                std::span<uint8_t> bits, const BITMAPINFOHEADER& header, uint32_t usage);
// Puts a block of DIB bits on the device context through a raster operation (SRCCOPY,
// SRCINVERT, SRCPAINT, SRCAND or NOTSRCCOPY, on the values the surface stores), clipped:
// indexed bits go through colours (an index past their count wraps round them, as a
// surface of that many colours masks it), an indexed surface takes the nearest colour-table
// entry, or the value itself where colours is the surface's own table. This stand-in
// copies without scaling: the source and destination sizes must be equal. Returns the
// rows put (0 when the block is clipped away); -1 for bad arguments.
int stretch_di_bits(HDC dc, int32_t x_dest, int32_t y_dest, int32_t dest_width, int32_t dest_height,
                    int32_t x_src, int32_t y_src, int32_t src_width, int32_t src_height,
                    std::span<const uint8_t> bits, const BITMAPINFOHEADER& header,
                    std::span<const RGBQUAD> colours, uint32_t usage, uint32_t rop);

// ---- Palettes ------------------------------------------------------------------
inline constexpr uint16_t PALETTE_VERSION = 0x300;  // the one logical palette version
HPALETTE create_palette(uint16_t version, std::span<const PALETTEENTRY> entries);
HPALETTE select_palette(HDC dc, HPALETTE palette, bool force_background);  // returns previous
uint32_t realize_palette(HDC dc);
bool resize_palette(HPALETTE palette, uint32_t entry_count);  // new entries are black
uint32_t set_palette_entries(HPALETTE palette, uint32_t start, uint32_t count,
                             const PALETTEENTRY* entries);
// get_nearest_palette_index: platform/gdi_pixels.h.

// ---- Pens, brushes, regions ------------------------------------------------------
inline constexpr uint32_t PS_SOLID = 0;
inline constexpr uint32_t PS_DASH = 1;
inline constexpr uint32_t PS_DOT = 2;
inline constexpr uint32_t PS_DASHDOT = 3;
inline constexpr uint32_t PS_DASHDOTDOT = 4;
inline constexpr uint32_t PS_NULL = 5;
struct LOGPEN {
    uint32_t lopnStyle = PS_SOLID;
    POINT lopnWidth{};  // x is the width in pixels; 0 draws like 1
    COLORREF lopnColor = 0;
};
HPEN create_pen_indirect(const LOGPEN& pen);

inline constexpr uint32_t BS_SOLID = 0;
inline constexpr uint32_t BS_NULL = 1;
inline constexpr uint32_t BS_HATCHED = 2;
inline constexpr uint32_t BS_PATTERN = 3;
inline constexpr uint32_t HS_HORIZONTAL = 0;
inline constexpr uint32_t HS_VERTICAL = 1;
inline constexpr uint32_t HS_FDIAGONAL = 2;
inline constexpr uint32_t HS_BDIAGONAL = 3;
inline constexpr uint32_t HS_CROSS = 4;
inline constexpr uint32_t HS_DIAGCROSS = 5;
struct LOGBRUSH {
    uint32_t lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    uint32_t lbHatch = 0;         // HS_* for BS_HATCHED
    HBITMAP lbPattern = nullptr;  // for BS_PATTERN: its pixels are copied into the brush
};
HBRUSH create_brush_indirect(const LOGBRUSH& brush);

HRGN create_rect_rgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
int select_clip_rgn(HDC dc, HRGN region);  // the DC takes a copy; null removes the clip

// ---- Drawing state ---------------------------------------------------------------
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Raster operations, numbered as the platform numbers them.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

COLORREF set_text_color(HDC dc, COLORREF colour);  // each returns the previous value
COLORREF set_bk_color(HDC dc, COLORREF colour);
int set_bk_mode(HDC dc, int mode);
int set_rop2(HDC dc, int rop);
int get_rop2(HDC dc);  // 0 for a null dc
bool move_to_ex(HDC dc, int32_t x, int32_t y, POINT* previous);
bool get_current_position_ex(HDC dc, POINT* position);
void set_rect(RECT& rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

// ---- Drawing -------------------------------------------------------------------
// Single pixels (set_pixel_v, get_pixel): platform/gdi_pixels.h, inline.
// Pen strokes: the raster operation applies to every pixel, each pixel set once.
bool line_to(HDC dc, int32_t x, int32_t y);  // from the current position; end point left out
bool polyline(HDC dc, std::span<const POINT> points);
// The part of the ellipse inscribed in the box (right, bottom exclusive), counter-clockwise
// on screen from the ray through (start_x, start_y) to the ray through (end_x, end_y).
bool arc(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start_x,
         int32_t start_y, int32_t end_x, int32_t end_y);
using LINEDDAPROC = void (*)(int32_t x, int32_t y, intptr_t data);
// Calls back for every point from the start up to, not including, the end, in order.
bool line_dda(int32_t x1, int32_t y1, int32_t x2, int32_t y2, LINEDDAPROC callback, intptr_t data);
bool fill_rect(HDC dc, const RECT& rect, HBRUSH brush);  // plain copy of the brush
// Filled figures: the interior with the selected brush as a plain copy, then the outline
// with the selected pen as the strokes above draw it.
// The ellipse inscribed in the box (right, bottom exclusive): every pixel whose centre lies
// strictly inside it is interior.
bool ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The arc that `arc` draws, closed by the radii from the box's centre to its ends, and
// the interior pixels whose directions from the centre the sweep takes in.
bool pie(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t start_x,
         int32_t start_y, int32_t end_x, int32_t end_y);
// The closed outline through the points (at least 2), and the interior by the even-odd
// rule: a pixel whose centre has an odd number of edge crossings at or left of it on its
// row. Memory in proportion to the points.
bool polygon(HDC dc, std::span<const POINT> points);
inline constexpr uint32_t FLOODFILLBORDER = 0;
inline constexpr uint32_t FLOODFILLSURFACE = 1;
// Fills with the selected brush, as a plain copy, the pixels joined to (x, y) through
// their four neighbours that are not of the colour (FLOODFILLBORDER) or that are of it
// (FLOODFILLSURFACE), compared as the surface stores them, inside the clip. False, and
// nothing filled, when the start point is outside the clip or does not qualify.
bool ext_flood_fill(HDC dc, int32_t x, int32_t y, COLORREF colour, uint32_t type);

// ---- Fonts and text ----------------------------------------------------------------
struct LOGFONTA {
    int32_t lfHeight = 0;  // pixels; positive: cell height; 0: a default of 16
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;   // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;  // tenths of a degree
    int32_t lfWeight = 400;     // 700 and above is bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};
inline constexpr uint8_t DEFAULT_CHARSET = 1;
struct TEXTMETRICA;  // not read by this library's callers; passed as null
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, uint32_t type,
                              intptr_t data);
// Reports the family when the system has it or a metric-compatible substitute for it.
// Returns the last callback result, or 1 when nothing was reported.
int enum_font_families(HDC dc, const char* family, FONTENUMPROCA callback, intptr_t data);
HFONT create_font_indirect(const LOGFONTA& font);

inline constexpr uint32_t TA_UPDATECP = 1;
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;
uint32_t set_text_align(HDC dc, uint32_t align);
int set_text_character_extra(HDC dc, int extra);
bool set_text_justification(HDC dc, int break_extra, int break_count);
// With TA_UPDATECP the text starts at the current position and moves it on.
bool text_out(HDC dc, int32_t x, int32_t y, const char* text, int count);
struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};
// The extent text_out covers with the selected font and the spacing settings: cx along
// the baseline (exactly how far text_out moves the current position), cy the cell height.
bool get_text_extent_point_32(HDC dc, const char* text, int count, SIZE* size);

}  // namespace platform::gdi
