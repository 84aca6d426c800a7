// Tests of the colour model: the default palette, loading palettes and entries, colour
// arguments taken modulo the palette, named colours, and the desktop driver's RGB.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
        EXPECT_EQ(colours::white, draw) << "driver " << driver;
        EXPECT_EQ(colours::black, background) << "driver " << driver;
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
    EXPECT_EQ(shown(4, 5), gdi::rgb(10, 20, 30)) << "entries 16-255 repeat the new entry 0";
    EXPECT_EQ(gr_get_pixel(4, 5), 0u);
    gr_set_write_mode(0);
    gr_set_active_page(1);  // the new page takes the current table
    gr_put_pixel(0, 0, 0);
    EXPECT_EQ(gr_get_pixel(0, 0), 0u);
    gr_set_rgb_palette(200, 1, 2, 3);  // checked against the capacity, not the size
    EXPECT_EQ(gr_last_result(), GR_OK);
    EXPECT_EQ(colours::white, 15u) << "named colours resolved against 16 entries";
}

// A pixel reads back as the lowest entry holding its colour now: reads are remembered
// per stored value, and a palette change must not leave an old answer behind.
TEST_F(ColourTest, PixelsReadBackAgainstThePaletteAsItIsNow) {
    open_256();
    gr_put_pixel(0, 0, 5);
    EXPECT_EQ(gr_get_pixel(0, 0), 5u);
    gr_set_rgb_palette(5, 0, 0, 168);  // now the colour of entry 1
    EXPECT_EQ(gr_get_pixel(0, 0), 1u);
    gr_set_rgb_palette(5, 1, 2, 3);
    EXPECT_EQ(gr_get_pixel(0, 0), 5u);
    PaletteRecord record;
    gr_default_palette(record);
    record.entries[0] = record.entries[5];
    gr_set_all_palette(record);
    EXPECT_EQ(gr_get_pixel(0, 0), 0u) << "a palette loaded again is asked afresh";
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
    uint32_t named_black = colours::black;
    gr_put_pixel(1, 1, 0);
    gr_set_rgb_palette(0, 255, 255, 255);
    EXPECT_EQ(shown(100, 100), gdi::rgb(255, 255, 255)) << "index 0 pixels turn white";
    EXPECT_EQ(colours::black, named_black) << "named colours keep their indices";
}

// The fill pattern is painted in palette indices: after the palette changed, in whole or
// in one entry, a pattern fill paints those indices, which show their new colours in the
// window as on the page.
TEST_F(ColourTest, PatternFillsShowTheCurrentColoursOfTheirIndices) {
    open_256();
    const FillPattern checks{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    gr_set_bk_color(3);
    gr_set_fill_pattern(checks, 34);
    PaletteRecord record;
    gr_get_palette(record);
    record.entries[34] = gdi::rgb(10, 200, 30);
    record.entries[3] = gdi::rgb(250, 1, 2);
    gr_set_all_palette(record);
    gr_bar(0, 0, 7, 7);
    EXPECT_EQ(gr_get_pixel(0, 0), 34u);
    EXPECT_EQ(gr_get_pixel(1, 0), 3u);
    EXPECT_EQ(shown(0, 0), gdi::rgb(10, 200, 30));
    EXPECT_EQ(shown(1, 0), gdi::rgb(250, 1, 2));

    gr_set_rgb_palette(34, 7, 8, 9);
    gr_set_fill_style(FILL_SOLID, 0);
    gr_set_fill_style(FILL_PATTERN, 34);  // the pattern set before, taken up again
    gr_bar(0, 0, 7, 7);
    EXPECT_EQ(gr_get_pixel(0, 0), 34u);
    EXPECT_EQ(shown(0, 0), gdi::rgb(7, 8, 9));
}

// Loading a palette again resolves the named colours against it, though they are not
// searched for again while the table they were resolved against stays: after an entry
// changed, after a program overwrote one of them, after a driver that gives RGB values.
// The window shows a changed palette at once, an unchanged one as it was.
TEST_F(ColourTest, PaletteLoadedAgainKeepsNamedColoursAndWindowRight) {
    open_256();
    ASSERT_EQ(colours::white, 15u);
    gr_put_pixel(0, 0, 1);
    PaletteRecord record;
    gr_get_palette(record);
    gr_set_all_palette(record);  // unchanged
    EXPECT_EQ(colours::white, 15u);
    EXPECT_EQ(shown(0, 0), gdi::rgb(0, 0, 168));

    gr_set_rgb_palette(15, 0, 0, 0);
    EXPECT_EQ(colours::white, 15u) << "an entry alone leaves the named colours";
    gr_get_palette(record);
    gr_set_all_palette(record);
    EXPECT_EQ(colours::white, 31u) << "the next nearest to white, now that 15 is black";

    colours::white = 7;
    gr_set_all_palette(record);
    EXPECT_EQ(colours::white, 31u) << "an overwritten variable is given its index again";

    record.entries[1] = gdi::rgb(1, 2, 3);
    gr_set_all_palette(record);
    EXPECT_EQ(shown(0, 0), gdi::rgb(1, 2, 3)) << "the window repainted in the new colours";
    gr_defaults();
    EXPECT_EQ(colours::white, 15u);
    EXPECT_EQ(shown(0, 0), gdi::rgb(0, 0, 168));

    gr_close();
    open(DRV_DESKTOP, MODE_320X200);
    EXPECT_EQ(colours::white, gdi::rgb(255, 255, 255));
    gr_close();
    open_256();
    EXPECT_EQ(colours::white, 15u) << "resolved again after the desktop driver's RGB";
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
    EXPECT_EQ(colours::yellow, gdi::rgb(255, 255, 0));
}

// The rows of the one named-colour list, read as the build reads it: name, red, green,
// blue; comment lines and blank lines skipped.
struct NamedColourRow {
    std::string name;
    uint32_t rgb;
};

std::vector<NamedColourRow> named_colour_list() {
    const char* path = std::getenv("PIXARO_NAMED_COLOURS");
    if (path == nullptr) ADD_FAILURE() << "PIXARO_NAMED_COLOURS names no list";
    std::ifstream list(path != nullptr ? path : "");
    std::vector<NamedColourRow> rows;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        NamedColourRow row;
        int red = -1, green = -1, blue = -1;
        fields >> row.name >> red >> green >> blue;
        row.rgb = gdi::rgb(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                           static_cast<uint8_t>(blue));
        rows.push_back(row);
    }
    return rows;
}

TEST(NamedColours, ListHas256SortedUniqueRows) {
    std::vector<NamedColourRow> rows = named_colour_list();
    ASSERT_EQ(rows.size(), 256u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i - 1].name, rows[i].name) << "row " << i;
    }
}

TEST(NamedColours, FixedRowsAndReferences) {
    std::vector<NamedColourRow> rows = named_colour_list();
    ASSERT_EQ(rows.size(), 256u);
    struct Fixed {
        std::size_t index;
        uint32_t* variable;
        std::string_view name;
    };
    const Fixed fixed[] = {{0, &colours::alice_blue, "alice_blue"},
                           {12, &colours::black, "black"},
                           {15, &colours::blue, "blue"},
                           {51, &colours::cyan, "cyan"},
                           {95, &colours::gray, "gray"},
                           {139, &colours::lime, "lime"},
                           {141, &colours::linen, "linen"},
                           {142, &colours::magenta, "magenta"},
                           {207, &colours::red, "red"},
                           {241, &colours::tan, "tan"},
                           {250, &colours::white, "white"},
                           {253, &colours::yellow, "yellow"}};
    for (const Fixed& row : fixed) {
        EXPECT_EQ(named_colour_refs[row.index], row.variable) << "entry " << row.index;
        EXPECT_EQ(rows[row.index].name, row.name) << "entry " << row.index;
    }
}

// Every row of the list, under the desktop driver: the variable in the row's place holds
// the row's RGB value.
TEST_F(ColourTest, EveryNamedColourHoldsItsRowsRgbUnderTheDesktopDriver) {
    std::vector<NamedColourRow> rows = named_colour_list();
    ASSERT_EQ(rows.size(), named_colour_refs.size());
    open(DRV_DESKTOP, MODE_320X200);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(*named_colour_refs[i], rows[i].rgb) << "row " << i << " " << rows[i].name;
    }
}

}  // namespace
