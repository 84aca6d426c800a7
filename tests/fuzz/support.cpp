// Fuzz support: the start graph and its reset, arguments and attributes, figures,
// snapshots and the common checks (see support.h).
#include "support.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#endif
#endif

#include "platform/gdi.h"
#include "platform/gdi_pixels.h"
#include "platform/headless.h"
#include "surfaces.h"

namespace pixaro_fuzz {

using namespace pixaro;
namespace gdi = platform::gdi;
namespace headless = platform::headless;

namespace {

// Upper bound check_live_objects allows while a graph is open; once closed it allows none.
constexpr std::size_t MAX_LIVE_GDI_OBJECTS = 64;  // an open graph holds about 30

// Only set_custom_size updates these, and open_graph copies them into the session when an open
// succeeds, so a size set by calling gr_set_custom_size directly is not seen.
int32_t custom_width = 0;  // as the last gr_set_custom_size gave them
int32_t custom_height = 0;

// What the fuzzer knows of the open graph. open_graph writes it on a successful open and
// note_font_installed marks it; start_graph_open compares it with the start graph to decide
// whether start_input can keep the graph.
struct Session {
    int16_t driver = 0;  // of the open graph, after detection
    int16_t mode = 0;
    int32_t width = 0;  // the custom size it was opened with
    int32_t height = 0;
    bool fonts_installed = false;
};
Session session;
// Kept by reset_palette_model and by the targets; expected_read_back reads it.
PaletteModel palette;

constexpr int32_t START_WIDTH = 160;
constexpr int32_t START_HEIGHT = 120;
// Set once per run by select_start_driver.
int16_t start_driver = DRV_256_COLORS;

// Any difference from the start graph, or an installed font, makes start_input close and reopen.
bool start_graph_open() {
    return gr_is_open() && !session.fonts_installed && session.driver == start_driver &&
           session.mode == MODE_CUSTOM && session.width == START_WIDTH &&
           session.height == START_HEIGHT;
}

// Every driver but the desktop one is treated as indexed, so read-backs are palette indices.
bool palette_driver() {
    return session.driver != DRV_DESKTOP;
}

// Used only for the indexed drivers: a read-back must be below this count.
uint16_t colour_count() {
    switch (session.driver) {
        case DRV_MONO:
            return 2;
        case DRV_16_COLORS:
            return 16;
        default:
            return 256;
    }
}

// The RGB of each checked pixel of a surface, row-major, read straight from its stored
// values through `table` (its own colour table, or the one the window shows it through)
// rather than through the library's own copying code.
std::vector<uint32_t> copy_pixels(const gdi::Surface& surface,
                                  const std::array<gdi::RGBQUAD, 256>& table) {
    // Built once per call, so each indexed pixel costs one lookup; 256 entries cover every byte
    // index.
    std::array<uint32_t, 256> rgb_of{};
    for (std::size_t index = 0; index < rgb_of.size(); ++index)
        rgb_of[index] = gdi::rgb(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
    auto width = static_cast<std::size_t>(checked_width());
    auto height = static_cast<std::size_t>(checked_height());
    // Rows advance by the full surface width while only the checked width is copied: for a
    // 640-wide surface, row 3 starts at 1920 and its first 320 values are taken.
    auto stride = static_cast<std::size_t>(surface.width);
    std::vector<uint32_t> result(width * height);
    uint32_t* out = result.data();
    const uint32_t* rgb = rgb_of.data();
    for (std::size_t y = 0; y < height; ++y, out += width) {
        if (surface.indexed()) {
            const uint8_t* row = surface.indices.data() + y * stride;
            for (std::size_t x = 0; x < width; ++x)
                out[x] = rgb[row[x]];
        } else {
            const gdi::COLORREF* row = surface.words.data() + y * stride;
            for (std::size_t x = 0; x < width; ++x)
                out[x] = row[x] & 0x00FFFFFF;
        }
    }
    return result;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Leak checks exist only in AddressSanitizer builds; elsewhere the two functions below do nothing.
#define PIXARO_FUZZ_LEAK_CHECKS 1
#endif
#endif

void ignore_leaks_from_here() {
#ifdef PIXARO_FUZZ_LEAK_CHECKS
    __lsan_disable();
#endif
}

void stop_ignoring_leaks() {
#ifdef PIXARO_FUZZ_LEAK_CHECKS
    __lsan_enable();
#endif
}

// An unset variable means "256"; any other unknown value aborts the run and names the value.
void select_start_driver() {
    const char* name = std::getenv("PIXARO_FUZZ_DRIVER");
    std::string_view value = name != nullptr ? name : "256";
    if (value == "256") {
        start_driver = DRV_256_COLORS;
    } else if (value == "16") {
        start_driver = DRV_16_COLORS;
    } else if (value == "mono") {
        start_driver = DRV_MONO;
    } else if (value == "desktop") {
        start_driver = DRV_DESKTOP;
    } else {
        fail("PIXARO_FUZZ_DRIVER must be 256, 16, mono or desktop, not " + std::string(value));
    }
}

}  // namespace

// Aborting makes libFuzzer report the input as a crash and keep it.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pixaro fuzz: %s\n", what.c_str());
    std::abort();
}

void start_run() {
    const char* video = std::getenv("PIXARO_VIDEO");
    // Only the exact value "headless" is accepted.
    if (video == nullptr || std::string_view(video) != "headless") {
        fail("run with PIXARO_VIDEO=headless (scripts/fuzz.sh sets it)");
    }
    select_start_driver();
    // The first open loads the font configuration, once for the process. Its memory is
    // held through offsets that the leak checker cannot follow, so the checks libFuzzer
    // makes between inputs would report it: it is loaded here, out of their sight. A leak
    // of the open itself still shows at the next input that opens a graph.
    ignore_leaks_from_here();
    // Opens the start graph and drains what it left waiting, so the first input finds the graph
    // already open.
    start_input();
    end_input();
    stop_ignoring_leaks();
}

// ---- The graph of an input ------------------------------------------------------------------
void open_graph(int16_t driver, int16_t mode, std::string_view title) {
    // GR_NO_OPENGL still counts as opened; on any other failure the session keeps its previous
    // values.
    gr_open(driver, mode, title);
    int16_t result = gr_last_result();
    if (result == GR_OK || result == GR_NO_OPENGL) {
        session.driver = driver;
        session.mode = mode;
        session.width = custom_width;
        session.height = custom_height;
        session.fonts_installed = false;
        // A newly opened graph starts from its default palette, so the model follows it.
        reset_palette_model();
    }
}

// The size is recorded even if the library refuses it, and takes effect in the session only at the
// next successful open.
void set_custom_size(int32_t width, int32_t height) {
    gr_set_custom_size(width, height);
    custom_width = width;
    custom_height = height;
}

// Makes start_graph_open false, so the next input closes and reopens the graph, which frees the
// font's slot.
void note_font_installed() {
    session.fonts_installed = true;
}

void start_input() {
    if (!start_graph_open()) {
        gr_close();
        // The size must be set before the open, since open_graph records the current custom size.
        set_custom_size(START_WIDTH, START_HEIGHT);
        open_graph(start_driver, MODE_CUSTOM, "fuzz");
    }
    // Every later check assumes an open graph, so the run stops here.
    if (!gr_is_open()) fail("the start graph does not open: " + std::to_string(gr_last_result()));
    gr_defaults();
    // The window always shows the visual page: page 0 shown already needs no new copy.
    if (gr_get_visual_page() != 0) gr_set_visual_page(0);
    // Counts down so the loop ends with page 0 active after every page is cleared.
    for (int16_t page = PAGE_COUNT - 1; page >= 0; --page) {
        gr_set_active_page(page);
        gr_clear_device();
    }
    // A palette changed by the previous input survives on a kept graph; gr_defaults loads the
    // default palette, and the model is brought back to match it.
    reset_palette_model();
}

// read_key takes nothing from a closed graph, while key_pressed still sees what the
// window left: keys are dropped only while open.
void end_input() {
    // Waits first, so the events produced by this input are already queued before they are
    // drained.
    headless::wait_idle();
    while (gr_is_open() && key_pressed())
        read_key();
    while (gr_is_open() && mouse_event_waiting())
        read_mouse_event();
}

int16_t open_driver() {
    return session.driver;
}

int32_t surface_width() {
    // gr_max_x is the largest coordinate, so a 160-wide surface gives 159 + 1.
    return gr_is_open() ? gr_max_x() + 1 : 0;
}

int32_t surface_height() {
    return gr_is_open() ? gr_max_y() + 1 : 0;
}

int32_t checked_width() {
    // The start graph, 160x120, is checked whole; larger surfaces are capped at 320x240.
    return std::min(surface_width(), 320);
}

int32_t checked_height() {
    return std::min(surface_height(), 240);
}

PaletteModel& palette_model() {
    return palette;
}

void reset_palette_model() {
    PaletteRecord record;
    gr_default_palette(record);
    // Only the first `count` entries are copied, and their high bytes are cleared so they compare
    // equal to RGB pixel values.
    palette.entries.assign(record.entries.begin(), record.entries.begin() + record.count);
    for (uint32_t& entry : palette.entries)
        entry &= 0x00FFFFFF;
}

// On the desktop driver a colour reads back as itself, and this is known only when its high byte
// is zero. On indexed drivers the colour wraps modulo the entry count, and the lowest index with
// the same RGB is expected: with 16 entries, colour 18 maps to entry 2, and if entry 2 has the RGB
// of entry 0, the expected value is 0. An empty model gives no expectation.
bool expected_read_back(uint32_t colour, uint32_t& expected) {
    if (!palette_driver()) {
        expected = colour;
        return (colour & 0xFF000000) == 0;
    }
    if (palette.entries.empty()) return false;
    uint32_t rgb = palette.entries[colour % palette.entries.size()];
    auto first = std::find(palette.entries.begin(), palette.entries.end(), rgb);
    expected = static_cast<uint32_t>(first - palette.entries.begin());
    return true;
}

// ---- Arguments ---------------------------------------------------------------------------
bool mostly(FuzzedDataProvider& in) {
    // Once the input is used up, ConsumeIntegral gives 0 here, so callers take their anywhere
    // branch, which also yields its type's minimum.
    return in.ConsumeIntegral<uint8_t>() >= 64;
}

int16_t coordinate(FuzzedDataProvider& in) {
    // From -40 to 200, covering the 160x120 surface with a margin on every side; an exhausted
    // input gives -32768.
    if (mostly(in)) return in.ConsumeIntegralInRange<int16_t>(-40, 200);
    return in.ConsumeIntegral<int16_t>();
}

uint16_t small_or_any(FuzzedDataProvider& in, uint16_t small_limit) {
    if (mostly(in)) return in.ConsumeIntegralInRange<uint16_t>(0, small_limit);
    return in.ConsumeIntegral<uint16_t>();
}

uint32_t colour(FuzzedDataProvider& in) {
    // Half the time 0 to 300, which spans every palette index and goes a little past 255.
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<uint32_t>(0, 300);
    return in.ConsumeIntegral<uint32_t>();
}

FillPattern fill_pattern(FuzzedDataProvider& in) {
    FillPattern pattern{};
    for (uint8_t& row : pattern)
        row = in.ConsumeIntegral<uint8_t>();
    return pattern;
}

void apply_attributes(FuzzedDataProvider& in) {
    // Each set bit consumes its own argument bytes, so the same bytes feed different attributes
    // depending on the mask.
    uint8_t mask = in.ConsumeIntegral<uint8_t>();
    if (mask & 0x01) gr_set_color(colour(in));
    if (mask & 0x02) gr_set_bk_color(colour(in));
    if (mask & 0x04) {
        // Styles 0 to 6 (solid, dotted, centre, dashed, the user pattern, none), a few
        // out of range; thickness 1 and 3 (the wide pen) mostly.
        int16_t style = in.ConsumeIntegralInRange<int16_t>(-1, 7);
        uint16_t pattern = in.ConsumeIntegral<uint16_t>();
        // 3 appears twice, so the wide pen comes up twice as often as the other listed
        // thicknesses.
        uint16_t thickness = in.ConsumeBool() ? in.PickValueInArray({0, 1, 3, 3, 5})
                                              : in.ConsumeIntegral<uint16_t>();
        gr_set_line_style(style, pattern, thickness);
    }
    // Both ranges reach one or two values past each end, so refused arguments are tried too.
    if (mask & 0x08) gr_set_fill_style(in.ConsumeIntegralInRange<int16_t>(-1, 13), colour(in));
    if (mask & 0x10) gr_set_fill_pattern(fill_pattern(in), colour(in));
    if (mask & 0x20) gr_set_write_mode(in.ConsumeIntegralInRange<int16_t>(-2, 34));
}

// ---- Figures -------------------------------------------------------------------------------
namespace {
// The first five entries of FIGURE_NAMES; under_pen_only limits the kind to 0 to 4.
constexpr int PEN_FIGURES = 5;  // line, line_to, rectangle, arc, circle
// Indexed by kind, so the order must match the cases in draw.
constexpr std::string_view FIGURE_NAMES[] = {"gr_line",      "gr_line_to",     "gr_rectangle",
                                             "gr_arc",       "gr_circle",      "gr_bar",
                                             "gr_put_pixel", "gr_out_text_xy", "gr_clear_viewport"};
constexpr int FIGURE_KINDS = sizeof(FIGURE_NAMES) / sizeof(FIGURE_NAMES[0]);
}  // namespace

// Every argument is consumed whatever the kind, so the byte layout of a figure does not depend on
// which one is drawn; only the text depends on the kind.
Figure figure(FuzzedDataProvider& in, bool under_pen_only) {
    Figure made;
    made.kind =
        in.ConsumeIntegralInRange<int>(0, (under_pen_only ? PEN_FIGURES : FIGURE_KINDS) - 1);
    made.x1 = coordinate(in);
    made.y1 = coordinate(in);
    made.x2 = coordinate(in);
    made.y2 = coordinate(in);
    made.a = small_or_any(in, 720);
    made.b = small_or_any(in, 720);
    made.c = small_or_any(in, 200);
    made.d = small_or_any(in, 200);
    if (made.kind == 7) made.text = in.ConsumeRandomLengthString(64);
    return made;
}

// Kinds 8 and above clear the viewport. A pixel takes `a` as its colour.
void draw(const Figure& f) {
    switch (f.kind) {
        case 0:
            gr_line(f.x1, f.y1, f.x2, f.y2);
            break;
        case 1:
            gr_move_to(f.x1, f.y1);
            gr_line_to(f.x2, f.y2);
            break;
        case 2:
            gr_rectangle(f.x1, f.y1, f.x2, f.y2);
            break;
        case 3:
            gr_arc(f.x1, f.y1, f.a, f.b, f.c, f.d);
            break;
        case 4:
            gr_circle(f.x1, f.y1, f.c);
            break;
        case 5:
            gr_bar(f.x1, f.y1, f.x2, f.y2);
            break;
        case 6:
            gr_put_pixel(f.x1, f.y1, f.a);
            break;
        case 7:
            gr_out_text_xy(f.x1, f.y1, f.text);
            break;
        default:
            gr_clear_viewport();
            break;
    }
}

std::string_view figure_name(const Figure& f) {
    // A kind made by figure is always in 0 to 8.
    return FIGURE_NAMES[f.kind];
}

// ---- Snapshots and checks -------------------------------------------------------------------
std::vector<uint32_t> active_page_pixels() {
    // The draw lock is held for the whole copy, and the page's own colour table translates its
    // indices.
    DrawLock lock(state.draw_lock);
    const gdi::Surface& page = *state.page_dc.get()->surface;
    return copy_pixels(page, page.colour_table);
}

std::vector<uint32_t> window_pixels() {
    // The wait lets the window handle all it was sent before it is read.
    headless::wait_idle();
    std::vector<uint32_t> shown = headless::window_pixels();
    int32_t width = surface_width();
    // The window must hold exactly the surface's pixel count, or the row slicing below would be
    // wrong.
    if (shown.size() != static_cast<std::size_t>(width) * surface_height()) {
        fail("the window holds " + std::to_string(shown.size()) + " pixels, not the surface's");
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(checked_width()) * checked_height());
    // Keeps only the top-left checked region, stepping through the shown rows by the full surface
    // width.
    for (int32_t y = 0; y < checked_height(); ++y) {
        auto row = shown.begin() + static_cast<std::ptrdiff_t>(y) * width;
        pixels.insert(pixels.end(), row, row + checked_width());
    }
    return pixels;
}

namespace {
// Turns a flat index into "x,y": at width 160, index 321 gives "1,2".
std::string point_name(std::size_t at) {
    int32_t width = checked_width();
    return std::to_string(static_cast<int32_t>(at) % width) + "," +
           std::to_string(static_cast<int32_t>(at) / width);
}
}  // namespace

// Both run after every input over every checked pixel, so they work out a pixel's point
// only where the pixel is of interest; the first compares whole rows before pixels.
void check_unchanged_outside(std::string_view what, const std::vector<uint32_t>& before,
                             const std::vector<uint32_t>& after, const Rect& kept) {
    auto width = static_cast<std::size_t>(checked_width());
    // A closed graph gives width 0; without this return the loop step would be 0 and the loop
    // would never end.
    if (width == 0) return;
    for (std::size_t start = 0; start < before.size(); start += width) {
        const uint32_t* first = before.data() + start;
        const uint32_t* second = after.data() + start;
        // Equal rows are skipped in one comparison, and pixel-by-pixel work happens only in a row
        // that differs.
        if (std::memcmp(first, second, width * sizeof(uint32_t)) == 0) continue;
        auto y = static_cast<int32_t>(start / width);
        for (std::size_t x = 0; x < width; ++x) {
            // The first differing pixel outside `kept` aborts the run.
            if (first[x] == second[x] || kept.contains(static_cast<int32_t>(x), y)) continue;
            fail(std::string(what) + " changed " + point_name(start + x) + " from " +
                 std::to_string(first[x]) + " to " + std::to_string(second[x]));
        }
    }
}

void check_filled(std::string_view what, const std::vector<uint32_t>& picture, const Rect& filled,
                  uint32_t rgb) {
    int32_t width = checked_width();
    const uint32_t* pixels = picture.data();
    for (std::size_t at = 0; at < picture.size(); ++at) {
        // The point is computed only for a pixel that differs from `rgb`.
        if (pixels[at] == rgb) continue;
        int32_t x = static_cast<int32_t>(at) % width;
        int32_t y = static_cast<int32_t>(at) / width;
        if (filled.contains(x, y)) {
            fail(std::string(what) + " left " + point_name(at) + " at " +
                 std::to_string(picture[at]) + ", not " + std::to_string(rgb));
        }
    }
}

void trace_operation(std::string_view name) {
    // Read once per process, on the first call.
    static const bool tracing = std::getenv("PIXARO_FUZZ_TRACE") != nullptr;
    if (tracing)
        std::fprintf(stderr, "pixaro fuzz: %.*s\n", static_cast<int>(name.size()), name.data());
}

void check_result(std::string_view call) {
    int16_t result = gr_last_result();
    // Accepts only codes from GR_ALREADY_OPEN up to GR_OK.
    if (result > GR_OK || result < GR_ALREADY_OPEN) {
        fail(std::string(call) + " left the result code " + std::to_string(result));
    }
}

void check_pixel(std::string_view call, int16_t x, int16_t y) {
    uint32_t value = gr_get_pixel(x, y);
    // A closed graph must give 0; the desktop driver must give an RGB with a zero high byte, or
    // CLR_INVALID; an indexed driver must give an index below its colour count.
    bool valid = !gr_is_open()                   ? value == 0
                 : session.driver == DRV_DESKTOP ? value <= 0x00FFFFFF || value == gdi::CLR_INVALID
                                                 : value < colour_count();
    if (!valid) {
        fail(std::string(call) + ": gr_get_pixel(" + std::to_string(x) + ", " + std::to_string(y) +
             ") gave " + std::to_string(value));
    }
}

void check_live_objects(std::string_view call) {
    std::size_t live = gdi::live_objects_total();
    std::size_t allowed = gr_is_open() ? MAX_LIVE_GDI_OBJECTS : 0;
    if (live > allowed) {
        fail(std::string(call) + " left " + std::to_string(live) + " gdi objects alive");
    }
}

void check_window_shows_visual_page(std::string_view call) {
    if (!gr_is_open()) return;
    std::vector<uint32_t> shown = window_pixels();
    std::vector<uint32_t> page;
    {
        DrawLock lock(state.draw_lock);  // the page stays put while it is read
        // A scratch context selects the visual page for reading; it restores the old selection and
        // is deleted afterwards, so check_live_objects sees no extra object.
        gdi::HDC reader = gdi::create_compatible_dc(nullptr);
        gdi::HBITMAP held = gdi::select_object(reader, state.pages[gr_get_visual_page()]);
        // The window shows a page through the current colours, which a page that is not
        // the active one takes only when it next becomes active.
        const gdi::Surface& visual = *reader->surface;
        // Starts from the page's own table and overlays the current colours, limited to the page's
        // table size.
        std::array<gdi::RGBQUAD, 256> table = visual.colour_table;
        std::size_t current =
            std::min<std::size_t>(state.colour_table.size(), visual.colour_table_size);
        std::copy_n(state.colour_table.begin(), current, table.begin());
        page = copy_pixels(visual, table);
        gdi::select_object(reader, held);
        gdi::delete_dc(reader);
    }
    // NOWHERE contains no point, since x2 is below x1, so every checked pixel is compared.
    check_unchanged_outside(std::string(call) + ": the window against the visual page", page, shown,
                            NOWHERE);
}

}  // namespace pixaro_fuzz
