// libFuzzer target for threads, built under ThreadSanitizer (fuzz-tsan preset): while the
// program's thread draws (figures with their attributes, palette changes, page switches,
// page flips, key and mouse reads, now and then a close and a new open), a second thread
// sends what a user and the system send: key presses, typed characters, close requests,
// mouse moves, buttons and wheel turns, and exposes. The input's first part is the second
// thread's events, the rest the program's operations. Checks:
// no data race (ThreadSanitizer), result codes in the table, objects alive stay few, and
// the window shows the visual page once both threads are done.
//
// To add an operation: write a function taking the input, and add a row to the table of
// its thread.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "support.h"

namespace {

using namespace pixaro;
using namespace pixaro_fuzz;
namespace headless = platform::headless;

constexpr int MAX_OPERATIONS = 48;
constexpr int MAX_EVENTS = 48;

// ---- The program's thread -------------------------------------------------------------------
void op_draw(FuzzedDataProvider& in) {
    apply_attributes(in);
    draw(figure(in, false));
}

void op_set_active_page(FuzzedDataProvider& in) {
    gr_set_active_page(in.ConsumeIntegralInRange<int16_t>(0, PAGE_COUNT - 1));
}

void op_set_rgb_palette(FuzzedDataProvider& in) {
    gr_set_rgb_palette(in.ConsumeIntegralInRange<uint16_t>(0, 255), in.ConsumeIntegral<uint8_t>(),
                       in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint8_t>());
}

void op_set_all_palette(FuzzedDataProvider& in) {
    PaletteRecord record;
    gr_default_palette(record);
    uint32_t shift = in.ConsumeIntegral<uint32_t>();
    for (uint32_t& entry : record.entries)
        entry ^= shift;
    gr_set_all_palette(record);
}

void op_read_keys(FuzzedDataProvider&) {
    while (key_pressed())
        read_key();
}

void op_set_visual_page(FuzzedDataProvider& in) {
    gr_set_visual_page(in.ConsumeIntegralInRange<int16_t>(0, PAGE_COUNT - 1));
}

void op_read_mouse(FuzzedDataProvider&) {
    mouse_x();
    mouse_y();
    mouse_buttons();
    while (mouse_event_waiting())
        read_mouse_event();
}

// Closing and opening take a few milliseconds: they happen for one in eight of their opcodes.
void op_reopen(FuzzedDataProvider& in) {
    if (in.ConsumeIntegral<uint8_t>() >= 32) return;
    gr_close();
    open_graph(in.PickValueInArray({DRV_256_COLORS, DRV_DESKTOP, DRV_MONO}), MODE_320X200,
               "threads");
}

void op_clear(FuzzedDataProvider&) {
    gr_clear_device();
}

void op_set_viewport(FuzzedDataProvider& in) {
    gr_set_viewport(coordinate(in), coordinate(in), coordinate(in), coordinate(in),
                    in.ConsumeBool());
}

void op_set_opengl_target(FuzzedDataProvider& in) {
    gr_set_opengl_target(in.ConsumeBool());
}

constexpr Operation PROGRAM_OPERATIONS[] = {
    {"draw a figure", op_draw},
    {"gr_set_active_page", op_set_active_page},
    {"gr_set_rgb_palette", op_set_rgb_palette},
    {"gr_set_all_palette", op_set_all_palette},
    {"read_key", op_read_keys},
    {"gr_set_visual_page", op_set_visual_page},
    {"the mouse readers", op_read_mouse},
    {"gr_close and gr_open", op_reopen},
    {"gr_clear_device", op_clear},
    {"gr_set_viewport", op_set_viewport},
    {"gr_set_opengl_target", op_set_opengl_target},
};

// ---- The other thread --------------------------------------------------------------------------
void event_press_key(FuzzedDataProvider& in) {
    headless::press_key(in.ConsumeIntegral<uint8_t>(), in.ConsumeBool(), in.ConsumeBool(),
                        in.ConsumeBool());
}

void event_type_char(FuzzedDataProvider& in) {
    headless::type_char(in.ConsumeIntegral<uint8_t>());
}

void event_close_box(FuzzedDataProvider&) {
    headless::close_box();
}

void event_expose(FuzzedDataProvider& in) {
    headless::expose(
        in.ConsumeIntegralInRange<int>(-10, 330), in.ConsumeIntegralInRange<int>(-10, 210),
        in.ConsumeIntegralInRange<int>(-10, 330), in.ConsumeIntegralInRange<int>(-10, 210));
}

void event_wait_idle(FuzzedDataProvider&) {
    headless::wait_idle();
}

void event_move_mouse(FuzzedDataProvider& in) {
    headless::move_mouse(in.ConsumeIntegralInRange<int>(-10, 330),
                         in.ConsumeIntegralInRange<int>(-10, 210));
}

void event_press_button(FuzzedDataProvider& in) {
    headless::press_button(in.PickValueInArray({MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE}),
                           in.ConsumeBool());
}

void event_turn_wheel(FuzzedDataProvider& in) {
    headless::turn_wheel(in.ConsumeIntegralInRange<int>(-3, 3));
}

void event_yield(FuzzedDataProvider&) {
    std::this_thread::yield();
}

constexpr Operation EVENTS[] = {
    {"press_key", event_press_key},   {"type_char", event_type_char},
    {"close_box", event_close_box},   {"expose", event_expose},
    {"wait_idle", event_wait_idle},   {"yield", event_yield},
    {"move_mouse", event_move_mouse}, {"press_button", event_press_button},
    {"turn_wheel", event_turn_wheel},
};

void send_events(std::vector<uint8_t> bytes) {
    FuzzedDataProvider in(bytes.data(), bytes.size());
    run_operations(in, EVENTS, MAX_EVENTS, [](std::string_view) {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_run();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    start_input();
    std::vector<uint8_t> events =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, size / 2));
    std::thread user(send_events, std::move(events));
    run_operations(in, PROGRAM_OPERATIONS, MAX_OPERATIONS, [](std::string_view name) {
        check_result(name);
        check_live_objects(name);
    });
    user.join();
    check_window_shows_visual_page("drawing while events arrived");
    end_input();
    return 0;
}
