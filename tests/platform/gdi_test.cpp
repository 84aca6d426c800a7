// Tests of platform/gdi's core: object lifetimes and counts, selection, bitmaps and
// framebuffers, colour resolution through palettes and colour tables, single pixels,
// block copies and rectangle fills.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/internal.h"
#include "platform/gdi.h"

namespace gdi = platform::gdi;
using gdi::COLORREF;
using gdi::rgb;

namespace {

// Formats a colour as "0x" and eight uppercase hex digits, so a failed colour comparison prints
// both values in the same readable form instead of as decimals.
std::string hex(COLORREF value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Turns a COLORREF into a colour table entry, filled in blue, green, red order with a zero
// reserved byte.
gdi::RGBQUAD quad(COLORREF colour) {
    return gdi::RGBQUAD{gdi::get_b_value(colour), gdi::get_g_value(colour),
                        gdi::get_r_value(colour), 0};
}

// Keeps the order of the list, so a colour's position in it is its index in the resulting colour
// table.
std::vector<gdi::RGBQUAD> quads(std::initializer_list<COLORREF> colours) {
    std::vector<gdi::RGBQUAD> table;
    for (COLORREF colour : colours)
        table.push_back(quad(colour));
    return table;
}

// Palette entries in red, green, blue order with zero flags; as with quads, list position is
// palette index.
std::vector<gdi::PALETTEENTRY> entries(std::initializer_list<COLORREF> colours) {
    std::vector<gdi::PALETTEENTRY> list;
    for (COLORREF colour : colours) {
        list.push_back(gdi::PALETTEENTRY{gdi::get_r_value(colour), gdi::get_g_value(colour),
                                         gdi::get_b_value(colour), 0});
    }
    return list;
}

// Builds a DIB section from a header where only width, height and bit depth are set. The table,
// passed with DIB_RGB_COLORS, holds RGB quads. A negative height is accepted as a top-down bitmap
// of the same size (3 by -2 gives height 2). Bad sizes or depths give nullptr, as
// BadBitmapRequestsGiveNull checks.
gdi::HBITMAP make_dib(int bits, int32_t width, int32_t height,
                      const std::vector<gdi::RGBQUAD>& table = {}) {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<uint16_t>(bits);
    return gdi::create_dib_section(nullptr, header, gdi::DIB_RGB_COLORS, table);
}

// Raw stored value of a pixel, to see which index a colour became.
uint32_t stored_at(gdi::HDC dc, int32_t x, int32_t y) {
    // For an indexed surface this is the table index the pixel holds, not the colour it shows; for
    // a 32-bit surface it is the packed colour word itself.
    return gdi::read_value(*dc->surface, x, y);
}

// A memory DC holding a bitmap, and optionally a logical palette. Every test checks that
// it leaves no object behind.
class GdiTest : public ::testing::Test {
  protected:
    // Records the live object total before the test, so TearDown can tell whether the test leaked
    // or over-deleted anything.
    void SetUp() override { baseline_ = gdi::live_objects_total(); }
    // Puts each DC's stock objects back first, because delete_object refuses an object that is
    // still selected. Only then are the DCs, the owned objects and the framebuffers deleted, and
    // the total must match the baseline.
    void TearDown() override {
        for (gdi::HDC dc : dcs_) {
            // Deselects the page bitmap so the delete of owned_ below can succeed.
            gdi::select_object(dc, dc->stock_bitmap);
            gdi::select_palette(dc, dc->stock_palette, true);
            gdi::select_object(dc, dc->stock_brush);
            gdi::select_object(dc, dc->stock_pen);
            EXPECT_TRUE(gdi::delete_dc(dc));
        }
        for (gdi::HGDIOBJ object : owned_)
            EXPECT_TRUE(gdi::delete_object(object));
        for (gdi::Framebuffer* framebuffer : framebuffers_)
            gdi::delete_framebuffer(framebuffer);
        EXPECT_EQ(gdi::live_objects_total(), baseline_) << "objects left behind";
    }

    // Hands an object to the fixture for deletion at teardown. A null object counts as a test
    // failure and is not recorded; the pointer is returned unchanged so creation calls can be
    // wrapped inline.
    template <typename Object>
    Object* own(Object* object) {
        EXPECT_NE(object, nullptr);
        if (object != nullptr) owned_.push_back(object);
        return object;
    }

    // A memory DC compatible with no device, with a freshly made DIB selected into it. Both DC and
    // bitmap are released in TearDown, so tests may create several pages in one run.
    gdi::HDC page(int bits, int32_t width, int32_t height,
                  const std::vector<gdi::RGBQUAD>& table = {}) {
        gdi::HDC dc = gdi::create_compatible_dc(nullptr);
        dcs_.push_back(dc);
        gdi::select_object(dc, own(make_dib(bits, width, height, table)));
        return dc;
    }

    // A DC drawing straight into a new framebuffer. The optional out parameter gives the
    // framebuffer itself, for reading pixels and taking changed areas.
    gdi::HDC window(int32_t width, int32_t height, gdi::Framebuffer** framebuffer = nullptr) {
        gdi::Framebuffer* made = gdi::create_framebuffer(width, height);
        framebuffers_.push_back(made);
        if (framebuffer != nullptr) *framebuffer = made;
        gdi::HDC dc = gdi::create_framebuffer_dc(made);
        dcs_.push_back(dc);
        return dc;
    }

    // Creates a palette from the colours, selects it into the DC and leaves its deletion to
    // TearDown, which selects the stock palette back first. The handle is returned so tests can
    // change its entries afterwards.
    gdi::HPALETTE select_new_palette(gdi::HDC dc, std::initializer_list<COLORREF> colours) {
        auto list = entries(colours);
        gdi::HPALETTE palette = own(gdi::create_palette(0x300, list));
        gdi::select_palette(dc, palette, true);
        return palette;
    }

    // Every brush made here is owned by the fixture, so tests can create one inline per fill call.
    gdi::HBRUSH brush(uint32_t style, COLORREF colour, uint32_t hatch = 0,
                      gdi::HBITMAP pattern = nullptr) {
        return own(gdi::create_brush_indirect(gdi::LOGBRUSH{style, colour, hatch, pattern}));
    }

  private:
    // Live object total at SetUp; TearDown compares against it.
    std::size_t baseline_ = 0;
    // Every DC made through page or window, in creation order.
    std::vector<gdi::HDC> dcs_;
    // Objects to delete after all DCs are gone and have dropped their selections.
    std::vector<gdi::HGDIOBJ> owned_;
    // Framebuffers deleted last, after the DCs that draw into them.
    std::vector<gdi::Framebuffer*> framebuffers_;
};

// Shared colours used by the tests below.
constexpr COLORREF BLACK = rgb(0, 0, 0);
constexpr COLORREF WHITE = rgb(255, 255, 255);
constexpr COLORREF RED = rgb(255, 0, 0);
constexpr COLORREF GREEN = rgb(0, 255, 0);
constexpr COLORREF BLUE = rgb(0, 0, 255);

// ---- Object lifetimes ----------------------------------------------------------------

TEST_F(GdiTest, CreateDeleteCyclesOfEveryKindLeaveNothingAlive) {
    // One object kind: a label for messages, the counter to watch and a factory making one default
    // object of that kind.
    struct Case {
        const char* name;
        gdi::ObjectKind kind;
        gdi::HGDIOBJ (*make)();
    };
    const Case cases[] = {
        {"pen", gdi::ObjectKind::pen,
         []() -> gdi::HGDIOBJ { return gdi::create_pen_indirect(gdi::LOGPEN{}); }},
        {"brush", gdi::ObjectKind::brush,
         []() -> gdi::HGDIOBJ { return gdi::create_brush_indirect(gdi::LOGBRUSH{}); }},
        {"region", gdi::ObjectKind::region,
         []() -> gdi::HGDIOBJ { return gdi::create_rect_rgn(0, 0, 4, 4); }},
        {"bitmap", gdi::ObjectKind::bitmap, []() -> gdi::HGDIOBJ { return make_dib(8, 4, 4); }},
        {"palette", gdi::ObjectKind::palette,
         []() -> gdi::HGDIOBJ {
             auto list = entries({RED});
             return gdi::create_palette(0x300, list);
         }},
    };
    // Three create-and-delete rounds per kind. Each creation must raise that kind's count by
    // exactly one and each delete must succeed, so a leak or a double count would show as drift
    // after the loop.
    for (const Case& c : cases) {
        std::size_t before = gdi::live_objects(c.kind);
        for (int round = 0; round < 3; ++round) {
            gdi::HGDIOBJ object = c.make();
            ASSERT_NE(object, nullptr) << c.name;
            EXPECT_EQ(gdi::live_objects(c.kind), before + 1) << c.name;
            EXPECT_TRUE(gdi::delete_object(object)) << c.name;
        }
        EXPECT_EQ(gdi::live_objects(c.kind), before) << c.name;
    }
}

// A new DC brings its own stock objects: the dc, pen, brush, font, palette and bitmap counts each
// rise by exactly one and all return after delete_dc.
TEST_F(GdiTest, DeviceContextsCountTheirStockObjectsAndDeleteThem) {
    using gdi::ObjectKind;
    const ObjectKind kinds[] = {ObjectKind::dc,   ObjectKind::pen,     ObjectKind::brush,
                                ObjectKind::font, ObjectKind::palette, ObjectKind::bitmap};
    std::array<std::size_t, std::size(kinds)> before{};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        before[i] = gdi::live_objects(kinds[i]);

    gdi::HDC dc = gdi::create_compatible_dc(nullptr);
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(gdi::live_objects(kinds[i]), before[i] + 1) << "kind " << int(kinds[i]);
    }
    gdi::HPEN pen = gdi::create_pen_indirect(gdi::LOGPEN{});
    gdi::select_object(dc, pen);  // still selected when the DC goes: the DC lets it go
    EXPECT_TRUE(gdi::delete_dc(dc));
    // The DC only dropped its selection of the pen, so the pen is still alive until this delete.
    EXPECT_TRUE(gdi::delete_object(pen));
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(gdi::live_objects(kinds[i]), before[i]) << "kind " << int(kinds[i]);
    }
    // A null DC is refused rather than ignored.
    EXPECT_FALSE(gdi::delete_dc(nullptr));
}

// A new DC starts with a solid black pen one unit wide, a solid white brush, a one-entry palette
// holding black and a 1x1 bitmap. The font is only checked to exist.
TEST_F(GdiTest, StockObjectsDescribeTheDefaults) {
    gdi::HDC dc = gdi::create_compatible_dc(nullptr);
    auto* pen = static_cast<gdi::Pen*>(gdi::get_current_object(dc, gdi::OBJ_PEN));
    auto* brush = static_cast<gdi::Brush*>(gdi::get_current_object(dc, gdi::OBJ_BRUSH));
    auto* palette = static_cast<gdi::Palette*>(gdi::get_current_object(dc, gdi::OBJ_PAL));
    auto* bitmap = static_cast<gdi::Bitmap*>(gdi::get_current_object(dc, gdi::OBJ_BITMAP));
    ASSERT_NE(gdi::get_current_object(dc, gdi::OBJ_FONT), nullptr);
    EXPECT_EQ(pen->description.lopnStyle, gdi::PS_SOLID);
    EXPECT_EQ(pen->description.lopnWidth.x, 1);
    EXPECT_EQ(pen->description.lopnColor, BLACK);
    EXPECT_EQ(brush->description.lbStyle, gdi::BS_SOLID);
    EXPECT_EQ(brush->description.lbColor, WHITE);
    EXPECT_EQ(palette->entries.size(), 1u);
    EXPECT_EQ(palette->entry_colour(0), BLACK);
    EXPECT_EQ(bitmap->surface.width, 1);
    EXPECT_EQ(bitmap->surface.height, 1);
    EXPECT_TRUE(gdi::delete_dc(dc));
}

// Each select hands back whatever was selected before it, for pens, palettes and bitmaps alike.
// Swapping bitmaps also changes the depth the DC reports: 32 with the 2x2 32-bit bitmap selected,
// 8 again after the page is restored.
TEST_F(GdiTest, SelectReturnsTheObjectItReplaces) {
    gdi::HDC dc = page(8, 4, 4);
    gdi::HGDIOBJ stock_pen = gdi::get_current_object(dc, gdi::OBJ_PEN);
    gdi::HPEN first = own(gdi::create_pen_indirect(gdi::LOGPEN{}));
    gdi::HPEN second = own(gdi::create_pen_indirect(gdi::LOGPEN{}));
    EXPECT_EQ(gdi::select_object(dc, first), stock_pen);
    EXPECT_EQ(gdi::select_object(dc, second), first);
    EXPECT_EQ(gdi::get_current_object(dc, gdi::OBJ_PEN), second);

    gdi::HGDIOBJ stock_palette = gdi::get_current_object(dc, gdi::OBJ_PAL);
    gdi::HPALETTE palette = own(gdi::create_palette(0x300, entries({RED})));
    EXPECT_EQ(gdi::select_palette(dc, palette, true), stock_palette);
    // Putting the stock palette back frees the created palette for deletion in TearDown.
    EXPECT_EQ(gdi::select_palette(dc, dc->stock_palette, true), palette);

    gdi::HBITMAP other = own(make_dib(32, 2, 2));
    gdi::HBITMAP held = gdi::select_object(dc, other);
    EXPECT_EQ(gdi::get_device_caps(dc, gdi::BITSPIXEL), 32);
    EXPECT_EQ(gdi::select_object(dc, held), other);
    EXPECT_EQ(gdi::get_device_caps(dc, gdi::BITSPIXEL), 8);
}

// Refused deletes: a null handle, every stock object currently selected, the stock bitmap even
// when not selected, and the page bitmap while it is selected.
TEST_F(GdiTest, DeleteRefusesNullStockAndSelectedObjects) {
    gdi::HDC dc = page(8, 4, 4);
    EXPECT_FALSE(gdi::delete_object(static_cast<gdi::HGDIOBJ>(nullptr)));
    for (uint32_t kind : {gdi::OBJ_PEN, gdi::OBJ_BRUSH, gdi::OBJ_FONT, gdi::OBJ_PAL}) {
        EXPECT_FALSE(gdi::delete_object(gdi::get_current_object(dc, kind))) << "kind " << kind;
    }
    EXPECT_FALSE(gdi::delete_object(dc->stock_bitmap));
    EXPECT_FALSE(gdi::delete_object(gdi::get_current_object(dc, gdi::OBJ_BITMAP)))
        << "a selected page";

    // Not handed to own: this test deletes the brush itself once it is deselected.
    gdi::HBRUSH selected = gdi::create_brush_indirect(gdi::LOGBRUSH{});
    gdi::select_object(dc, selected);
    EXPECT_FALSE(gdi::delete_object(selected));
    gdi::select_object(dc, dc->stock_brush);
    EXPECT_TRUE(gdi::delete_object(selected));
}

// The pen count is read after both DCs exist. Deleting owner leaves it unchanged because holder
// still has owner's stock pen selected; deleting holder then frees its own stock pen and owner's,
// hence two fewer.
TEST_F(GdiTest, StockObjectHeldByAnotherDcOutlivesItsOwner) {
    gdi::HDC owner = gdi::create_compatible_dc(nullptr);
    gdi::HDC holder = gdi::create_compatible_dc(nullptr);
    std::size_t pens = gdi::live_objects(gdi::ObjectKind::pen);
    gdi::select_object(holder, owner->stock_pen);
    EXPECT_TRUE(gdi::delete_dc(owner));
    EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::pen), pens) << "the held pen stays usable";
    EXPECT_TRUE(gdi::delete_dc(holder));
    EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::pen), pens - 2);
}

// Each description is checked before anything is made: unknown pen style 99, hatch style 6, a
// pattern brush without a bitmap, unknown brush style 42 and an empty palette all give nullptr.
TEST_F(GdiTest, BadObjectDescriptionsAreRefused) {
    EXPECT_EQ(gdi::create_pen_indirect(gdi::LOGPEN{99, {1, 0}, 0}), nullptr);
    EXPECT_EQ(gdi::create_brush_indirect(gdi::LOGBRUSH{gdi::BS_HATCHED, 0, 6, nullptr}), nullptr);
    EXPECT_EQ(gdi::create_brush_indirect(gdi::LOGBRUSH{gdi::BS_PATTERN, 0, 0, nullptr}), nullptr);
    EXPECT_EQ(gdi::create_brush_indirect(gdi::LOGBRUSH{42, 0, 0, nullptr}), nullptr);
    EXPECT_EQ(gdi::create_palette(0x300, {}), nullptr);
}

// ---- Bitmaps and framebuffers --------------------------------------------------------

TEST_F(GdiTest, NewBitmapsReadZeroEverywhere) {
    // The odd width 13 leaves 1-bit and 4-bit rows ending part-way through a byte. A new surface
    // stores 0 everywhere, which reads as table entry 0 (RED) on indexed depths and as black on 32
    // bits.
    for (int bits : {1, 4, 8, 32}) {
        gdi::HDC dc = page(bits, 13, 7, quads({RED, GREEN}));
        COLORREF expected = bits == 32 ? BLACK : RED;  // index 0, or the RGB word 0
        EXPECT_EQ(gdi::get_device_caps(dc, gdi::BITSPIXEL), bits);
        for (int32_t y = 0; y < 7; ++y) {
            for (int32_t x = 0; x < 13; ++x) {
                ASSERT_EQ(gdi::get_pixel(dc, x, y), expected)
                    << bits << " bpp at (" << x << "," << y << ")";
                ASSERT_EQ(stored_at(dc, x, y), 0u);
            }
        }
    }
}

// Rejected: zero or negative width, zero height, depths 24, 16 and 0, 100000x100000 pixels at 32
// bits (far beyond 32-bit sizes), a width of INT32_MAX, and a height of INT32_MIN, whose magnitude
// does not fit in int32_t.
TEST_F(GdiTest, BadBitmapRequestsGiveNull) {
    struct Case {
        int32_t width, height;
        int bits;
    };
    const Case cases[] = {{0, 4, 8},        {4, 0, 8}, {-4, 4, 8},           {4, 4, 24},
                          {4, 4, 16},       {4, 4, 0}, {100000, 100000, 32}, {INT32_MAX, 2, 8},
                          {2, INT32_MIN, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(make_dib(c.bits, c.width, c.height), nullptr)
            << c.width << "x" << c.height << " at " << c.bits << " bpp";
    }
    // Framebuffers refuse zero and oversized dimensions the same way.
    EXPECT_EQ(gdi::create_framebuffer(0, 10), nullptr);
    EXPECT_EQ(gdi::create_framebuffer(100000, 100000), nullptr);
    gdi::HBITMAP top_down = own(make_dib(8, 3, -2));
    EXPECT_EQ(top_down->surface.height, 2);
}

// A compatible bitmap takes the DC's depth and copies its colour table, here 4 bits with BLUE
// still at entry 2. A framebuffer DC has no table and yields 32-bit bitmaps.
TEST_F(GdiTest, CompatibleBitmapsCopyDepthAndColourTable) {
    gdi::HDC dc = page(4, 8, 8, quads({RED, GREEN, BLUE}));
    gdi::HBITMAP same = own(gdi::create_compatible_bitmap(dc, 8, 8));
    EXPECT_EQ(same->surface.bits_per_pixel, 4);
    EXPECT_EQ(same->surface.table_colour(2), BLUE);
    EXPECT_EQ(gdi::create_compatible_bitmap(dc, 0, 8), nullptr);

    gdi::HDC screen = window(4, 4);
    gdi::HBITMAP deep = own(gdi::create_compatible_bitmap(screen, 2, 2));
    EXPECT_EQ(deep->surface.bits_per_pixel, 32);
    EXPECT_EQ(gdi::get_device_caps(screen, gdi::BITSPIXEL), 32);
}

// GREEN is stored as index 1. Replacing table entry 1 with BLUE recolours that pixel without
// rewriting it, since reads go through the table. Writes are cut at the 256 entries of an 8-bit
// table: starting at 250 with 10 entries writes 6 (250 to 255), starting at 256 writes none. A
// framebuffer DC has no table, so it writes 0.
TEST_F(GdiTest, ColourTableChangesRecolourPixelsAndCount) {
    gdi::HDC dc = page(8, 4, 4, quads({RED, GREEN}));
    gdi::set_pixel_v(dc, 1, 1, GREEN);
    gdi::RGBQUAD blue = quad(BLUE);
    EXPECT_EQ(gdi::set_dib_color_table(dc, 1, 1, &blue), 1u);
    EXPECT_EQ(gdi::get_pixel(dc, 1, 1), BLUE);
    std::vector<gdi::RGBQUAD> many(10, quad(WHITE));
    EXPECT_EQ(gdi::set_dib_color_table(dc, 250, 10, many.data()), 6u);
    EXPECT_EQ(gdi::set_dib_color_table(dc, 256, 1, many.data()), 0u);
    gdi::HDC screen = window(2, 2);
    EXPECT_EQ(gdi::set_dib_color_table(screen, 0, 1, many.data()), 0u);
}

// Each take returns the bounding rectangle of pixels changed since the last take, copies that area
// row by row into out, and clears it. Pixels at (3,2) and (5,4) give {3,2,6,5}, three wide, so
// (5,4) lands at (4-2)*3+(5-3) = 8.
TEST_F(GdiTest, FramebufferRecordsAndHandsOverChangedArea) {
    gdi::Framebuffer* framebuffer = nullptr;
    gdi::HDC dc = window(16, 8, &framebuffer);
    std::vector<COLORREF> out(16 * 8);
    EXPECT_EQ(gdi::take_framebuffer_changes(framebuffer, out).right, 0) << "nothing drawn yet";

    gdi::set_pixel_v(dc, 3, 2, RED);
    gdi::set_pixel_v(dc, 5, 4, GREEN);
    gdi::RECT changed = gdi::take_framebuffer_changes(framebuffer, out);
    EXPECT_EQ(changed.left, 3);
    EXPECT_EQ(changed.top, 2);
    EXPECT_EQ(changed.right, 6);
    EXPECT_EQ(changed.bottom, 5);
    EXPECT_EQ(out[0], RED);            // (3, 2)
    EXPECT_EQ(out[2 * 3 + 2], GREEN);  // (5, 4): row 2 of a 3-wide area
    EXPECT_EQ(gdi::framebuffer_pixel(framebuffer, 5, 4), GREEN);
    EXPECT_EQ(gdi::framebuffer_pixels(framebuffer)[2 * 16 + 3], RED);
    EXPECT_EQ(gdi::take_framebuffer_changes(framebuffer, out).right, 0) << "taken once";

    // The fill is clipped to the 16x8 surface, so the change is {10,6,16,8}: 6x2 = 12 pixels,
    // which does not fit in a buffer of 2.
    gdi::fill_rect(dc, gdi::RECT{10, 6, 40, 40}, brush(gdi::BS_SOLID, BLUE));
    std::vector<COLORREF> too_small(2);
    // A buffer too small gets an empty rectangle, and the change is kept for the next take instead
    // of being lost.
    EXPECT_EQ(gdi::take_framebuffer_changes(framebuffer, too_small).right, 0);
    changed = gdi::take_framebuffer_changes(framebuffer, out);
    EXPECT_EQ(changed.left, 10) << "kept when it did not fit";
    EXPECT_EQ(changed.right, 16);
    EXPECT_EQ(changed.bottom, 8);
    // Reading one past the right edge gives CLR_INVALID rather than a wrapped pixel.
    EXPECT_EQ(gdi::framebuffer_pixel(framebuffer, 16, 0), gdi::CLR_INVALID);
}

// Made outside the fixture and deleted by hand, so the framebuffer's deletion is deferred while a
// DC still draws into it.
TEST_F(GdiTest, DeletedFramebufferStaysUntilItsLastDcGoes) {
    gdi::Framebuffer* framebuffer = gdi::create_framebuffer(4, 4);
    gdi::HDC dc = gdi::create_framebuffer_dc(framebuffer);
    gdi::delete_framebuffer(framebuffer);
    EXPECT_TRUE(gdi::set_pixel_v(dc, 1, 1, RED)) << "still drawable";
    EXPECT_EQ(gdi::get_pixel(dc, 1, 1), RED);
    EXPECT_TRUE(gdi::delete_dc(dc));  // frees the framebuffer (asan would see a leak)
}

// ---- Colours and single pixels -------------------------------------------------------

TEST_F(GdiTest, PixelsResolveColoursByTheSurfaceAndPalette) {
    // Palette and colour table alike: black twice, the three primaries and white.
    const std::initializer_list<COLORREF> colours = {BLACK, RED, GREEN, BLUE, BLACK, WHITE};
    // One colour set through set_pixel_v: the colour read back, and for indexed depths the index
    // it became.
    struct Case {
        const char* name;
        int bits;
        COLORREF colour;
        COLORREF read;
        int32_t stored;  // -1: not checked (32-bit)
    };
    // Ties and nearness use the entries {BLACK, RED, GREEN, BLUE, BLACK, WHITE}. rgb(255,255,0) is
    // equally far from RED (1) and GREEN (2), so 1 wins. rgb(200,220,210) is nearest WHITE (5). A
    // 1-bit surface only uses entries 0 and 1, and GREEN is nearer BLACK than RED.
    const Case cases[] = {
        {"index to its entry", 8, gdi::palette_index(2), GREEN, 2},
        {"duplicate black index takes the lowest", 8, gdi::palette_index(4), BLACK, 0},
        {"index past the palette end is entry 0", 8, gdi::palette_index(200), BLACK, 0},
        {"exact RGB", 8, BLUE, BLUE, 3},
        {"nearest RGB", 8, rgb(200, 10, 10), RED, 1},
        {"tie takes the lowest index", 8, rgb(255, 255, 0), RED, 1},
        {"dark grey nearest black", 8, rgb(40, 40, 40), BLACK, 0},
        {"4-bit nearest", 4, rgb(200, 220, 210), WHITE, 5},
        {"1-bit sees only its two entries", 1, GREEN, BLACK, 0},
        {"32-bit index", 32, gdi::palette_index(3), BLUE, -1},
        {"32-bit RGB kept", 32, rgb(1, 2, 3), rgb(1, 2, 3), -1},
        {"32-bit: other top bytes are plain RGB", 32, 0x02000000 | rgb(1, 2, 3), rgb(1, 2, 3), -1},
    };
    // Each case gets a fresh page and palette, so earlier cases leave no cached resolutions
    // behind.
    for (const Case& c : cases) {
        std::vector<gdi::RGBQUAD> table;
        for (COLORREF colour : colours)
            table.push_back(quad(colour));
        gdi::HDC dc = page(c.bits, 4, 4, table);
        select_new_palette(dc, colours);
        EXPECT_TRUE(gdi::set_pixel_v(dc, 2, 3, c.colour)) << c.name;
        EXPECT_EQ(hex(gdi::get_pixel(dc, 2, 3)), hex(c.read)) << c.name;
        if (c.stored >= 0) {
            EXPECT_EQ(stored_at(dc, 2, 3), static_cast<uint32_t>(c.stored)) << c.name;
        }
    }
}

// The clip is the half-open rectangle 2..5, so x or y equal to 5 is outside. get_pixel honours the
// clip too: a point inside the surface but outside the clip reads CLR_INVALID.
TEST_F(GdiTest, PixelsOutsideSurfaceOrClipAreInvalidAndNotDrawn) {
    gdi::HDC dc = page(8, 10, 10, quads({BLACK, WHITE}));
    gdi::HRGN region = gdi::create_rect_rgn(2, 2, 5, 5);
    EXPECT_EQ(gdi::select_clip_rgn(dc, region), 2);
    EXPECT_TRUE(gdi::delete_object(region)) << "the DC keeps its own copy";
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{2, 2, true},  {4, 4, true},    {1, 2, false},  {5, 4, false},
                          {4, 5, false}, {-1, -1, false}, {10, 3, false}, {3, 100, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(gdi::set_pixel_v(dc, c.x, c.y, WHITE), c.inside) << c.x << "," << c.y;
        COLORREF expected = c.inside ? WHITE : gdi::CLR_INVALID;
        EXPECT_EQ(hex(gdi::get_pixel(dc, c.x, c.y)), hex(expected)) << c.x << "," << c.y;
    }
    // With the clip removed, (1,2) reads the untouched black entry 0; (10,3) is still off the
    // 10-wide surface.
    EXPECT_EQ(gdi::select_clip_rgn(dc, nullptr), 2);
    EXPECT_EQ(gdi::get_pixel(dc, 1, 2), BLACK) << "untouched outside the old clip";
    EXPECT_EQ(gdi::get_pixel(dc, 10, 3), gdi::CLR_INVALID);
    EXPECT_EQ(gdi::get_pixel(nullptr, 0, 0), gdi::CLR_INVALID);

    // A clip lying wholly off the surface leaves nothing drawable.
    gdi::HRGN outside = own(gdi::create_rect_rgn(20, 20, 30, 30));
    EXPECT_EQ(gdi::select_clip_rgn(dc, outside), 1) << "empty once met with the surface";
    EXPECT_FALSE(gdi::set_pixel_v(dc, 3, 3, WHITE));
}

// Entries: {(10,10,10), BLACK, WHITE, BLACK, (100,0,0), (0,100,0)}. rgb(12,9,11) lies 4+1+1 = 6
// from entry 0. rgb(100,100,0) is 100 squared = 10000 from both entries 4 and 5, so the lower
// index 4 wins.
TEST_F(GdiTest, NearestPaletteIndexProperties) {
    gdi::HPALETTE palette = own(gdi::create_palette(
        0x300, entries({rgb(10, 10, 10), BLACK, WHITE, BLACK, rgb(100, 0, 0), rgb(0, 100, 0)})));
    struct Case {
        const char* name;
        COLORREF colour;
        uint32_t index;
    };
    const Case cases[] = {
        {"exact match", WHITE, 2},
        {"exact match among duplicates is the lowest", BLACK, 1},
        {"near colour", rgb(12, 9, 11), 0},
        {"equal distance takes the lowest", rgb(100, 100, 0), 4},
        {"CLR_INVALID counts as white", gdi::CLR_INVALID, 2},
        {"top byte is ignored", gdi::palette_index(5), 1},
    };
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the cache
        for (const Case& c : cases) {
            EXPECT_EQ(gdi::get_nearest_palette_index(palette, c.colour), c.index)
                << c.name << " (pass " << pass << ")";
        }
    }
    // Setting entry 0 to white must invalidate cached answers: white now matches index 0 before
    // index 2, and (12,9,11) falls to the black at index 1.
    gdi::PALETTEENTRY new_white = entries({WHITE})[0];
    gdi::set_palette_entries(palette, 0, 1, &new_white);
    EXPECT_EQ(gdi::get_nearest_palette_index(palette, WHITE), 0u) << "cache dropped";
    EXPECT_EQ(gdi::get_nearest_palette_index(palette, rgb(12, 9, 11)), 1u) << "cache dropped";
    // A null palette gives CLR_INVALID rather than an index.
    EXPECT_EQ(gdi::get_nearest_palette_index(nullptr, WHITE), gdi::CLR_INVALID);
}

// Growing from 2 to 4 keeps RED and GREEN and adds black entries; an index past the end reads
// entry 0. A size of 0 is refused.
TEST_F(GdiTest, ResizingAndSettingPaletteEntries) {
    gdi::HPALETTE palette = own(gdi::create_palette(0x300, entries({RED, GREEN})));
    EXPECT_TRUE(gdi::resize_palette(palette, 4));
    EXPECT_EQ(palette->entry_colour(3), BLACK) << "new entries are black";
    EXPECT_EQ(palette->entry_colour(1), GREEN);
    EXPECT_EQ(palette->entry_colour(9), RED) << "past the end is entry 0";
    EXPECT_FALSE(gdi::resize_palette(palette, 0));
    auto list = entries({BLUE, BLUE, BLUE});
    // Writes are cut at the palette end: starting at 2 with three entries on a 4-entry palette
    // writes 2 (entries 2 and 3); starting at 4 writes none.
    EXPECT_EQ(gdi::set_palette_entries(palette, 2, 3, list.data()), 2u);
    EXPECT_EQ(gdi::set_palette_entries(palette, 4, 1, list.data()), 0u);
    // Both entries 2 and 3 are BLUE, and the lower index wins.
    EXPECT_EQ(gdi::get_nearest_palette_index(palette, BLUE), 2u);
    // Shrinking to one entry leaves only RED, so BLUE's nearest is index 0.
    EXPECT_TRUE(gdi::resize_palette(palette, 1));
    EXPECT_EQ(gdi::get_nearest_palette_index(palette, BLUE), 0u);
}

// On both depths a palette index is resolved through the selected palette when drawing. After
// entry 1 becomes GREEN, a new draw with index 1 must give GREEN, so a stale cached resolution of
// index 1 would fail here.
TEST_F(GdiTest, ChangedPaletteEntryDrawsWithTheNewColour) {
    for (int bits : {8, 32}) {
        gdi::HDC dc = page(bits, 4, 4, quads({BLACK, RED, GREEN}));
        gdi::HPALETTE palette = select_new_palette(dc, {BLACK, RED, GREEN});
        gdi::set_pixel_v(dc, 0, 0, gdi::palette_index(1));
        EXPECT_EQ(gdi::get_pixel(dc, 0, 0), RED) << bits << " bpp";
        gdi::PALETTEENTRY green = entries({GREEN})[0];
        gdi::set_palette_entries(palette, 1, 1, &green);
        gdi::set_pixel_v(dc, 1, 0, gdi::palette_index(1));
        EXPECT_EQ(gdi::get_pixel(dc, 1, 0), GREEN) << bits << " bpp, after the change";

        // Selecting another palette drops the resolutions of the one before.
        select_new_palette(dc, {BLACK, BLACK});
        gdi::set_pixel_v(dc, 2, 0, gdi::palette_index(1));
        EXPECT_EQ(gdi::get_pixel(dc, 2, 0), BLACK) << bits << " bpp, other palette";
    }
}

// rgb(0,0,250) is nearer BLACK (250 squared) than RED (255 squared plus 250 squared), so it stores
// 0. Once entry 2 is BLUE the same colour must store 2, showing the colour-to-index cache was
// dropped.
TEST_F(GdiTest, ChangedColourTableRemapsRgbColours) {
    gdi::HDC dc = page(8, 4, 4, quads({BLACK, RED}));
    gdi::set_pixel_v(dc, 0, 0, rgb(0, 0, 250));
    EXPECT_EQ(stored_at(dc, 0, 0), 0u);
    gdi::RGBQUAD blue = quad(BLUE);
    gdi::set_dib_color_table(dc, 2, 1, &blue);
    gdi::set_pixel_v(dc, 1, 0, rgb(0, 0, 250));
    EXPECT_EQ(stored_at(dc, 1, 0), 2u) << "the nearest-entry cache was dropped";
    EXPECT_EQ(gdi::get_pixel(dc, 1, 0), BLUE);
}

// ---- Block copies ----------------------------------------------------------------------

TEST_F(GdiTest, BlitFromIndexedPageGoesThroughItsColourTable) {
    // Raw indices (x+y) mod 4 are written directly, bypassing colour resolution, so the
    // framebuffer must show each index translated through the source's table.
    gdi::HDC source = page(8, 8, 8, quads({BLACK, RED, GREEN, BLUE}));
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            gdi::write_value(*source->surface, x, y, static_cast<uint32_t>((x + y) % 4));
        }
    }
    gdi::Framebuffer* framebuffer = nullptr;
    gdi::HDC screen = window(8, 8, &framebuffer);
    EXPECT_TRUE(gdi::bit_blt(screen, 0, 0, 8, 8, source, 0, 0, gdi::SRCCOPY));
    const COLORREF table[] = {BLACK, RED, GREEN, BLUE};
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            ASSERT_EQ(hex(gdi::framebuffer_pixel(framebuffer, x, y)), hex(table[(x + y) % 4]))
                << "(" << x << "," << y << ")";
        }
    }
    // The whole 8x8 copy is recorded as one 8x8 changed area.
    std::vector<COLORREF> out(64);
    gdi::RECT changed = gdi::take_framebuffer_changes(framebuffer, out);
    EXPECT_EQ(changed.right - changed.left, 8);
    EXPECT_EQ(changed.bottom - changed.top, 8);
}

// Each case copies a solid red 6x6 source onto a black 10x8 destination and lists the destination
// rectangle that must turn red.
TEST_F(GdiTest, BlitIsClippedByDestinationClipAndBothSurfaces) {
    struct Case {
        const char* name;
        gdi::RECT clip;  // empty: none
        int32_t x, y, width, height, source_x, source_y;
        gdi::RECT painted;  // on the destination
    };
    // Offsetting the source to (2,3) leaves 4x3 of it. A destination at (-2,-1) loses two columns
    // and a row, leaving {0,0,3,4}. A source at (-1,-2) skips the missing source area and shifts
    // the result to start at (1,2). INT32_MAX-2 plus width 10 cannot be added without overflow,
    // yet nothing is painted and the call still succeeds.
    const Case cases[] = {
        {"whole", {}, 0, 0, 10, 10, 0, 0, {0, 0, 6, 6}},
        {"offset source", {}, 0, 0, 10, 10, 2, 3, {0, 0, 4, 3}},
        {"negative destination", {}, -2, -1, 5, 5, 0, 0, {0, 0, 3, 4}},
        {"negative source", {}, 0, 0, 4, 4, -1, -2, {1, 2, 4, 4}},
        {"destination clip", {3, 1, 5, 9}, 0, 0, 10, 10, 0, 0, {3, 1, 5, 6}},
        {"past the destination", {}, 8, 7, 10, 10, 0, 0, {8, 7, 10, 8}},
        {"far outside", {}, INT32_MAX - 2, 0, 10, 10, 0, 0, {0, 0, 0, 0}},
        {"nothing", {}, 0, 0, 0, 5, 0, 0, {0, 0, 0, 0}},
    };
    // New DCs each round keep cases independent; the fixture frees them all at the end.
    for (const Case& c : cases) {
        gdi::HDC source = page(32, 6, 6);
        gdi::fill_rect(source, gdi::RECT{0, 0, 6, 6}, brush(gdi::BS_SOLID, RED));
        gdi::HDC destination = page(32, 10, 8);
        // An all-zero RECT marks "no clip", so a right edge above 0 means a region was given.
        if (c.clip.right > 0) {
            gdi::HRGN region =
                own(gdi::create_rect_rgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom));
            gdi::select_clip_rgn(destination, region);
        }
        EXPECT_TRUE(gdi::bit_blt(destination, c.x, c.y, c.width, c.height, source, c.source_x,
                                 c.source_y, gdi::SRCCOPY))
            << c.name;
        // The clip is removed before checking, since get_pixel would report clipped-out pixels as
        // CLR_INVALID.
        gdi::select_clip_rgn(destination, nullptr);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                bool inside = x >= c.painted.left && x < c.painted.right && y >= c.painted.top &&
                              y < c.painted.bottom;
                ASSERT_EQ(hex(gdi::get_pixel(destination, x, y)), hex(inside ? RED : BLACK))
                    << c.name << " at (" << x << "," << y << ")";
            }
        }
    }
}

// The destination table has BLACK at indices 0 and 2. The same table copies indices unchanged, so
// 2 stays 2. Another table maps by colour: WHITE is equally far from RED and GREEN and takes RED
// at 1. The 32-bit source values are packed colours: (0,0,10) goes to 0 and (10,200,10) goes to
// GREEN at 3.
TEST_F(GdiTest, BlitIntoIndexedSurfaceTakesNearestEntries) {
    gdi::HDC destination = page(8, 4, 1, quads({BLACK, RED, BLACK, GREEN}));
    struct Case {
        const char* name;
        int bits;
        std::vector<gdi::RGBQUAD> table;
        std::array<uint32_t, 4> values;
        std::array<uint32_t, 4> stored;
    };
    const Case cases[] = {
        {"same table copies indices",
         8,
         quads({BLACK, RED, BLACK, GREEN}),
         {2, 3, 1, 0},
         {2, 3, 1, 0}},
        {"other table maps colours",
         4,
         quads({GREEN, rgb(250, 5, 5), BLACK, WHITE}),
         {0, 1, 2, 3},
         {3, 1, 0, 1}},
        {"32-bit source", 32, {}, {GREEN, rgb(0, 0, 10), RED, rgb(10, 200, 10)}, {3, 0, 1, 3}},
    };
    // The one destination is reused; each blit overwrites all four of its pixels.
    for (const Case& c : cases) {
        gdi::HDC source = page(c.bits, 4, 1, c.table);
        for (int32_t x = 0; x < 4; ++x)
            gdi::write_value(*source->surface, x, 0, c.values[x]);
        EXPECT_TRUE(gdi::bit_blt(destination, 0, 0, 4, 1, source, 0, 0, gdi::SRCCOPY));
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(stored_at(destination, x, 0), c.stored[x]) << c.name << " at x=" << x;
        }
    }
}

// The values y*6+x run from 0 to 35, so they fit in 8 bits. The copy moves the block one step down
// and right onto itself, so copying rows or columns in forward order would overwrite source pixels
// before they are read. Every destination pixel must hold the original value of its up-left
// neighbour.
TEST_F(GdiTest, BlitWithinOneSurfaceHandlesOverlap) {
    gdi::HDC dc = page(8, 6, 6, quads({BLACK, RED}));
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 6; ++x)
            gdi::write_value(*dc->surface, x, y, y * 6 + x);
    }
    EXPECT_TRUE(gdi::bit_blt(dc, 1, 1, 5, 5, dc, 0, 0, gdi::SRCCOPY));
    for (int32_t y = 1; y < 6; ++y) {
        for (int32_t x = 1; x < 6; ++x) {
            ASSERT_EQ(stored_at(dc, x, y), static_cast<uint32_t>((y - 1) * 6 + (x - 1)))
                << "(" << x << "," << y << ")";
        }
    }
    // Other raster operations, negative widths and a null destination all give false without
    // drawing.
    EXPECT_FALSE(gdi::bit_blt(dc, 0, 0, 1, 1, dc, 0, 0, 0x00EE0086)) << "only SRCCOPY";
    EXPECT_FALSE(gdi::bit_blt(dc, 0, 0, -1, 1, dc, 0, 0, gdi::SRCCOPY));
    EXPECT_FALSE(gdi::bit_blt(nullptr, 0, 0, 1, 1, dc, 0, 0, gdi::SRCCOPY));
}

// ---- Rectangle fills -------------------------------------------------------------------

// The painted 16x16 surface as text, one character per pixel: '#' for the brush colour,
// '-' for the background colour, '.' for untouched.
std::string picture(gdi::HDC dc, int32_t width, int32_t height, COLORREF brush_colour,
                    COLORREF background) {
    // Any colour other than the two given shows as '.', which includes unpainted black.
    std::string text;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            COLORREF pixel = gdi::get_pixel(dc, x, y);
            text += pixel == brush_colour ? '#' : pixel == background ? '-' : '.';
        }
        text += '\n';
    }
    return text;
}

// Corners given in reverse are reordered, edges past the surface are cut away, and a zero-width
// rectangle paints nothing yet still succeeds.
TEST_F(GdiTest, SolidFillCoversTheRectangleMetWithTheClip) {
    struct Case {
        const char* name;
        gdi::RECT rect;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", {1, 1, 4, 3}, "......\n.###..\n.###..\n......\n"},
        {"reversed corners", {4, 3, 1, 1}, "......\n.###..\n.###..\n......\n"},
        {"past the edges", {-5, 2, 50, 50}, "......\n......\n######\n######\n"},
        {"empty", {2, 2, 2, 4}, "......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        gdi::HDC dc = page(8, 6, 4, quads({BLACK, GREEN}));
        EXPECT_TRUE(gdi::fill_rect(dc, c.rect, brush(gdi::BS_SOLID, GREEN)));
        EXPECT_EQ(picture(dc, 6, 4, GREEN, WHITE), c.expected) << c.name;
    }
    // On a 32-bit page the fill is limited to the clip's 2x2 area in the top rows.
    gdi::HDC clipped = page(32, 6, 4);
    gdi::HRGN region = own(gdi::create_rect_rgn(2, 0, 4, 2));
    gdi::select_clip_rgn(clipped, region);
    gdi::fill_rect(clipped, gdi::RECT{0, 0, 6, 4}, brush(gdi::BS_SOLID, GREEN));
    EXPECT_EQ(picture(clipped, 6, 4, GREEN, WHITE), "..##..\n..##..\n......\n......\n") << "clip";
    gdi::select_clip_rgn(clipped, nullptr);
    // A BS_NULL brush returns success and leaves the earlier picture as it was.
    EXPECT_TRUE(gdi::fill_rect(clipped, gdi::RECT{0, 0, 6, 4}, brush(gdi::BS_NULL, GREEN)));
    EXPECT_EQ(picture(clipped, 6, 4, GREEN, WHITE), "..##..\n..##..\n......\n......\n")
        << "a null brush paints nothing";
}

// For each hatch and both background modes, the line pixels are RED. The gaps are the background
// colour BLUE (palette index 2 through the selected palette) when opaque, and are left untouched
// when transparent.
TEST_F(GdiTest, HatchedFillsOpaqueAndTransparent) {
    struct Case {
        uint32_t hatch;
        const char* tile;  // 8x8, '#' line, '-' gap
    };
    const Case cases[] = {
        {gdi::HS_HORIZONTAL,
         "########\n--------\n--------\n--------\n--------\n--------\n--------\n--------\n"},
        {gdi::HS_VERTICAL,
         "#-------\n#-------\n#-------\n#-------\n#-------\n#-------\n#-------\n#-------\n"},
        {gdi::HS_FDIAGONAL,
         "#-------\n-#------\n--#-----\n---#----\n----#---\n-----#--\n------#-\n-------#\n"},
        {gdi::HS_BDIAGONAL,
         "-------#\n------#-\n-----#--\n----#---\n---#----\n--#-----\n-#------\n#-------\n"},
        {gdi::HS_CROSS,
         "########\n#-------\n#-------\n#-------\n#-------\n#-------\n#-------\n#-------\n"},
        {gdi::HS_DIAGCROSS,
         "#------#\n-#----#-\n--#--#--\n---##---\n---##---\n--#--#--\n-#----#-\n#------#\n"},
    };
    for (const Case& c : cases) {
        for (int mode : {gdi::OPAQUE, gdi::TRANSPARENT}) {
            gdi::HDC dc = page(8, 8, 8, quads({BLACK, RED, BLUE}));
            select_new_palette(dc, {BLACK, RED, BLUE});
            gdi::set_bk_color(dc, gdi::palette_index(2));
            gdi::set_bk_mode(dc, mode);
            gdi::fill_rect(dc, gdi::RECT{0, 0, 8, 8}, brush(gdi::BS_HATCHED, RED, c.hatch));
            std::string expected = c.tile;
            // In transparent mode gaps keep the page's original black, which picture shows as '.'.
            if (mode == gdi::TRANSPARENT) {
                for (char& ch : expected)
                    ch = ch == '-' ? '.' : ch;
            }
            EXPECT_EQ(picture(dc, 8, 8, RED, BLUE), expected)
                << "hatch " << c.hatch << (mode == gdi::OPAQUE ? " opaque" : " transparent");
        }
    }
}

// The hatch is anchored to the surface origin, not to the rectangle's corner: HS_FDIAGONAL paints
// where x mod 8 equals y mod 8, so (3,11) is on a line although it is the rectangle's left column,
// six rows down.
TEST_F(GdiTest, HatchTilesAlignToTheSurfaceOrigin) {
    gdi::HDC dc = page(32, 12, 12);
    gdi::set_bk_mode(dc, gdi::TRANSPARENT);
    gdi::fill_rect(dc, gdi::RECT{3, 5, 12, 12}, brush(gdi::BS_HATCHED, RED, gdi::HS_FDIAGONAL));
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            bool line = x >= 3 && y >= 5 && (x & 7) == (y & 7);
            ASSERT_EQ(gdi::get_pixel(dc, x, y), line ? RED : BLACK) << "(" << x << "," << y << ")";
        }
    }
}

// The pattern is copied into a compatible bitmap through a temporary DC, which is deselected and
// deleted by hand. The brush is made from that bitmap, and the bitmap is then deleted while the
// brush stays usable. Neither is handed to own, so both are cleaned up here.
TEST_F(GdiTest, PatternFillKeepsOrientationAndSurvivesItsBitmap) {
    // The pattern: its top-left pixel red, its top-right pixel green, the rest blue.
    gdi::HDC pattern_dc = page(8, 8, 8, quads({BLUE, RED, GREEN}));
    gdi::set_pixel_v(pattern_dc, 0, 0, RED);
    gdi::set_pixel_v(pattern_dc, 7, 0, GREEN);
    gdi::HBITMAP pattern = gdi::create_compatible_bitmap(pattern_dc, 8, 8);
    gdi::HDC painter = gdi::create_compatible_dc(nullptr);
    gdi::select_object(painter, pattern);
    gdi::bit_blt(painter, 0, 0, 8, 8, pattern_dc, 0, 0, gdi::SRCCOPY);
    gdi::select_object(painter, painter->stock_bitmap);
    gdi::delete_dc(painter);
    gdi::HBRUSH tiles = brush(gdi::BS_PATTERN, 0, 0, pattern);
    EXPECT_TRUE(gdi::delete_object(pattern)) << "the brush took a copy";

    // The tiles are also anchored to the surface origin, so within the fill (x from 3) RED appears
    // at x = 8 and 16 and GREEN at x = 7 and 15, on rows 0 and 8. That checks the pattern is
    // neither flipped nor mirrored. The 8-bit destination's table orders the colours differently
    // from the pattern's, so colours are remapped rather than copied as indices.
    for (int bits : {8, 32}) {
        gdi::HDC dc = page(bits, 20, 10, quads({BLACK, BLUE, GREEN, RED}));
        gdi::fill_rect(dc, gdi::RECT{3, 0, 20, 10}, tiles);
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                COLORREF expected = x < 3                          ? BLACK
                                    : (x & 7) == 0 && (y & 7) == 0 ? RED
                                    : (x & 7) == 7 && (y & 7) == 0 ? GREEN
                                                                   : BLUE;
                ASSERT_EQ(hex(gdi::get_pixel(dc, x, y)), hex(expected))
                    << bits << " bpp at (" << x << "," << y << ")";
            }
        }
    }
}

// ---- Drawing state ---------------------------------------------------------------------

TEST_F(GdiTest, StateSettersReturnThePreviousValue) {
    // A new DC starts with black text, a white background, OPAQUE mode, R2_COPYPEN and position
    // (0,0). Unknown modes or operations return 0 and leave the current value as it was.
    gdi::HDC dc = page(8, 2, 2);
    EXPECT_EQ(gdi::set_text_color(dc, RED), BLACK);
    EXPECT_EQ(gdi::set_text_color(dc, GREEN), RED);
    EXPECT_EQ(gdi::set_bk_color(dc, RED), WHITE);
    EXPECT_EQ(gdi::set_bk_mode(dc, gdi::TRANSPARENT), gdi::OPAQUE);
    EXPECT_EQ(gdi::set_bk_mode(dc, 7), 0) << "unknown mode refused";
    EXPECT_EQ(dc->bk_mode, gdi::TRANSPARENT);
    EXPECT_EQ(gdi::set_rop2(dc, gdi::R2_XORPEN), gdi::R2_COPYPEN);
    EXPECT_EQ(gdi::set_rop2(dc, 0), 0) << "unknown operation refused";
    EXPECT_EQ(dc->rop2, gdi::R2_XORPEN);
    gdi::POINT previous{9, 9};
    EXPECT_TRUE(gdi::move_to_ex(dc, 5, -3, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    gdi::POINT now;
    EXPECT_TRUE(gdi::get_current_position_ex(dc, &now));
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, -3);
    gdi::RECT rect;
    // Each argument is weighted by a different power of ten: 1 + 2*10 + 3*100 + 4*1000 = 4321 only
    // if left, top, right and bottom each got the intended value.
    gdi::set_rect(rect, 1, 2, 3, 4);
    EXPECT_EQ(rect.left + rect.top * 10 + rect.right * 100 + rect.bottom * 1000, 4321);
}

}  // namespace
