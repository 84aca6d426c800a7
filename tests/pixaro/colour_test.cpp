// Tests of the colour model: the default palette, loading palettes and entries, colour
// arguments taken modulo the palette, named colours, and the desktop driver's RGB.
#include "graph_fixture.h"
#include "platform/gdi.h"

using namespace pixaro;
using pixaro_test::shown;
namespace gdi = platform::gdi;

namespace {

class ColourTest : public pixaro_test::GraphTest {};

TEST(DefaultPalette, FollowsTheVgaRuleAtEightBitLevels) {
    PaletteRecord record;
    gr_default_palette(record);  // closed graph: the whole table
    EXPECT_EQ(record.count, 256);
    const std::pair<int, uint32_t> rows[] = {
        {0, gdi::rgb(0, 0, 0)},
        {1, gdi::rgb(0, 0, 168)},
        {6, gdi::rgb(168, 84, 0)},
        {15, gdi::rgb(252, 252, 252)},
        {16, 0},
        {31, gdi::rgb(252, 252, 252)},
        {63, gdi::rgb(252, 124, 156)},
        {90, gdi::rgb(252, 216, 180)},
        {176, gdi::rgb(0, 0, 64)},
        {247, gdi::rgb(44, 48, 64)},
        {248, 0},
        {255, 0},
    };
    for (auto [entry, colour] : rows) {
        EXPECT_EQ(record.entries[entry], colour) << "entry " << entry;
    }
}

TEST_F(ColourTest, DefaultPaletteOfEachDriver) {
    const std::tuple<int16_t, uint16_t, uint32_t> drivers[] = {
        {DRV_MONO, 2, gdi::rgb(255, 255, 255)},
        {DRV_16_COLORS, 16, gdi::rgb(0, 0, 168)},
        {DRV_256_COLORS, 256, gdi::rgb(0, 0, 168)},
        {DRV_DESKTOP, 256, gdi::rgb(0, 0, 168)},
    };
    for (auto [driver, count, entry_1] : drivers) {
        open(driver, MODE_320X200);
        PaletteRecord record;
        gr_default_palette(record);
        EXPECT_EQ(record.count, count) << "driver " << driver;
        EXPECT_EQ(record.entries[1], entry_1) << "driver " << driver;
        gr_close();
    }
}

TEST_F(ColourTest, DefaultColoursOfEachDriver) {
    const std::tuple<int16_t, uint32_t, uint32_t> drivers[] = {
        {DRV_MONO, 1, 0},
        {DRV_16_COLORS, 15, 0},
        {DRV_256_COLORS, 15, 0},
        {DRV_DESKTOP, gdi::rgb(255, 255, 255), 0},
    };
    for (auto [driver, draw, background] : drivers) {
        open(driver, MODE_320X200);
        EXPECT_EQ(white, draw) << "driver " << driver;
        EXPECT_EQ(black, background) << "driver " << driver;
        gr_line(0, 0, 5, 0);
        EXPECT_EQ(gr_get_pixel(5, 0), draw) << "driver " << driver;
        gr_close();
    }
}

TEST_F(ColourTest, ColoursWrapModuloThePalette) {
    open_256();
    gr_put_pixel(0, 0, 300);
    gr_put_pixel(1, 0, 44);
    EXPECT_EQ(gr_get_pixel(0, 0), gr_get_pixel(1, 0));
    EXPECT_EQ(shown(0, 0), shown(1, 0));
    gr_put_pixel(2, 0, 31);  // same colour as entry 15
    EXPECT_EQ(gr_get_pixel(2, 0), 15u);
}

TEST_F(ColourTest, SmallerPaletteWrapsAndRepeatsEntryZero) {
    open_256();
    PaletteRecord record;
    gr_default_palette(record);
    record.count = 16;
    record.entries[0] = gdi::rgb(10, 20, 30);
    gr_set_all_palette(record);
    ASSERT_EQ(gr_last_result(), GR_OK);
    gr_put_pixel(0, 0, 17);
    EXPECT_EQ(gr_get_pixel(0, 0), 1u);
    EXPECT_EQ(shown(0, 0), gdi::rgb(0, 0, 168));
    gr_set_write_mode(5);  // not D: index 0 becomes 255, past the 16 loaded entries
    gr_line(0, 5, 9, 5);
    platform::headless::expose(0, 0, 10, 10);  // show what the page holds
    EXPECT_EQ(shown(4, 5), gdi::rgb(10, 20, 30)) << "entries 16-255 repeat the new entry 0";
    EXPECT_EQ(gr_get_pixel(4, 5), 0u);
    gr_set_write_mode(0);
    gr_set_active_page(1);  // the new page takes the current table
    gr_put_pixel(0, 0, 0);
    EXPECT_EQ(gr_get_pixel(0, 0), 0u);
    gr_set_rgb_palette(200, 1, 2, 3);  // checked against the capacity, not the size
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(white, 15u) << "named colours resolved against 16 entries";
}

TEST_F(ColourTest, PaletteRecordsOutOfRangeAreRefusedAndChangeNothing) {
    open_256();
    PaletteRecord record;
    gr_default_palette(record);
    for (uint16_t count : {uint16_t{257}, uint16_t{0}}) {
        record.count = count;
        record.entries[1] = gdi::rgb(1, 1, 1);
        gr_set_all_palette(record);
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << "count " << count;
    }
    gr_put_pixel(0, 0, 1);
    EXPECT_EQ(shown(0, 0), gdi::rgb(0, 0, 168));
    record.count = 256;
    gr_set_all_palette(record);
    EXPECT_EQ(gr_last_result(), GR_OK);
    gr_set_rgb_palette(256, 0, 0, 0);
    EXPECT_EQ(gr_last_result(), GR_BAD_PARAM);
}

TEST_F(ColourTest, RgbEntryKeepsLowBytesAndRecoloursAfterRepaint) {
    open_256();
    gr_set_rgb_palette(5, 300, 256, 1);
    gr_put_pixel(0, 0, 5);
    EXPECT_EQ(shown(0, 0), gdi::rgb(44, 0, 1));
    uint32_t named_black = black;
    gr_put_pixel(1, 1, 0);
    gr_set_rgb_palette(0, 255, 255, 255);
    EXPECT_EQ(shown(100, 100), gdi::rgb(255, 255, 255)) << "index 0 pixels turn white";
    EXPECT_EQ(black, named_black) << "named colours keep their indices";
}

TEST_F(ColourTest, DesktopDriverHasNoPaletteAndTakesRgb) {
    open(DRV_DESKTOP, MODE_320X200);
    gr_set_all_palette(PaletteRecord{});
    EXPECT_EQ(gr_last_result(), GR_NO_PALETTE);
    gr_set_rgb_palette(1, 1, 1, 1);
    EXPECT_EQ(gr_last_result(), GR_NO_PALETTE);
    gr_put_pixel(0, 0, 15);
    EXPECT_EQ(gr_get_pixel(0, 0), gdi::rgb(15, 0, 0));
    EXPECT_EQ(shown(0, 0), gdi::rgb(15, 0, 0));
    EXPECT_EQ(gr_get_pixel(-1, 0), gdi::CLR_INVALID);
    EXPECT_EQ(yellow, gdi::rgb(255, 255, 0));
}

TEST(NamedColours, FixedRowsAndReferences) {
    const std::pair<int, uint32_t*> rows[] = {
        {0, &alice_blue}, {12, &black},    {15, &blue}, {51, &cyan},   {95, &gray},
        {139, &lime},     {142, &magenta}, {207, &red}, {250, &white}, {253, &yellow}};
    for (auto [index, variable] : rows) {
        EXPECT_EQ(named_colour_refs[index], variable) << "entry " << index;
    }
}

}  // namespace
