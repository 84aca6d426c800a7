// libFuzzer target for drawing: an input picks the graph it starts from (256, 16 or 2
// colours, or the desktop driver), then runs a sequence of operations, each an opcode of
// the table below followed by its arguments. Drawing operations carry their own
// attributes (colour, background, line style, pattern and thickness, fill style or 8x8
// pattern, write mode). Besides the library's calls, some operations are checks that draw
// a figure and verify a property: a pixel put reads back as its colour, nothing is drawn
// outside a clipping viewport, gr_bar fills exactly its rectangle, drawing twice under
// XOR restores the page, an image block got and put back with any operation (or put twice
// under XOR) restores the page, drawing on a hidden page leaves the window as it was, a
// flip shows the new page at once; the page numbers, the mouse's readings and the text
// metrics stay in range, a polygon refuses too few points. After
// every operation the result code is one of the library's and the objects alive stay
// few; after the input the window shows the visual page.
//
// To add an operation: write a function taking the input, and add a row to OPCODES (at
// the end, so that the kept inputs keep their meaning as far as possible).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "support.h"

namespace {

using namespace pixaro;
using namespace pixaro_fuzz;
namespace headless = platform::headless;

constexpr int MAX_OPERATIONS = 64;  // per input: long enough for any order, short enough to be fast

constexpr int16_t DRIVER_CHOICES[] = {
    DRV_DETECT, DRV_MONO, DRV_16_COLORS, DRV_256_COLORS, DRV_DESKTOP, 4, -1};
constexpr int16_t MODE_CHOICES[] = {MODE_320X200,
                                    MODE_640X200,
                                    MODE_640X350,
                                    MODE_640X480,
                                    MODE_720X350,
                                    MODE_800X600,
                                    MODE_1024X768,
                                    MODE_1280X1024,
                                    MODE_SYSTEM_DEFAULT,
                                    MODE_SCREEN_FRAMED,
                                    MODE_FULL_SCREEN,
                                    MODE_CUSTOM,
                                    0,
                                    9,
                                    14,
                                    -3};

// ---- A viewport chosen by a check ------------------------------------------------------------
// Inside the surface, corners in order, clipping or not; false when the graph is closed.
bool set_checked_viewport(FuzzedDataProvider& in, Rect& viewport, bool& clip) {
    int32_t width = checked_width();
    int32_t height = checked_height();
    if (width == 0) return false;
    viewport.x1 = in.ConsumeIntegralInRange<int32_t>(0, width - 1);
    viewport.x2 = in.ConsumeIntegralInRange<int32_t>(viewport.x1, width - 1);
    viewport.y1 = in.ConsumeIntegralInRange<int32_t>(0, height - 1);
    viewport.y2 = in.ConsumeIntegralInRange<int32_t>(viewport.y1, height - 1);
    clip = in.ConsumeBool();
    gr_set_viewport(static_cast<int16_t>(viewport.x1), static_cast<int16_t>(viewport.y1),
                    static_cast<int16_t>(viewport.x2), static_cast<int16_t>(viewport.y2), clip);
    if (gr_last_result() != GR_OK) fail("gr_set_viewport refused a viewport inside the surface");
    return true;
}

// ---- Library calls ----------------------------------------------------------------------------
// Opening and closing take a few milliseconds under the sanitizers, as do font installs (the
// next input opens its graph again), as much as a whole input's other calls: they happen for
// one in thirty-two of their opcodes.
bool rarely(FuzzedDataProvider& in) {
    return in.ConsumeIntegral<uint8_t>() < 8;
}

void op_open(FuzzedDataProvider& in) {
    if (!rarely(in)) return;
    int16_t driver = in.PickValueInArray(DRIVER_CHOICES);
    int16_t mode = in.PickValueInArray(MODE_CHOICES);
    open_graph(driver, mode, in.ConsumeRandomLengthString(300));
}

void op_close(FuzzedDataProvider& in) {
    if (rarely(in)) gr_close();
}

void op_set_custom_size(FuzzedDataProvider& in) {
    set_custom_size(in.ConsumeIntegralInRange<int32_t>(-5, 700),
                    in.ConsumeIntegralInRange<int32_t>(-5, 500));
}

void op_set_active_page(FuzzedDataProvider& in) {
    gr_set_active_page(in.ConsumeIntegralInRange<int16_t>(-2, 5));
}

void op_set_visual_page(FuzzedDataProvider& in) {
    gr_set_visual_page(in.ConsumeIntegralInRange<int16_t>(-2, 5));
}

// Both page numbers stay pages, whatever the calls before.
void op_get_pages(FuzzedDataProvider&) {
    uint16_t visual = gr_get_visual_page();
    uint16_t active = gr_get_active_page();
    if (visual >= PAGE_COUNT || active >= PAGE_COUNT) {
        fail("the pages read back as " + std::to_string(visual) + " and " + std::to_string(active));
    }
}

void op_set_opengl_target(FuzzedDataProvider& in) {
    gr_set_opengl_target(in.ConsumeBool());
}

void op_default_palette(FuzzedDataProvider&) {
    PaletteRecord record;
    gr_default_palette(record);
    if (record.count > 256)
        fail("gr_default_palette gave a count of " + std::to_string(record.count));
}

// A palette record: a count (often a full 256), entries from the input while it lasts,
// the rest made from a base and a step, so that full palettes cost few bytes.
PaletteRecord palette_record(FuzzedDataProvider& in) {
    PaletteRecord record;
    record.count = in.ConsumeBool() ? 256 : small_or_any(in, 260);
    std::size_t given = in.ConsumeIntegralInRange<std::size_t>(0, 16);
    uint32_t base = in.ConsumeIntegral<uint32_t>();
    uint32_t step = in.ConsumeIntegral<uint32_t>();
    for (std::size_t i = 0; i < record.entries.size(); ++i) {
        record.entries[i] =
            i < given ? in.ConsumeIntegral<uint32_t>() : base + step * static_cast<uint32_t>(i);
    }
    return record;
}

void op_set_all_palette(FuzzedDataProvider& in) {
    PaletteRecord record = palette_record(in);
    gr_set_all_palette(record);
    if (gr_last_result() != GR_OK) return;
    PaletteModel& model = palette_model();
    model.entries.assign(record.entries.begin(), record.entries.begin() + record.count);
    for (uint32_t& entry : model.entries)
        entry &= 0x00FFFFFF;
}

void op_set_rgb_palette(FuzzedDataProvider& in) {
    uint16_t index = small_or_any(in, 260);
    uint16_t red = small_or_any(in, 255);
    uint16_t green = small_or_any(in, 255);
    uint16_t blue = small_or_any(in, 255);
    gr_set_rgb_palette(index, red, green, blue);
    PaletteModel& model = palette_model();
    if (gr_last_result() == GR_OK && index < model.entries.size()) {
        model.entries[index] = (red & 0xFFu) | (green & 0xFFu) << 8 | (blue & 0xFFu) << 16;
    }
}

void op_set_color(FuzzedDataProvider& in) {
    gr_set_color(colour(in));
}

void op_set_bk_color(FuzzedDataProvider& in) {
    gr_set_bk_color(colour(in));
}

void op_move_to(FuzzedDataProvider& in) {
    gr_move_to(coordinate(in), coordinate(in));
}

void op_set_line_style(FuzzedDataProvider& in) {
    gr_set_line_style(in.ConsumeIntegralInRange<int16_t>(-1, 7), in.ConsumeIntegral<uint16_t>(),
                      small_or_any(in, 8));
}

void op_set_fill_style(FuzzedDataProvider& in) {
    gr_set_fill_style(in.ConsumeIntegralInRange<int16_t>(-1, 13), colour(in));
}

void op_set_fill_pattern(FuzzedDataProvider& in) {
    gr_set_fill_pattern(fill_pattern(in), colour(in));
}

void op_set_write_mode(FuzzedDataProvider& in) {
    gr_set_write_mode(in.ConsumeIntegralInRange<int16_t>(-2, 34));
}

void op_set_viewport(FuzzedDataProvider& in) {
    gr_set_viewport(coordinate(in), coordinate(in), coordinate(in), coordinate(in),
                    in.ConsumeBool());
}

void op_set_aspect_ratio(FuzzedDataProvider& in) {
    gr_set_aspect_ratio(small_or_any(in, 20000), small_or_any(in, 20000));
}

void op_get_pixel(FuzzedDataProvider& in) {
    int16_t x = coordinate(in);
    int16_t y = coordinate(in);
    check_pixel("gr_get_pixel", x, y);
}

// Any figure, drawn with the attributes it carries.
void op_draw(FuzzedDataProvider& in) {
    apply_attributes(in);
    draw(figure(in, false));
}

void op_put_pixel(FuzzedDataProvider& in) {
    gr_put_pixel(coordinate(in), coordinate(in), colour(in));
}

void op_line_to(FuzzedDataProvider& in) {
    apply_attributes(in);
    gr_line_to(coordinate(in), coordinate(in));
}

void op_clear_device(FuzzedDataProvider&) {
    gr_clear_device();
}

void op_install_font(FuzzedDataProvider& in) {
    if (!rarely(in)) return;
    static constexpr const char* FAMILIES[] = {"Arial",           "Courier New",    "MS Sans Serif",
                                               "Times New Roman", "No Such Family", ""};
    std::string name = in.ConsumeBool() ? FAMILIES[in.ConsumeIntegralInRange<int>(0, 5)]
                                        : in.ConsumeRandomLengthString(300);
    int16_t slot = gr_install_font(name);
    if (slot < -1 || slot >= FONT_SLOT_COUNT)
        fail("gr_install_font gave slot " + std::to_string(slot));
    if (slot >= 0) note_font_installed();
}

void op_set_text_style(FuzzedDataProvider& in) {
    gr_set_text_style(in.ConsumeIntegral<uint16_t>(), small_or_any(in, 720), small_or_any(in, 100));
}

void op_set_text_justify(FuzzedDataProvider& in) {
    gr_set_text_justify(in.ConsumeIntegralInRange<int16_t>(-1, 3),
                        in.ConsumeIntegralInRange<int16_t>(-1, 3));
}

void op_set_text_spacing(FuzzedDataProvider& in) {
    gr_set_text_spacing(small_or_any(in, 20), small_or_any(in, 20));
}

void op_out_text(FuzzedDataProvider& in) {
    apply_attributes(in);
    gr_out_text(in.ConsumeRandomLengthString(300));
}

void op_key_pressed(FuzzedDataProvider&) {
    key_pressed();
}

void op_read_key(FuzzedDataProvider&) {
    if (key_pressed()) read_key();
}

void op_press_key(FuzzedDataProvider& in) {
    headless::press_key(in.ConsumeIntegral<uint8_t>(), in.ConsumeBool(), in.ConsumeBool(),
                        in.ConsumeBool());
}

void op_type_char(FuzzedDataProvider& in) {
    headless::type_char(in.ConsumeIntegral<uint8_t>());
}

void op_close_box(FuzzedDataProvider&) {
    headless::close_box();
}

void op_move_mouse(FuzzedDataProvider& in) {
    headless::move_mouse(coordinate(in), coordinate(in));
}

void op_press_button(FuzzedDataProvider& in) {
    headless::press_button(in.ConsumeIntegralInRange<uint8_t>(0, 8), in.ConsumeBool());
}

void op_turn_wheel(FuzzedDataProvider& in) {
    headless::turn_wheel(in.ConsumeIntegralInRange<int>(-300, 300));
}

// What the mouse unit gives is always a reading it can give: buttons of the three, events
// of the four kinds, a pressed or released button that is one of the three.
void op_read_mouse(FuzzedDataProvider&) {
    uint8_t buttons = mouse_buttons();
    if (buttons > (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE)) {
        fail("mouse_buttons gave " + std::to_string(buttons));
    }
    mouse_x();
    mouse_y();
    MouseEvent event = read_mouse_event();
    bool button_event = event.kind == MOUSE_DOWN || event.kind == MOUSE_UP;
    bool one_button =
        event.button == MOUSE_LEFT || event.button == MOUSE_RIGHT || event.button == MOUSE_MIDDLE;
    if (event.kind > MOUSE_WHEEL || (button_event && !one_button)) {
        fail("read_mouse_event gave kind " + std::to_string(event.kind) + ", button " +
             std::to_string(event.button));
    }
}

void op_defaults(FuzzedDataProvider&) {
    gr_defaults();
    if (gr_is_open()) reset_palette_model();
}

void op_delay(FuzzedDataProvider& in) {
    delay_ms(in.ConsumeIntegralInRange<uint16_t>(0, 1));
}

void op_detect(FuzzedDataProvider&) {
    int16_t driver = 5, mode = 5;
    gr_detect(driver, mode);
    if (driver != DRV_DESKTOP || mode != MODE_SYSTEM_DEFAULT) fail("gr_detect changed");
}

void op_expose(FuzzedDataProvider& in) {
    headless::expose(
        in.ConsumeIntegralInRange<int>(-10, 200), in.ConsumeIntegralInRange<int>(-10, 150),
        in.ConsumeIntegralInRange<int>(-10, 200), in.ConsumeIntegralInRange<int>(-10, 150));
}

void op_wait_idle(FuzzedDataProvider&) {
    headless::wait_idle();
}

// ---- Filled figures, image blocks, text metrics and queries -------------------------------------
// Up to 64 points from the input, or up to a few hundred made from a base and a step,
// now and then a few thousand.
std::vector<Point> polygon_points(FuzzedDataProvider& in) {
    std::vector<Point> points;
    if (in.ConsumeBool()) {
        std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 64);
        for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i)
            points.push_back(Point{coordinate(in), coordinate(in)});
        return points;
    }
    std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, mostly(in) ? 300 : 4000);
    Point at{coordinate(in), coordinate(in)};
    Point step{coordinate(in), coordinate(in)};
    for (std::size_t i = 0; i < count; ++i) {
        points.push_back(at);
        at.x = static_cast<int16_t>(at.x + (i % 2 == 0 ? step.x : -step.y));
        at.y = static_cast<int16_t>(at.y + (i % 3 == 0 ? step.y : -step.x));
    }
    return points;
}

void op_fill_ellipse(FuzzedDataProvider& in) {
    apply_attributes(in);
    gr_fill_ellipse(coordinate(in), coordinate(in), small_or_any(in, 200), small_or_any(in, 200));
}

void op_pie(FuzzedDataProvider& in) {
    apply_attributes(in);
    gr_pie(coordinate(in), coordinate(in), small_or_any(in, 720), small_or_any(in, 720),
           small_or_any(in, 200), small_or_any(in, 200));
}

void op_polygon(FuzzedDataProvider& in) {
    apply_attributes(in);
    bool filled = in.ConsumeBool();
    std::vector<Point> points = polygon_points(in);
    if (filled) {
        gr_fill_polygon(points);
    } else {
        gr_polygon(points);
    }
    std::size_t fewest = filled ? 3 : 2;
    if (gr_is_open() && (points.size() < fewest) != (gr_last_result() == GR_BAD_PARAM)) {
        fail("a polygon of " + std::to_string(points.size()) + " points gave result " +
             std::to_string(gr_last_result()));
    }
}

void op_flood_fill(FuzzedDataProvider& in) {
    apply_attributes(in);
    gr_flood_fill(coordinate(in), coordinate(in), colour(in));
}

// A block of any corners, into a buffer of any size, put back anywhere with any operation.
void op_image(FuzzedDataProvider& in) {
    int16_t x1 = coordinate(in), y1 = coordinate(in), x2 = coordinate(in), y2 = coordinate(in);
    uint32_t size = gr_image_size(x1, y1, x2, y2);
    std::vector<uint8_t> buffer(std::min<std::size_t>(size, 1 << 20) +
                                in.ConsumeIntegralInRange<std::size_t>(0, 16));
    buffer.resize(buffer.size() - in.ConsumeIntegralInRange<std::size_t>(0, buffer.size()) / 8);
    gr_get_image(x1, y1, x2, y2, buffer);
    if (in.ConsumeBool() && !buffer.empty()) {  // a header or values of the input's choosing
        buffer[in.ConsumeIntegralInRange<std::size_t>(0, buffer.size() - 1)] =
            in.ConsumeIntegral<uint8_t>();
    }
    gr_put_image(coordinate(in), coordinate(in), buffer, in.ConsumeIntegralInRange<int16_t>(-1, 5));
}

// Every query, with the values they must give back.
void op_queries(FuzzedDataProvider&) {
    gr_get_x();
    gr_get_y();
    gr_get_color();
    gr_get_bk_color();
    uint32_t most = gr_get_max_color();
    PaletteRecord palette;
    gr_get_palette(palette);
    if (palette.count > 256 || (palette.count > 0 && most != palette.count - 1u && most < 256 &&
                                palette.count > most + 1u)) {
        fail("gr_get_palette gave " + std::to_string(palette.count) + " entries of at most " +
             std::to_string(most + 1));
    }
    ViewportSettings viewport = gr_get_viewport();
    if (gr_is_open() && (viewport.x1 > viewport.x2 || viewport.y1 > viewport.y2)) {
        fail("gr_get_viewport gave reversed corners");
    }
    gr_get_line_settings();
    gr_get_fill_settings();
    gr_get_text_settings();
    gr_get_aspect_ratio();
}

// ---- Checks ------------------------------------------------------------------------------------
// A pixel put inside the surface (and the clip, when on) reads back as its colour.
void check_put_get(FuzzedDataProvider& in) {
    Rect viewport{};
    bool clip = false;
    if (!set_checked_viewport(in, viewport, clip)) return;
    int16_t x =
        in.ConsumeIntegralInRange<int16_t>(-4, static_cast<int16_t>(viewport.x2 - viewport.x1 + 4));
    int16_t y =
        in.ConsumeIntegralInRange<int16_t>(-4, static_cast<int16_t>(viewport.y2 - viewport.y1 + 4));
    uint32_t drawn = colour(in);
    gr_put_pixel(x, y, drawn);
    uint32_t read = gr_get_pixel(x, y);
    int32_t surface_x = x + viewport.x1;
    int32_t surface_y = y + viewport.y1;
    bool on_surface = surface_x >= 0 && surface_y >= 0 && surface_x < surface_width() &&
                      surface_y < surface_height();
    uint32_t expected = 0;
    if (on_surface && (!clip || viewport.contains(surface_x, surface_y)) &&
        expected_read_back(drawn, expected) && read != expected) {
        fail("gr_put_pixel(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
             std::to_string(drawn) + ") read back as " + std::to_string(read) + ", not " +
             std::to_string(expected));
    }
}

// Nothing is drawn outside a clipping viewport.
void check_clip(FuzzedDataProvider& in) {
    apply_attributes(in);
    Rect viewport{};
    bool clip = false;
    if (!set_checked_viewport(in, viewport, clip) || !clip) return;
    Figure drawn = figure(in, false);
    std::vector<uint32_t> before = active_page_pixels();
    draw(drawn);
    check_unchanged_outside(std::string(figure_name(drawn)) + " in a clipping viewport", before,
                            active_page_pixels(), viewport);
}

// gr_bar fills exactly its rectangle (met with the clip), in the fill colour when solid.
void check_bar(FuzzedDataProvider& in) {
    Rect viewport{};
    bool clip = false;
    if (!set_checked_viewport(in, viewport, clip)) return;
    apply_attributes(in);
    bool solid = in.ConsumeBool();
    uint32_t fill = colour(in);
    if (solid) gr_set_fill_style(1, fill);
    int16_t x1 = in.ConsumeIntegralInRange<int16_t>(-8, 200);
    int16_t y1 = in.ConsumeIntegralInRange<int16_t>(-8, 150);
    int16_t x2 = in.ConsumeIntegralInRange<int16_t>(x1, 210);
    int16_t y2 = in.ConsumeIntegralInRange<int16_t>(y1, 160);
    std::vector<uint32_t> before = active_page_pixels();
    gr_bar(x1, y1, x2, y2);
    std::vector<uint32_t> after = active_page_pixels();
    Rect bar{x1 + viewport.x1, y1 + viewport.y1, x2 + viewport.x1, y2 + viewport.y1};
    Rect filled = bar;
    if (clip) {
        filled = Rect{std::max(bar.x1, viewport.x1), std::max(bar.y1, viewport.y1),
                      std::min(bar.x2, viewport.x2), std::min(bar.y2, viewport.y2)};
    }
    check_unchanged_outside("gr_bar", before, after, filled);
    uint32_t index = 0;
    if (!solid || !expected_read_back(fill, index)) return;
    const std::vector<uint32_t>& entries = palette_model().entries;
    uint32_t rgb = open_driver() == DRV_DESKTOP ? fill : entries[fill % entries.size()];
    check_filled("gr_bar in a solid fill", after, filled, rgb);
}

// A figure the pen draws, drawn twice under XOR, leaves the page as it was; only the end
// pixel of a one-pixel line and a rectangle of one point, plain copies, may differ.
void check_xor_twice(FuzzedDataProvider& in) {
    Rect viewport{};
    bool clip = false;
    if (!set_checked_viewport(in, viewport, clip)) return;
    apply_attributes(in);
    int16_t style = in.ConsumeIntegralInRange<int16_t>(0, 4);
    uint16_t thickness = in.PickValueInArray({1, 1, 3, 5});
    gr_set_line_style(style, in.ConsumeIntegral<uint16_t>(), thickness);
    gr_set_write_mode(in.ConsumeBool() ? 1 : 17);  // XOR, background transparent or opaque
    Figure drawn = figure(in, true);
    std::vector<uint32_t> before = active_page_pixels();
    draw(drawn);
    draw(drawn);
    Rect end_pixel = NOWHERE;
    if (thickness == 1 && drawn.kind <= 1) {
        end_pixel = Rect{drawn.x2 + viewport.x1, drawn.y2 + viewport.y1, drawn.x2 + viewport.x1,
                         drawn.y2 + viewport.y1};
    }
    if (drawn.kind == 2 && drawn.x1 == drawn.x2 && drawn.y1 == drawn.y2) {
        // A rectangle of one point is that pixel, put as a plain copy.
        end_pixel = Rect{drawn.x1 + viewport.x1, drawn.y1 + viewport.y1, drawn.x1 + viewport.x1,
                         drawn.y1 + viewport.y1};
    }
    check_unchanged_outside(std::string(figure_name(drawn)) + " drawn twice under XOR", before,
                            active_page_pixels(), end_pixel);
}

// A block got and put back changes nothing, with each operation: put where it was with
// IMAGE_COPY, IMAGE_OR or IMAGE_AND (a value or, or and, itself is itself); put twice
// anywhere with IMAGE_XOR; put with IMAGE_NOT and then with IMAGE_COPY where it was.
void check_image_round_trip(FuzzedDataProvider& in) {
    Rect viewport{};
    bool clip = false;
    if (!set_checked_viewport(in, viewport, clip)) return;
    int16_t x1 = coordinate(in), y1 = coordinate(in), x2 = coordinate(in), y2 = coordinate(in);
    int16_t op = in.ConsumeIntegralInRange<int16_t>(IMAGE_COPY, IMAGE_NOT);
    int16_t x = std::min(x1, x2), y = std::min(y1, y2);
    if (op == IMAGE_XOR) {
        x = coordinate(in);
        y = coordinate(in);
    }
    uint32_t size = gr_image_size(x1, y1, x2, y2);
    if (size == 0 || size > (1u << 20)) return;
    std::vector<uint8_t> block(size);
    gr_get_image(x1, y1, x2, y2, block);
    if (gr_last_result() != GR_OK) fail("gr_get_image refused a buffer of gr_image_size");
    std::vector<uint32_t> before = active_page_pixels();
    gr_put_image(x, y, block, op);
    if (op == IMAGE_XOR || op == IMAGE_NOT) {
        gr_put_image(x, y, block, op == IMAGE_XOR ? IMAGE_XOR : IMAGE_COPY);
    }
    if (gr_last_result() != GR_OK) fail("gr_put_image refused what gr_get_image gave");
    check_unchanged_outside("a block put back with operation " + std::to_string(op), before,
                            active_page_pixels(), NOWHERE);
}

// Left-aligned text along the x axis moves the current position by its width exactly
// (unless the width was cut to 32767).
void check_text_width(FuzzedDataProvider& in) {
    if (!gr_is_open()) return;
    TextSettings text = gr_get_text_settings();
    if (text.horizontal != TEXT_LEFT || text.direction != 0) return;
    int16_t x = in.ConsumeIntegralInRange<int16_t>(-2000, 2000);
    std::string shown = in.ConsumeRandomLengthString(64);
    int16_t width = gr_text_width(shown);
    gr_move_to(x, 10);
    gr_out_text(shown);
    if (width < INT16_MAX && x + width < INT16_MAX && gr_get_x() != x + width) {
        fail("text \"" + shown + "\" of width " + std::to_string(width) + " moved from " +
             std::to_string(x) + " to " + std::to_string(gr_get_x()));
    }
}

// The metrics of a text in the current style: never negative, and one cell height for
// every text along the x axis.
void op_text_metrics(FuzzedDataProvider& in) {
    std::string first = in.ConsumeRandomLengthString(300);
    std::string second = in.ConsumeRandomLengthString(300);
    int16_t width = gr_text_width(first);
    int16_t height = gr_text_height(first);
    if (width < 0 || height < 0) {
        fail("text \"" + first + "\" measured " + std::to_string(width) + " by " +
             std::to_string(height));
    }
    bool along_x = gr_is_open() && gr_get_text_settings().direction == 0;
    if (along_x && !first.empty() && !second.empty() && gr_text_height(second) != height) {
        fail("texts \"" + first + "\" and \"" + second + "\" have different cell heights");
    }
}

// Drawing on a page that is not shown leaves the window as it was.
void check_hidden_page(FuzzedDataProvider& in) {
    if (!gr_is_open()) return;
    int16_t hidden = in.ConsumeIntegralInRange<int16_t>(1, PAGE_COUNT - 1);
    gr_set_active_page(static_cast<int16_t>((gr_get_visual_page() + hidden) % PAGE_COUNT));
    apply_attributes(in);
    Figure drawn = figure(in, false);
    std::vector<uint32_t> before = window_pixels();
    draw(drawn);
    check_unchanged_outside(std::string(figure_name(drawn)) + " on a hidden page", before,
                            window_pixels(), NOWHERE);
}

// A flip shows the whole new page at once: the window is the page before any repaint.
void check_flip(FuzzedDataProvider& in) {
    if (!gr_is_open()) return;
    int16_t page = in.ConsumeIntegralInRange<int16_t>(0, PAGE_COUNT - 1);
    gr_set_active_page(page);
    apply_attributes(in);
    draw(figure(in, false));
    gr_set_active_page(in.ConsumeIntegralInRange<int16_t>(0, PAGE_COUNT - 1));
    gr_set_visual_page(page);
    if (gr_get_visual_page() != static_cast<uint16_t>(page)) {
        fail("gr_set_visual_page(" + std::to_string(page) + ") showed another page");
    }
    check_window_shows_visual_page("gr_set_visual_page");
}

void check_window(FuzzedDataProvider&) {
    check_window_shows_visual_page("the calls so far");
}

// ---- The table
// -----------------------------------------------------------------------------------
constexpr Operation OPERATIONS[] = {
    {"gr_open", op_open},
    {"gr_close", op_close},
    {"gr_set_custom_size", op_set_custom_size},
    {"gr_set_active_page", op_set_active_page},
    {"gr_set_opengl_target", op_set_opengl_target},
    {"gr_default_palette", op_default_palette},
    {"gr_set_all_palette", op_set_all_palette},
    {"gr_set_rgb_palette", op_set_rgb_palette},
    {"gr_set_color", op_set_color},
    {"gr_set_bk_color", op_set_bk_color},
    {"gr_move_to", op_move_to},
    {"gr_set_line_style", op_set_line_style},
    {"gr_set_fill_style", op_set_fill_style},
    {"gr_set_fill_pattern", op_set_fill_pattern},
    {"gr_set_write_mode", op_set_write_mode},
    {"gr_set_viewport", op_set_viewport},
    {"gr_set_aspect_ratio", op_set_aspect_ratio},
    {"gr_get_pixel", op_get_pixel},
    {"draw a figure", op_draw},
    {"gr_put_pixel", op_put_pixel},
    {"gr_line_to", op_line_to},
    {"gr_clear_device", op_clear_device},
    {"gr_install_font", op_install_font},
    {"gr_set_text_style", op_set_text_style},
    {"gr_set_text_justify", op_set_text_justify},
    {"gr_set_text_spacing", op_set_text_spacing},
    {"gr_out_text", op_out_text},
    {"key_pressed", op_key_pressed},
    {"read_key", op_read_key},
    {"press_key", op_press_key},
    {"type_char", op_type_char},
    {"close_box", op_close_box},
    {"gr_defaults", op_defaults},
    {"delay_ms", op_delay},
    {"gr_detect", op_detect},
    {"expose", op_expose},
    {"wait_idle", op_wait_idle},
    {"check: put and get", check_put_get},
    {"check: clipping", check_clip},
    {"check: gr_bar", check_bar},
    {"check: XOR twice", check_xor_twice},
    {"check: hidden page", check_hidden_page},
    {"check: window", check_window},
    {"gr_set_visual_page", op_set_visual_page},
    {"gr_get_visual_page and gr_get_active_page", op_get_pages},
    {"move_mouse", op_move_mouse},
    {"press_button", op_press_button},
    {"turn_wheel", op_turn_wheel},
    {"the mouse readers", op_read_mouse},
    {"check: flip", check_flip},
    {"gr_fill_ellipse", op_fill_ellipse},
    {"gr_pie", op_pie},
    {"gr_polygon, gr_fill_polygon", op_polygon},
    {"gr_flood_fill", op_flood_fill},
    {"image blocks", op_image},
    {"queries", op_queries},
    {"check: image round trip", check_image_round_trip},
    {"check: text width", check_text_width},
    {"gr_text_width, gr_text_height", op_text_metrics},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_run();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    start_input();
    run_operations(in, OPERATIONS, MAX_OPERATIONS, [](std::string_view name) {
        check_result(name);
        check_pixel(name, 0, 0);
        check_pixel(name, -1, 0);
        check_live_objects(name);
    });
    check_window_shows_visual_page("the input's operations");
    end_input();
    return 0;
}
