// Fuzz support: what the fuzz targets share. The graph an input starts from (kept open
// across inputs and reset between them), the arguments an input supplies (coordinates,
// colours, and the drawing attributes every drawing call carries), the random figure a
// check draws, snapshots of a page and of the window, and the checks that hold after any
// call. Targets run on the headless display only (PIXARO_VIDEO=headless).
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pixaro/pixaro.h"

namespace pixaro_fuzz {

[[noreturn]] void fail(const std::string& what);
// For LLVMFuzzerInitialize: stops at once unless the headless display is selected, takes
// the start graph's driver from the environment, and opens the start graph.
void start_run();

// ---- The graph of an input ------------------------------------------------------------------
// Every input starts from the same graph, of a small custom size so that drawing and
// whole-surface checks stay fast. Its driver is the run's: PIXARO_FUZZ_DRIVER=256 (the
// default), 16, mono or desktop, since opening a graph takes a few milliseconds, as much
// as an input's calls.

// Brings the graph to the input's starting state: open with the run's driver (kept from
// the previous input unless that one closed it, opened another or installed a font),
// defaults applied, every page cleared, the palette model reset. With end_input, which
// waits until the window has handled all the input sent and drops the keys and mouse
// events left waiting,
// an input run again alone meets the same state.
void start_input();
void end_input();
// Opens a graph as an input asks, keeping track of what is open.
void open_graph(int16_t driver, int16_t mode, std::string_view title);
void set_custom_size(int32_t width, int32_t height);
void note_font_installed();

// What the fuzzer knows of the open graph.
int16_t open_driver();
int32_t surface_width();   // 0 while closed
int32_t surface_height();  // 0 while closed
// The part of the surface the snapshots and checks cover: all of the start graph, the
// top-left 320x240 of a larger one.
int32_t checked_width();
int32_t checked_height();

// The palette as the calls loaded it (palette drivers): entries and how many are loaded.
// Updated by the targets after a palette call that succeeded.
struct PaletteModel {
    std::vector<uint32_t> entries;  // RGB of entries 0 to size - 1
};
PaletteModel& palette_model();
void reset_palette_model();  // to the driver's default palette, as gr_defaults loads it
// The value gr_get_pixel must give for a pixel drawn in a colour, when that is known.
bool expected_read_back(uint32_t colour, uint32_t& expected);

// ---- Arguments ---------------------------------------------------------------------------
// True for three values of the input's next byte in four. Arguments are mostly near the
// surface, where drawing shows and costs little, and sometimes anywhere in their range,
// where the overflows are but a figure may take a thousand times as long to draw.
bool mostly(FuzzedDataProvider& in);
// Mostly near the surface, sometimes anywhere in the 16-bit range.
int16_t coordinate(FuzzedDataProvider& in);
uint16_t small_or_any(FuzzedDataProvider& in, uint16_t small_limit);
uint32_t colour(FuzzedDataProvider& in);
pixaro::FillPattern fill_pattern(FuzzedDataProvider& in);

// The attributes a drawing call carries. A leading mask byte says which of them the call
// sets; the others stay as the earlier calls left them.
void apply_attributes(FuzzedDataProvider& in);

// A figure drawn by a check: a line, a rectangle, an arc, a circle, a bar, a pixel or a
// text, with viewport-relative coordinates drawn from the input. `under_pen_only` keeps
// to the figures the write mode governs.
struct Figure {
    int kind = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint16_t a = 0, b = 0, c = 0, d = 0;
    std::string text;
};
Figure figure(FuzzedDataProvider& in, bool under_pen_only);
void draw(const Figure& figure);
std::string_view figure_name(const Figure& figure);

// ---- Snapshots and checks -------------------------------------------------------------------
// This file's functions are built without the fuzzer's coverage: they are the fuzzer's own
// loops over every pixel, not the library's paths.
//
// The RGB of every checked pixel of the active page, row-major, read in one copy.
std::vector<uint32_t> active_page_pixels();
// The RGB the window shows at every checked pixel, row-major, once it has handled all it
// was sent.
std::vector<uint32_t> window_pixels();

// A rectangle of surface points, corners inclusive.
struct Rect {
    int32_t x1, y1, x2, y2;
    bool contains(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
inline constexpr Rect NOWHERE{0, 0, -1, -1};

// Every pixel outside `kept` is the same in both pictures.
void check_unchanged_outside(std::string_view what, const std::vector<uint32_t>& before,
                             const std::vector<uint32_t>& after, const Rect& kept);
// Every pixel inside `filled` is `rgb`.
void check_filled(std::string_view what, const std::vector<uint32_t>& picture, const Rect& filled,
                  uint32_t rgb);

// One call a target can make: its name for reports, and what it does with the input.
struct Operation {
    std::string_view name;
    void (*run)(FuzzedDataProvider& in);
};

// The operation the input names next in `table`.
inline const Operation& next_operation(FuzzedDataProvider& in, std::span<const Operation> table) {
    return table[in.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
}

// With PIXARO_FUZZ_TRACE set, prints the name of each operation as it starts, so that a
// failing input's calls can be read.
void trace_operation(std::string_view name);

// Runs up to `limit` operations that the input names from `table`, each followed by
// `check` with its name, until the input is used up.
template <typename Check>
void run_operations(FuzzedDataProvider& in, std::span<const Operation> table, int limit,
                    Check check) {
    for (int count = 0; count < limit && in.remaining_bytes() > 0; ++count) {
        const Operation& operation = next_operation(in, table);
        trace_operation(operation.name);
        operation.run(in);
        check(operation.name);
    }
}

// The result code is one of the library's.
void check_result(std::string_view call);
// A pixel read back is a colour of the driver.
void check_pixel(std::string_view call, int16_t x, int16_t y);
// The gdi objects alive stay few while open, and none are left once closed.
void check_live_objects(std::string_view call);
// The window, once it has handled what it was sent, shows the visual page pixel for pixel,
// with no repaint asked for: drawing reaches the window as it reaches the page.
void check_window_shows_visual_page(std::string_view call);

}  // namespace pixaro_fuzz
