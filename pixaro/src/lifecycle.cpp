// pixaro lifecycle: the GraphState record, the driver and mode tables, opening and
// closing the graph, the defaults, the small queries, and the graph unit's start-up and
// finalisation (run by static initialisation, before the keyboard unit's start-up).
#include <optional>

#include "key_script.h"
#include "state.h"

namespace pixaro {

GraphState state;

namespace {

constexpr std::string_view DEFAULT_TITLE = "Pixaro 1.1";
constexpr uint32_t CAPTIONED_STYLE =
    windowing::WS_CAPTION | windowing::WS_SYSMENU | windowing::WS_MINIMIZEBOX;
constexpr int32_t NEVER_FITS = 65535;

struct DriverFormat {
    uint8_t bits_per_pixel;
    bool palette_mode;
};

struct ClientSize {
    int32_t width;
    int32_t height;
};

int32_t frame_x() {
    return 2 * windowing::get_system_metrics(windowing::SM_CXDLGFRAME);
}
int32_t frame_y() {
    return 2 * windowing::get_system_metrics(windowing::SM_CYDLGFRAME) +
           windowing::get_system_metrics(windowing::SM_CYCAPTION);
}

int desktop_bits_per_pixel() {
    windowing::HWND desktop = windowing::get_desktop_window();
    gdi::HDC dc = windowing::get_dc(desktop);
    int bits = gdi::get_device_caps(dc, gdi::BITSPIXEL);
    windowing::release_dc(desktop, dc);
    return bits;
}

// The driver table: depth and palette of the pages, or nothing for an unknown code.
std::optional<DriverFormat> driver_format(int16_t driver) {
    switch (driver) {
        case DRV_MONO:
            return DriverFormat{1, true};
        case DRV_16_COLORS:
            return DriverFormat{4, true};
        case DRV_256_COLORS:
            return DriverFormat{8, true};
        case DRV_DESKTOP:
            return DriverFormat{static_cast<uint8_t>(desktop_bits_per_pixel()), false};
        default:
            return std::nullopt;
    }
}

// The client size of MODE_CUSTOM. A size that is not positive never fits.
ClientSize custom_client_size() {
    if (state.custom_size.width <= 0 || state.custom_size.height <= 0)
        return {NEVER_FITS, NEVER_FITS};
    return {state.custom_size.width, state.custom_size.height};
}

// The mode table: the client size a mode is built around.
ClientSize mode_client_size(int16_t mode, int32_t fx, int32_t fy) {
    switch (mode) {
        case MODE_320X200:
            return {320, 200};
        case MODE_640X200:
            return {640, 200};
        case MODE_640X350:
            return {640, 350};
        case MODE_640X480:
            return {640, 480};
        case MODE_720X350:
            return {720, 350};
        case MODE_800X600:
            return {800, 600};
        case MODE_1024X768:
            return {1024, 768};
        case MODE_1280X1024:
            return {1280, 1024};
        case MODE_SYSTEM_DEFAULT:
            return {-fx, -fy};
        case MODE_SCREEN_FRAMED:
            return {state.screen.width - fx, state.screen.height - fy};
        case MODE_FULL_SCREEN:
            return {state.screen.width, state.screen.height};
        case MODE_CUSTOM:
            return custom_client_size();
        default:
            return {NEVER_FITS, NEVER_FITS};
    }
}

bool fits_screen(int64_t width, int64_t height) {
    return width <= state.screen.width && height <= state.screen.height;
}

// Turns driver and mode into the window's outer size, style and page format. The outer
// size is summed in 64 bits: a custom size near the integer limit must not wrap around
// into one that seems to fit. Returns GR_OK, GR_BAD_MODE or GR_BAD_DRIVER.
int16_t resolve_mode() {
    int32_t fx = frame_x();
    int32_t fy = frame_y();
    ClientSize client = mode_client_size(state.mode, fx, fy);
    int64_t outer_width = int64_t{client.width} + fx;
    int64_t outer_height = int64_t{client.height} + fy;
    if (fits_screen(outer_width, outer_height)) {
        state.window_size.width = static_cast<int32_t>(outer_width);
        state.window_size.height = static_cast<int32_t>(outer_height);
        state.window_style = CAPTIONED_STYLE;
    } else if (fits_screen(client.width, client.height)) {
        state.window_size.width = client.width;
        state.window_size.height = client.height;
        state.window_style = windowing::WS_POPUP;
    } else {
        return GR_BAD_MODE;
    }
    std::optional<DriverFormat> format = driver_format(state.driver);
    if (!format) return GR_BAD_DRIVER;
    state.bits_per_pixel = format->bits_per_pixel;
    state.palette_mode = format->palette_mode;
    if (state.palette_mode) state.colour_count = static_cast<uint16_t>(1u << state.bits_per_pixel);
    return GR_OK;
}

// GR_OK, or GR_NO_WINDOW when the thread cannot be made.
int16_t start_window_thread() {
    state.window_thread = threads::create_thread(window_thread_main, state.window_title.data());
    if (state.window_thread == nullptr) return GR_NO_WINDOW;
    threads::set_thread_priority(state.window_thread, threads::Priority::above_normal);
    return GR_OK;
}

// The handshakes with the window thread look again after this long: the thread starts
// or ends within a few milliseconds, and every gr_open and gr_close waits for it.
constexpr uint32_t HANDSHAKE_POLL_MS = 1;

// The open handshake: waits until the window reports itself open (GR_OK) or the window
// thread reports a failure, which it stores as the result code; returns that code.
int16_t await_window() {
    while (!state.is_open.load(std::memory_order_acquire) && result() == GR_OK)
        threads::sleep(HANDSHAKE_POLL_MS);
    return result();
}

// Lets the window thread's handle go; the thread ends by itself.
void release_window_thread() {
    threads::close_handle(state.window_thread);
    state.window_thread = nullptr;
}

// Waits until the window thread has ended (after a failed handshake, or after gr_close
// asked the window to go), then lets its handle go.
void join_window_thread() {
    while (threads::get_exit_code_thread(state.window_thread) == threads::STILL_ACTIVE) {
        threads::sleep(HANDSHAKE_POLL_MS);
    }
    release_window_thread();
}

// A close on the window thread leaves the thread's handle behind: whoever comes next
// waits for that thread's end before touching the record, unless it is that thread
// itself, which can only let the handle go.
void settle_window_thread() {
    if (state.window_thread == nullptr) return;
    if (state.window_thread_id.load() == std::this_thread::get_id()) {
        release_window_thread();
    } else {
        join_window_thread();
    }
}

void show_graph_window() {
    windowing::show_window(state.window_handle, windowing::startup_show_command());
    windowing::show_window(state.window_handle, windowing::SW_SHOWNORMAL);
    windowing::set_foreground_window(state.window_handle);
}

// Runs the graph unit's start-up before the program and its finalisation after it, in
// front of the keyboard unit's start-up.
struct UnitLifetime {
    UnitLifetime() {
        graph_unit_start();
        key_unit_start();
        mouse_unit_start();
    }
    ~UnitLifetime() { graph_unit_end(); }
    UnitLifetime(const UnitLifetime&) = delete;
    UnitLifetime& operator=(const UnitLifetime&) = delete;
};

}  // namespace

void gr_open(int16_t& driver, int16_t& mode, std::string_view title) {
    set_result(GR_OK);
    if (state.is_open.load(std::memory_order_acquire)) {
        set_result(GR_ALREADY_OPEN);
        return;
    }
    settle_window_thread();
    if (!key_script_load()) {
        set_result(GR_BAD_PARAM);
        return;
    }
    if (driver == DRV_DETECT) {
        gr_detect(state.driver, state.mode);
        driver = state.driver;
        mode = state.mode;
    } else {
        state.driver = driver;
        state.mode = mode;
    }
    int16_t outcome = resolve_mode();
    if (outcome != GR_OK) {
        set_result(outcome);
        return;
    }

    std::string_view caption = limit_text(title);
    state.window_title.assign(caption.empty() ? DEFAULT_TITLE : caption);
    outcome = start_window_thread();
    if (outcome != GR_OK) {
        set_result(outcome);
        return;
    }
    outcome = await_window();
    if (outcome != GR_OK) {
        join_window_thread();
        set_result(outcome);
        return;
    }
    // The opening thread draws; the window thread only repaints.
    threads::favour_calling_thread(state.draw_lock);

    state.visual_page = 0;
    gr_set_active_page(0);
    outcome = font_slots_init();
    if (outcome != GR_OK) {
        set_result(outcome);
        return;
    }
    state.clip_region.reset();
    state.pattern_bitmap.reset();
    gr_defaults();
    outcome = gl_setup();
    if (outcome != GR_OK) set_result(outcome);
    show_graph_window();
    key_script_start(state.window_handle);
}

void gr_close() {
    set_result(GR_OK);
    if (!state.is_open.load(std::memory_order_acquire)) {
        set_result(GR_NOT_OPEN);
        return;
    }
    state.is_open.store(false, std::memory_order_release);
    key_script_stop();
    gl_release();
    bool on_window_thread = windowing::is_window_thread(state.window_handle);
    windowing::post_message(state.window_handle, windowing::WM_USER, 0, 0);
    if (on_window_thread) {
        // Called from the window thread itself (a hook, or a process exit that started
        // there): it cannot wait for its own end. Its loop ends the window after this
        // returns, if the process lets it; the next open or the finalisation waits for it.
        return;
    }
    join_window_thread();
}

// Constants cannot take the detected codes back; the caller reads gr_last_result().
void gr_open(const int16_t& driver, const int16_t& mode, std::string_view title) {
    int16_t opened_driver = driver;
    int16_t opened_mode = mode;
    gr_open(opened_driver, opened_mode, title);
}

bool gr_is_open() {
    return state.is_open.load(std::memory_order_acquire);
}

void gr_detect(int16_t& driver, int16_t& mode) {
    driver = DRV_DESKTOP;
    mode = MODE_SYSTEM_DEFAULT;
}

void gr_defaults() {
    if (state.palette_mode) {
        PaletteRecord record;
        gr_default_palette(record);
        gr_set_all_palette(record);
    } else {
        resolve_named_colours();
    }
    state.line_style = LINE_SOLID;
    state.line_pattern = 0;
    state.line_thickness = 1;
    gr_set_color(colours::white);
    gr_set_bk_color(colours::black);
    gr_set_fill_pattern(FillPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                        colours::white);
    gr_set_fill_style(FILL_SOLID, colours::white);
    gr_set_text_style(0, 0, 16);
    gr_set_text_justify(TEXT_LEFT, TEXT_TOP);
    gr_set_text_spacing(0, 0);
    gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
    gr_set_write_mode(WRITE_COPY);
    gr_set_aspect_ratio(10000, 10000);
}

int16_t gr_max_x() {
    return static_cast<int16_t>(state.surface_max.x);
}
int16_t gr_max_y() {
    return static_cast<int16_t>(state.surface_max.y);
}
int16_t gr_last_result() {
    return result();
}

// Only a setting that names no display is known more precisely than "no display could be
// reached"; the answer changes nothing, the result code included.
std::string gr_window_failure() {
    return windowing::display_choice_error();
}

void gr_set_custom_size(int32_t width, int32_t height) {
    state.custom_size.width = width;
    state.custom_size.height = height;
}

void graph_unit_start() {
    state.is_open.store(false, std::memory_order_release);
    state.palette_mode = false;
    state.driver = -1;
    state.key_hook_slot = nullptr;
    state.mouse_hook_slot = nullptr;
    state.screen.width = windowing::get_system_metrics(windowing::SM_CXSCREEN);
    state.screen.height = windowing::get_system_metrics(windowing::SM_CYSCREEN);
}

void graph_unit_end() {
    if (state.is_open.load(std::memory_order_acquire)) gr_close();
    settle_window_thread();
    state.colour_table.clear();
    state.colour_table.shrink_to_fit();
}

namespace {
UnitLifetime unit_lifetime;
}  // namespace

}  // namespace pixaro
