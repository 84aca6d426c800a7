// Tests of the state queries, the text metrics, the names for every number, the result
// messages, and gr_open called with constants.
#include <set>
#include <string>
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;

namespace {

class QueriesTest : public pixaro_test::GraphTest {
  protected:
    // Each test starts with the 256-colour driver open at 640x480.
    void SetUp() override { open_256(MODE_640X480); }
};

TEST_F(QueriesTest, EachQueryReturnsWhatWasSet) {
    gr_set_viewport(10, 20, 300, 200, true);
    gr_move_to(7, -3);
    gr_set_color(300);  // as the program gave it, not reduced to the palette
    gr_set_bk_color(9);
    gr_set_line_style(LINE_USER, 0xF0F0, 3);
    gr_set_fill_style(FILL_CROSS, 12);
    gr_set_text_style(font_code(FONT_ARIAL, 1, true, false), 90, 24);
    gr_set_text_justify(TEXT_CENTRE, TEXT_BASELINE);
    gr_set_text_spacing(2, 5);
    gr_set_aspect_ratio(5000, 12000);
    gr_set_rgb_palette(3, 10, 20, 30);

    EXPECT_EQ(gr_get_x(), 7);
    EXPECT_EQ(gr_get_y(), -3);
    EXPECT_EQ(gr_get_color(), 300u);
    EXPECT_EQ(gr_get_bk_color(), 9u);
    // The maximum colour follows the driver, 255, while the colour reads back as the unreduced
    // 300.
    EXPECT_EQ(gr_get_max_color(), 255u);
    ViewportSettings viewport = gr_get_viewport();
    // The clip flag true reads back as 1.
    EXPECT_EQ(std::vector<int>({viewport.x1, viewport.y1, viewport.x2, viewport.y2, viewport.clip}),
              std::vector<int>({10, 20, 300, 200, 1}));
    LineSettings line = gr_get_line_settings();
    EXPECT_EQ(std::vector<int>({line.style, line.pattern, line.thickness}),
              std::vector<int>({LINE_USER, 0xF0F0, 3}));
    FillSettings fill = gr_get_fill_settings();
    EXPECT_EQ(fill.style, FILL_CROSS);
    EXPECT_EQ(fill.colour, 12u);
    TextSettings text = gr_get_text_settings();
    EXPECT_EQ(std::vector<int>({text.font, text.direction, text.size, text.horizontal,
                                text.vertical, text.extra, text.break_extra}),
              std::vector<int>({3 | 16 | 256, 90, 24, TEXT_CENTRE, TEXT_BASELINE, 2, 5}));
    AspectRatio aspect = gr_get_aspect_ratio();
    EXPECT_EQ(aspect.x, 5000);
    EXPECT_EQ(aspect.y, 12000);
    PaletteRecord palette;
    gr_get_palette(palette);
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(palette.count, 256);
    // gr_rgb packs red into the lowest byte (see the static_assert below). Entry 4 was not changed
    // and must still equal the default palette.
    EXPECT_EQ(palette.entries[3], gr_rgb(10, 20, 30));
    PaletteRecord defaults;
    gr_default_palette(defaults);
    EXPECT_EQ(palette.entries[4], defaults.entries[4]);
}

TEST_F(QueriesTest, RefusedSettingsLeaveTheQueriesAlone) {
    // Line style 42, fill style 42 and vertical justification 7 are refused, so the defaults stay
    // in place.
    gr_set_line_style(42, 1, 1);
    gr_set_fill_style(42, 1);
    gr_set_text_justify(TEXT_RIGHT, 7);
    EXPECT_EQ(gr_get_line_settings().style, LINE_SOLID);
    EXPECT_EQ(gr_get_fill_settings().style, FILL_SOLID);
    EXPECT_EQ(gr_get_text_settings().horizontal, TEXT_LEFT);
}

TEST_F(QueriesTest, PaletteSizeAndMaximumFollowTheDriver) {
    PaletteRecord small;
    small.count = 16;
    // Setting a 16-entry palette on the 256-colour driver shrinks the count the palette reads
    // back.
    gr_set_all_palette(small);
    PaletteRecord read;
    gr_get_palette(read);
    EXPECT_EQ(read.count, 16);
    gr_close();
    int16_t driver = DRV_DESKTOP, mode = MODE_320X200;
    gr_open(driver, mode, "desktop");
    // The desktop driver has a 24-bit colour range and no palette. Reading the palette gives
    // GR_NO_PALETTE and a count of 0.
    EXPECT_EQ(gr_get_max_color(), 0xFFFFFFu);
    gr_get_palette(read);
    EXPECT_EQ(gr_last_result(), GR_NO_PALETTE);
    EXPECT_EQ(read.count, 0);
    gr_close();
    gr_open(DRV_16_COLORS, MODE_320X200, "sixteen");
    EXPECT_EQ(gr_get_max_color(), 15u);
}

TEST_F(QueriesTest, AClosedGraphReportsNotOpenAndTheLastValues) {
    gr_set_color(77);
    gr_move_to(5, 6);
    gr_close();
    // After a close the getters return the last values, but each sets GR_NOT_OPEN. The viewport's
    // x2 of 639 is the full 640-pixel width of the closed window.
    EXPECT_EQ(gr_get_color(), 77u);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    EXPECT_EQ(gr_get_x(), 5);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    EXPECT_EQ(gr_get_viewport().x2, 639);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    for (auto query : {+[] { gr_get_y(); }, +[] { gr_get_bk_color(); }, +[] { gr_get_max_color(); },
                       +[] { gr_get_line_settings(); }, +[] { gr_get_fill_settings(); },
                       +[] { gr_get_text_settings(); }, +[] { gr_get_aspect_ratio(); },
                       +[] {
                           PaletteRecord record;
                           gr_get_palette(record);
                       }}) {
        gr_set_aspect_ratio(1, 1);  // leaves the result as it was
        query();
        EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
    }
}

// ---- Text metrics ---------------------------------------------------------------------------

TEST_F(QueriesTest, TextWidthIsExactlyTheAdvanceOfOutText) {
    // The texts cover the empty string, runs of spaces for the break spacing, and a 300-character
    // line.
    const std::vector<std::string> texts = {"",        "i",        "Snow falls",
                                            "WWW mmm", "a  b   c", std::string(300, 'x')};
    struct Style {
        uint16_t font, size, extra, break_extra;
    };
    const Style styles[] = {{font_code(FONT_COURIER_NEW), 16, 0, 0},
                            {font_code(FONT_ARIAL, 1), 40, 0, 0},
                            {font_code(FONT_TIMES_NEW_ROMAN, 0, true, true), 3, 2, 0},
                            {font_code(FONT_MS_SANS_SERIF), 11, 1, 7}};
    for (const Style& style : styles) {
        gr_set_text_style(style.font, 0, style.size);
        gr_set_text_spacing(style.extra, style.break_extra);
        for (const std::string& text : texts) {
            // gr_out_text moves the current point along by the text's advance. So x + 200 must
            // equal gr_text_width exactly, and y stays at 50.
            gr_move_to(-200, 50);
            int16_t width = gr_text_width(text);
            EXPECT_EQ(gr_last_result(), GR_OK);
            gr_out_text(text);
            EXPECT_EQ(gr_get_x() + 200, width) << "font " << style.font << " size " << style.size
                                               << ": \"" << text.substr(0, 20) << "\"";
            EXPECT_EQ(gr_get_y(), 50);
        }
    }
}

TEST_F(QueriesTest, TextHeightIsTheCellHeight) {
    gr_set_text_style(font_code(FONT_ARIAL), 0, 32);
    int16_t height = gr_text_height("Ag");
    // A 32-unit Arial cell is expected to fall between 30 and 40 pixels high.
    EXPECT_GE(height, 30);
    EXPECT_LE(height, 40);
    EXPECT_EQ(gr_text_height(""), height) << "the cell, whatever the characters";
    gr_set_text_style(font_code(FONT_ARIAL), 90, 32);
    // The direction does not change the height, and likewise not the width below.
    EXPECT_EQ(gr_text_height("Ag"), height) << "across the baseline in any direction";
    gr_set_text_style(font_code(FONT_ARIAL), 0, 32);
    int16_t width = gr_text_width("Snow");
    gr_set_text_style(font_code(FONT_ARIAL), 90, 32);
    EXPECT_EQ(gr_text_width("Snow"), width) << "along the baseline in any direction";
    gr_close();
    // On a closed graph the width is 0 and the result is GR_NOT_OPEN.
    EXPECT_EQ(gr_text_width("Snow"), 0);
    EXPECT_EQ(gr_last_result(), GR_NOT_OPEN);
}

// ---- Names, messages, gr_open with constants ----------------------------------------------

static_assert(WRITE_XOR == 1 && WRITE_NOT_XOR == 6 && WRITE_NOP == 15 && WRITE_OPAQUE == 16);
static_assert(LINE_SOLID == 0 && LINE_USER == 5 && LINE_NONE == 6);
static_assert(FILL_BACKGROUND == 0 && FILL_SOLID == 1 && FILL_PATTERN == 8 && FILL_NONE == 9);
static_assert(TEXT_CENTRE == 1 && TEXT_BOTTOM == 1 && TEXT_BASELINE == 2);
// font_code packs its four arguments into separate bits: font 2, style 1, then two flags at 256
// and 4096.
static_assert(font_code(2, 1, true, true) == (2 | 16 | 256 | 4096));
// Arguments 15 and 15 fill the low byte, so the first two arguments take a nibble each.
static_assert(font_code(15, 15) == 0xFF);
static_assert(gr_rgb(0x12, 0x34, 0x56) == 0x563412);
static_assert(KEY_UP == 72 && KEY_F1 == 59 && KEY_ALT_X == 45 && KEY_CLOSE == 107 &&
              KEY_ALT_F4 == KEY_CLOSE && KEY_CTRL_F12 == 138 && KEY_ALT_0 == 129);

TEST(NamesTest, EveryResultCodeHasItsOwnSentence) {
    std::set<std::string_view> sentences;
    // The codes from GR_ALREADY_OPEN to GR_OK must give 11 different sentences, each ending in a
    // full stop. Codes outside that range, such as 1 and -11, share one further sentence.
    for (int16_t code = GR_ALREADY_OPEN; code <= GR_OK; ++code) {
        std::string_view sentence = gr_result_message(code);
        EXPECT_FALSE(sentence.empty()) << code;
        EXPECT_EQ(sentence.back(), '.') << code;
        sentences.insert(sentence);
    }
    EXPECT_EQ(sentences.size(), 11u);
    EXPECT_EQ(gr_result_message(1), gr_result_message(-11)) << "unknown codes share one";
    EXPECT_FALSE(sentences.count(gr_result_message(1)));
}

TEST(NamesTest, GrOpenTakesConstantsAndWritesBackToVariables) {
    gr_open(DRV_256_COLORS, MODE_640X480, "constants");
    EXPECT_TRUE(gr_is_open());
    EXPECT_EQ(gr_max_x(), 639);
    gr_close();
    int16_t driver = DRV_DETECT, mode = MODE_320X200;
    // With variables, detection writes back DRV_DESKTOP and replaces MODE_320X200 with
    // MODE_SYSTEM_DEFAULT. Constants are accepted and simply not written.
    gr_open(driver, mode, "variables");
    EXPECT_TRUE(gr_is_open());
    EXPECT_EQ(driver, DRV_DESKTOP) << "detected codes are written back";
    EXPECT_EQ(mode, MODE_SYSTEM_DEFAULT);
    gr_close();
}

}  // namespace
