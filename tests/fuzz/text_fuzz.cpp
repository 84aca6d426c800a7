// libFuzzer target for text: inputs of up to 4 KB set the text style (any font code, every
// direction from 0 to 720 degrees and beyond, any size), justification, spacing, the
// colours and the write mode, install fonts, and write texts of any length, up to the
// whole input, with gr_out_text and gr_out_text_xy. Checks: the result code is one of the
// library's, a text in a clipping viewport draws nothing outside it, the current position
// stays a position, and the window shows the visual page after the input.
//
// To add an operation: write a function taking the input, and add a row to OPERATIONS.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

#include "support.h"

namespace {

using namespace pixaro;
using namespace pixaro_fuzz;

constexpr int MAX_OPERATIONS = 32;
constexpr std::size_t MAX_TEXT = 4096;

std::string text(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(MAX_TEXT);
}

// An installed font keeps its slot until the graph closes, so the next input opens its
// graph again (a few milliseconds): installs happen for one in four of their opcodes.
void op_install_font(FuzzedDataProvider& in) {
    if (in.ConsumeIntegral<uint8_t>() >= 64) return;
    static constexpr const char* FAMILIES[] = {"Arial",           "Courier New", "MS Sans Serif",
                                               "Times New Roman", "DejaVu Sans", "No Such Family"};
    std::string name = in.ConsumeBool() ? FAMILIES[in.ConsumeIntegralInRange<int>(0, 5)] : text(in);
    int16_t slot = gr_install_font(name);
    if (slot < -1 || slot >= FONT_SLOT_COUNT)
        fail("gr_install_font gave slot " + std::to_string(slot));
    if (slot >= 0) note_font_installed();
}

void op_set_text_style(FuzzedDataProvider& in) {
    // The font code: slot, weight, underline and italic bits, or anything.
    uint16_t font = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(0, 0x3FF)
                                     : in.ConsumeIntegral<uint16_t>();
    uint16_t direction = in.ConsumeBool() ? in.PickValueInArray({0, 90, 180, 270, 360, 45, 720})
                                          : in.ConsumeIntegral<uint16_t>();
    uint16_t size = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint16_t>(0, 64)
                                     : in.ConsumeIntegral<uint16_t>();
    gr_set_text_style(font, direction, size);
}

void op_set_text_justify(FuzzedDataProvider& in) {
    gr_set_text_justify(in.ConsumeIntegralInRange<int16_t>(-1, 3),
                        in.ConsumeIntegralInRange<int16_t>(-1, 3));
}

void op_set_text_spacing(FuzzedDataProvider& in) {
    gr_set_text_spacing(small_or_any(in, 20), small_or_any(in, 20));
}

void op_colours_and_mode(FuzzedDataProvider& in) {
    apply_attributes(in);
}

void op_move_to(FuzzedDataProvider& in) {
    gr_move_to(coordinate(in), coordinate(in));
}

void op_out_text(FuzzedDataProvider& in) {
    gr_out_text(text(in));
}

void op_out_text_xy(FuzzedDataProvider& in) {
    int16_t x = coordinate(in);
    int16_t y = coordinate(in);
    gr_out_text_xy(x, y, text(in));
}

void op_set_viewport(FuzzedDataProvider& in) {
    gr_set_viewport(coordinate(in), coordinate(in), coordinate(in), coordinate(in),
                    in.ConsumeBool());
}

// A text written in a clipping viewport changes nothing outside it.
void check_clipped_text(FuzzedDataProvider& in) {
    int32_t width = checked_width();
    int32_t height = checked_height();
    if (width == 0) return;
    int32_t x1 = in.ConsumeIntegralInRange<int32_t>(0, width - 1);
    int32_t x2 = in.ConsumeIntegralInRange<int32_t>(x1, width - 1);
    int32_t y1 = in.ConsumeIntegralInRange<int32_t>(0, height - 1);
    int32_t y2 = in.ConsumeIntegralInRange<int32_t>(y1, height - 1);
    gr_set_viewport(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                    static_cast<int16_t>(y2), true);
    if (gr_last_result() != GR_OK) fail("gr_set_viewport refused a viewport inside the surface");
    int16_t x = coordinate(in);
    int16_t y = coordinate(in);
    std::string written = text(in);
    std::vector<uint32_t> before = active_page_pixels();
    gr_out_text_xy(x, y, written);
    check_unchanged_outside(
        "a text of " + std::to_string(written.size()) + " bytes in a clipping viewport", before,
        active_page_pixels(), Rect{x1, y1, x2, y2});
}

constexpr Operation OPERATIONS[] = {
    {"gr_install_font", op_install_font},
    {"gr_set_text_style", op_set_text_style},
    {"gr_set_text_justify", op_set_text_justify},
    {"gr_set_text_spacing", op_set_text_spacing},
    {"colours and write mode", op_colours_and_mode},
    {"gr_move_to", op_move_to},
    {"gr_out_text", op_out_text},
    {"gr_out_text_xy", op_out_text_xy},
    {"gr_set_viewport", op_set_viewport},
    {"check: clipped text", check_clipped_text},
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
        check_live_objects(name);
    });
    check_window_shows_visual_page("the input's texts");
    end_input();
    return 0;
}
