// libFuzzer target: an input is a sequence of library calls with their arguments (every
// gr_ operation, key_pressed, read_key while a key waits, and key presses, typed
// characters and close requests on the headless display), run with the graph open,
// closed and reopened. After every call it checks what must hold whatever the calls
// were: the result code is one of the library's, pixels read back are colours of the
// driver, the platform objects alive stay few, and the window, once exposed, shows the
// visual page through that page's colour table, pixel for pixel.
//
// Runs on the headless display only (PIXARO_VIDEO=headless, set by scripts/fuzz.sh).
// Each input starts from a 256-colour 320x200 graph with its defaults and clear pages: the
// previous input's graph reset, or a fresh one when that had another driver or mode or
// installed fonts; so an input meets the same state when it is run again alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pixaro/pixaro.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "surfaces.h"

namespace {

using namespace pixaro;
namespace headless = platform::headless;

constexpr int MAX_CALLS = 64;  // per input: long enough for any order, short enough to be fast
constexpr std::size_t MAX_LIVE_GDI_OBJECTS = 64;  // an open graph holds about 30
constexpr int16_t DRIVER_CHOICES[] = {
    DRV_DETECT, DRV_MONO, DRV_16_COLORS, DRV_256_COLORS, DRV_DESKTOP, 4, -1};
constexpr int16_t MODE_CHOICES[] = {MODE_320X200,
                                    MODE_640X200,
                                    MODE_640X350,
                                    MODE_640X480,
                                    MODE_720X350,
                                    MODE_800X600,
                                    MODE_CUSTOM,
                                    MODE_SYSTEM_DEFAULT,
                                    0,
                                    9,
                                    14,
                                    -3};

// What the fuzzer remembers between calls and inputs.
constexpr int16_t DEFAULT_DRIVER = DRV_256_COLORS;
constexpr int16_t DEFAULT_MODE = MODE_320X200;

struct Session {
    int16_t driver = DEFAULT_DRIVER;  // of the open graph, after detection
    int16_t mode = DEFAULT_MODE;
    bool fonts_installed = false;
};
Session session;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "pixaro fuzz: %s\n", what.c_str());
    std::abort();
}

// ---- Arguments ---------------------------------------------------------------------------
int16_t coordinate(FuzzedDataProvider& in) {
    // Mostly near the surface, sometimes anywhere in the 16-bit range.
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<int16_t>(-40, 700);
    return in.ConsumeIntegral<int16_t>();
}

uint16_t small_or_any(FuzzedDataProvider& in, uint16_t small_limit) {
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<uint16_t>(0, small_limit);
    return in.ConsumeIntegral<uint16_t>();
}

uint32_t colour(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return in.ConsumeIntegralInRange<uint32_t>(0, 300);
    return in.ConsumeIntegral<uint32_t>();
}

std::string text(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(300);
}

// ---- Opening ---------------------------------------------------------------------------
void open_graph(int16_t driver, int16_t mode, std::string_view title) {
    gr_open(driver, mode, title);
    int16_t result = gr_last_result();
    if (result == GR_OK || result == GR_NO_OPENGL) {
        session.driver = driver;
        session.mode = mode;
        session.fonts_installed = false;
    }
}

// Brings the graph to the input's starting state: open with the default driver and mode,
// defaults applied, every page cleared, no key waiting. The graph of the previous input
// is kept when it is that one, as opening takes far longer than the calls.
void start_input() {
    bool reopen = !gr_is_open() || session.fonts_installed || session.driver != DEFAULT_DRIVER ||
                  session.mode != DEFAULT_MODE;
    if (reopen) {
        gr_close();
        open_graph(DEFAULT_DRIVER, DEFAULT_MODE, "fuzz");
    }
    if (!gr_is_open()) fail("the default graph does not open: " + std::to_string(gr_last_result()));
    gr_defaults();
    for (int16_t page = PAGE_COUNT - 1; page >= 0; --page) {
        gr_set_active_page(page);
        gr_clear_device();
    }
    headless::wait_idle();
    while (key_pressed())
        read_key();
}

// ---- Checks ------------------------------------------------------------------------------
void check_result(std::string_view call) {
    int16_t result = gr_last_result();
    if (result > GR_OK || result < GR_ALREADY_OPEN) {
        fail(std::string(call) + " left the result code " + std::to_string(result));
    }
}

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

void check_pixel(std::string_view call, int16_t x, int16_t y) {
    uint32_t value = gr_get_pixel(x, y);
    bool valid = !gr_is_open() ? value == 0
                 : session.driver == DRV_DESKTOP
                     ? value <= 0x00FFFFFF || value == platform::gdi::CLR_INVALID
                     : value < colour_count();
    if (!valid) {
        fail(std::string(call) + ": gr_get_pixel(" + std::to_string(x) + ", " + std::to_string(y) +
             ") gave " + std::to_string(value));
    }
}

void check_live_objects(std::string_view call) {
    std::size_t live = platform::gdi::live_objects_total();
    std::size_t allowed = gr_is_open() ? MAX_LIVE_GDI_OBJECTS : 0;
    if (live > allowed) {
        fail(std::string(call) + " left " + std::to_string(live) + " gdi objects alive");
    }
}

// The part of the window [left, right) x [top, bottom) against the visual page, read
// through the page's own colour table, after the whole window was exposed and repainted.
struct Area {
    int32_t left, top, right, bottom;
};

void check_window_shows_visual_page(std::string_view call, Area area) {
    if (!gr_is_open()) return;
    headless::expose(0, 0, state.surface_max.x + 1, state.surface_max.y + 1);
    headless::wait_idle();
    DrawLock lock(state.draw_lock);  // the page stays put while it is read
    platform::gdi::HDC reader = platform::gdi::create_compatible_dc(nullptr);
    platform::gdi::HBITMAP held =
        platform::gdi::select_object(reader, state.pages[state.visual_page]);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            uint32_t page = platform::gdi::get_pixel(reader, x, y);
            uint32_t shown = headless::window_pixel(x, y);
            if (page != shown) {
                fail(std::string(call) + ": the window shows " + std::to_string(shown) + " at " +
                     std::to_string(x) + "," + std::to_string(y) + " where the visual page holds " +
                     std::to_string(page));
            }
        }
    }
    platform::gdi::select_object(reader, held);
    platform::gdi::delete_dc(reader);
}

Area whole_window() {
    return Area{0, 0, state.surface_max.x + 1, state.surface_max.y + 1};
}

// After every call: the result, pixels read at the input's point and at two fixed ones
// (one outside), the live objects, and the window's row and column through that point
// (the whole window is compared at the end of each input, as that takes longer).
void check_after(std::string_view call, int16_t x, int16_t y) {
    check_result(call);
    check_pixel(call, x, y);
    check_pixel(call, -1, 0);
    check_pixel(call, 0, 0);
    check_live_objects(call);
    Area window = whole_window();
    int32_t row = std::clamp<int32_t>(y, 0, window.bottom - 1);
    int32_t column = std::clamp<int32_t>(x, 0, window.right - 1);
    check_window_shows_visual_page(call, Area{0, row, window.right, row + 1});
    check_window_shows_visual_page(call, Area{column, 0, column + 1, window.bottom});
}

// ---- Calls -------------------------------------------------------------------------------
PaletteRecord palette_record(FuzzedDataProvider& in) {
    PaletteRecord record;
    record.count = small_or_any(in, 260);
    for (uint32_t& entry : record.entries) {
        if (in.remaining_bytes() == 0) break;
        entry = in.ConsumeIntegral<uint32_t>();
    }
    return record;
}

FillPattern fill_pattern(FuzzedDataProvider& in) {
    FillPattern pattern{};
    for (uint8_t& row : pattern)
        row = in.ConsumeIntegral<uint8_t>();
    return pattern;
}

// Runs one call chosen by the input; returns its name.
std::string_view run_call(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 43)) {
        case 0: {
            int16_t driver = in.PickValueInArray(DRIVER_CHOICES);
            int16_t mode = in.PickValueInArray(MODE_CHOICES);
            open_graph(driver, mode, text(in));
            return "gr_open";
        }
        case 1:
            gr_close();
            return "gr_close";
        case 2:
            gr_set_custom_size(in.ConsumeIntegralInRange<int32_t>(-5, 700),
                               in.ConsumeIntegralInRange<int32_t>(-5, 500));
            return "gr_set_custom_size";
        case 3:
            gr_set_active_page(in.ConsumeIntegralInRange<int16_t>(-2, 5));
            return "gr_set_active_page";
        case 4:
            gr_set_opengl_target(in.ConsumeBool());
            return "gr_set_opengl_target";
        case 5: {
            PaletteRecord record;
            gr_default_palette(record);
            if (record.count > 256)
                fail("gr_default_palette gave a count of " + std::to_string(record.count));
            return "gr_default_palette";
        }
        case 6:
            gr_set_all_palette(palette_record(in));
            return "gr_set_all_palette";
        case 7:
            gr_set_rgb_palette(small_or_any(in, 260), small_or_any(in, 255), small_or_any(in, 255),
                               small_or_any(in, 255));
            return "gr_set_rgb_palette";
        case 8:
            gr_set_color(colour(in));
            return "gr_set_color";
        case 9:
            gr_set_bk_color(colour(in));
            return "gr_set_bk_color";
        case 10:
            gr_move_to(coordinate(in), coordinate(in));
            return "gr_move_to";
        case 11:
            gr_set_line_style(in.ConsumeIntegralInRange<int16_t>(-1, 7),
                              in.ConsumeIntegral<uint16_t>(), small_or_any(in, 8));
            return "gr_set_line_style";
        case 12:
            gr_set_fill_style(in.ConsumeIntegralInRange<int16_t>(-1, 13), colour(in));
            return "gr_set_fill_style";
        case 13:
            gr_set_fill_pattern(fill_pattern(in), colour(in));
            return "gr_set_fill_pattern";
        case 14:
            gr_set_write_mode(in.ConsumeIntegralInRange<int16_t>(-2, 34));
            return "gr_set_write_mode";
        case 15:
            gr_set_viewport(coordinate(in), coordinate(in), coordinate(in), coordinate(in),
                            in.ConsumeBool());
            return "gr_set_viewport";
        case 16:
            gr_set_aspect_ratio(small_or_any(in, 20000), small_or_any(in, 20000));
            return "gr_set_aspect_ratio";
        case 17:
            gr_put_pixel(coordinate(in), coordinate(in), colour(in));
            return "gr_put_pixel";
        case 18:
            gr_get_pixel(coordinate(in), coordinate(in));
            return "gr_get_pixel";
        case 19:
            gr_line_to(coordinate(in), coordinate(in));
            return "gr_line_to";
        case 20:
            gr_line(coordinate(in), coordinate(in), coordinate(in), coordinate(in));
            return "gr_line";
        case 21:
            gr_rectangle(coordinate(in), coordinate(in), coordinate(in), coordinate(in));
            return "gr_rectangle";
        case 22:
            gr_bar(coordinate(in), coordinate(in), coordinate(in), coordinate(in));
            return "gr_bar";
        case 23:
            gr_arc(coordinate(in), coordinate(in), small_or_any(in, 720), small_or_any(in, 720),
                   small_or_any(in, 400), small_or_any(in, 400));
            return "gr_arc";
        case 24:
            gr_circle(coordinate(in), coordinate(in), small_or_any(in, 400));
            return "gr_circle";
        case 25:
            gr_clear_viewport();
            return "gr_clear_viewport";
        case 26:
            gr_clear_device();
            return "gr_clear_device";
        case 27: {
            static constexpr const char* FAMILIES[] = {
                "Arial", "Courier New", "MS Sans Serif", "Times New Roman", "No Such Family", ""};
            bool known = in.ConsumeBool();
            std::string name = known ? FAMILIES[in.ConsumeIntegralInRange<int>(0, 5)] : text(in);
            int16_t slot = gr_install_font(name);
            if (slot < -1 || slot >= FONT_SLOT_COUNT)
                fail("gr_install_font gave slot " + std::to_string(slot));
            session.fonts_installed = session.fonts_installed || slot >= 0;
            return "gr_install_font";
        }
        case 28:
            gr_set_text_style(in.ConsumeIntegral<uint16_t>(), small_or_any(in, 720),
                              small_or_any(in, 100));
            return "gr_set_text_style";
        case 29:
            gr_set_text_justify(in.ConsumeIntegralInRange<int16_t>(-1, 3),
                                in.ConsumeIntegralInRange<int16_t>(-1, 3));
            return "gr_set_text_justify";
        case 30:
            gr_set_text_spacing(small_or_any(in, 20), small_or_any(in, 20));
            return "gr_set_text_spacing";
        case 31:
            gr_out_text(text(in));
            return "gr_out_text";
        case 32:
            gr_out_text_xy(coordinate(in), coordinate(in), text(in));
            return "gr_out_text_xy";
        case 33:
            key_pressed();
            return "key_pressed";
        case 34:
            if (key_pressed()) read_key();
            return "read_key";
        case 35:
            headless::press_key(in.ConsumeIntegral<uint8_t>(), in.ConsumeBool(), in.ConsumeBool(),
                                in.ConsumeBool());
            return "press_key";
        case 36:
            headless::type_char(in.ConsumeIntegral<uint8_t>());
            return "type_char";
        case 37:
            headless::close_box();
            return "close_box";
        case 38:
            gr_defaults();
            return "gr_defaults";
        case 39:
            delay_ms(in.ConsumeIntegralInRange<uint16_t>(0, 2));
            return "delay_ms";
        case 40: {
            int16_t driver = 5, mode = 5;
            gr_detect(driver, mode);
            if (driver != DRV_DESKTOP || mode != MODE_SYSTEM_DEFAULT) fail("gr_detect changed");
            return "gr_detect";
        }
        case 41:
            gr_max_x();
            gr_max_y();
            gr_is_open();
            return "gr_max_x";
        case 42:
            headless::expose(
                in.ConsumeIntegralInRange<int>(-10, 700), in.ConsumeIntegralInRange<int>(-10, 500),
                in.ConsumeIntegralInRange<int>(-10, 700), in.ConsumeIntegralInRange<int>(-10, 500));
            return "expose";
        default:
            headless::wait_idle();
            return "wait_idle";
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* video = std::getenv("PIXARO_VIDEO");
    if (video == nullptr || std::string_view(video) != "headless") {
        fail("run with PIXARO_VIDEO=headless (scripts/fuzz.sh sets it)");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    start_input();
    for (int call = 0; call < MAX_CALLS && in.remaining_bytes() > 0; ++call) {
        std::string_view name = run_call(in);
        check_after(name, coordinate(in), coordinate(in));
    }
    check_window_shows_visual_page("the input's calls", whole_window());
    return 0;
}
