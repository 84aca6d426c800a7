// Tests of the text module: the font slots after an open, installing families, the text
// style bits, alignment and spacing, text as it lands on the page (height, colour,
// weight, underline, direction, background cells, clipping, alignment), the current
// position after text, and output that allocates nothing once its glyphs are known.
// Runs under tests/pixaro/text_fonts/system_and_long_family.conf (set by ctest).
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "platform/gdi.h"
#include "surfaces.h"

using namespace pixaro;
namespace gdi = platform::gdi;
namespace headless = platform::headless;

// ---- Allocation counting ----------------------------------------------------------------
// Counts the allocations the test's own thread makes while counting is on. Clang's
// ThreadSanitizer runtime, linked in statically, defines the allocation operators itself:
// there nothing is counted, and the test that counts is skipped.
#define PIXARO_TEST_COUNTS_ALLOCATIONS 1
#if defined(__clang__)
#if __has_feature(thread_sanitizer)
#undef PIXARO_TEST_COUNTS_ALLOCATIONS
// Set to 0 under Clang's ThreadSanitizer, where the operators below are not compiled and the
// counting test skips itself.
#define PIXARO_TEST_COUNTS_ALLOCATIONS 0
#endif
#endif

namespace {
// Thread-local, so allocations that other threads make while a test counts are not counted.
thread_local bool counting_allocations = false;
thread_local int allocations = 0;
}  // namespace

#if PIXARO_TEST_COUNTS_ALLOCATIONS
namespace {
// Counts the call only while counting is on. A zero-size request still takes one byte, so operator
// new returns a distinct non-null pointer; a failed malloc throws bad_alloc, as operator new must.
void* allocate(std::size_t size) {
    if (counting_allocations) ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
}  // namespace

// Replaces the global allocation operators, so every `new` in this test binary passes through
// allocate.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Every delete form frees with std::free, matching the std::malloc in allocate.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {

// 40 characters; the test font configuration serves it, and no family has its first 31.
constexpr std::string_view LONG_FAMILY = "Pixaro Test Family With Forty Char Names";
// Longer than 31, so the cut-to-31 test stores a shorter name than it looks up.
static_assert(LONG_FAMILY.size() == 40);

constexpr uint32_t TEXT = 5;   // text colour index
constexpr uint32_t BACK = 9;   // background colour index
constexpr uint32_t PAPER = 3;  // what the page is filled with before opaque text
// Write modes for gr_set_write_mode: the tests expect 16 to paint the text cell with the
// background colour and 0 to leave the page behind the glyphs.
constexpr int16_t OPAQUE_COPY = 16;
constexpr int16_t TRANSPARENT_COPY = 0;
// The slot number takes the low four bits of the style (fields 0 to 15 below), so these style bits
// sit above it.
constexpr uint16_t BOLD = 16;        // weight step 1
constexpr uint16_t UNDERLINE = 256;  // underline field 1
constexpr uint16_t ITALIC = 4096;    // italic field 1

// Pixels of the page that differ from a background, with their bounding box (inclusive).
struct Ink {
    // Sentinels that the first add replaces; width and height return 0 for an empty Ink instead of
    // a negative span.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int count = 0;
    // The distinct colours found, and every pixel for comparisons that need exact positions.
    std::set<uint32_t> values;
    std::set<std::pair<int, int>> points;

    // Inclusive span: left 20 and right 29 give a width of 10.
    int width() const { return count == 0 ? 0 : right - left + 1; }
    int height() const { return count == 0 ? 0 : bottom - top + 1; }
    void add(int x, int y, uint32_t value) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
        ++count;
        values.insert(value);
        points.insert({x, y});
    }
};

// Lets failure messages print an Ink as its count and bounding box.
std::ostream& operator<<(std::ostream& out, const Ink& ink) {
    return out << ink.count << " pixels in x " << ink.left << ".." << ink.right << ", y " << ink.top
               << ".." << ink.bottom;
}

class TextTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override {
        open_256(MODE_640X480);
        gr_set_color(TEXT);
        gr_set_bk_color(BACK);
    }

    // What the page holds other than `background` in a surface rectangle (inclusive).
    // Resets the viewport to the whole surface without clipping.
    static Ink page_ink(int x1, int y1, int x2, int y2, uint32_t background = 0) {
        // With clipping off and the origin at (0, 0), gr_get_pixel reads surface coordinates; a
        // test that needs a viewport afterwards must set it again.
        gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
        Ink ink;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                uint32_t value = gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
                if (value != background) ink.add(x, y, value);
            }
        }
        return ink;
    }

    // The page's and the window's current positions, in surface coordinates.
    static std::pair<gdi::POINT, gdi::POINT> surface_positions() {
        // Holds the draw lock so that both device contexts are read together and not in the middle
        // of drawing.
        DrawLock lock(state.draw_lock);
        gdi::POINT page;
        gdi::POINT window;
        gdi::get_current_position_ex(state.page_dc, &page);
        gdi::get_current_position_ex(state.window_dc, &window);
        return {page, window};
    }

    // Fills the page with 0 and keeps the background colour.
    static void clear_page() {
        // Clears with background 0 so the page holds 0 everywhere, then restores BACK for opaque
        // text.
        gr_set_bk_color(0);
        gr_clear_device();
        gr_set_bk_color(BACK);
    }

    // Pixels the current position moves along x when the text is written from (0, 0).
    static int advance_of(std::string_view text) {
        // Starting at x = 0, the current x after the text equals its advance; the page is cleared
        // afterwards so the next measurement starts empty.
        gr_out_text_xy(0, 0, text);
        int advance = state.cur.x;
        clear_page();
        return advance;
    }
};

// ---- Slots and families -------------------------------------------------------------

TEST_F(TextTest, DefaultFamiliesFillSlotsZeroToThreeAndNothingElse) {
    const std::string_view defaults[] = {"Courier New", "MS Sans Serif", "Times New Roman",
                                         "Arial"};
    for (std::size_t slot = 0; slot < state.font_slots.size(); ++slot) {
        // After an open, only slots 0 to 3 hold a family; every later slot is empty.
        std::string_view expected = slot < 4 ? defaults[slot] : "";
        EXPECT_EQ(state.font_slots[slot], expected) << "slot " << slot;
    }
    std::size_t fonts = gdi::live_objects(gdi::ObjectKind::font);
    // Tries every slot field, with and without all style bits; an empty slot must fail and keep
    // the current font handle.
    for (uint16_t field = 0; field <= 15; ++field) {
        for (uint16_t style_bits : {uint16_t{0}, uint16_t(BOLD | UNDERLINE | ITALIC)}) {
            gdi::HFONT before = state.font_handle;
            gr_set_text_style(static_cast<uint16_t>(field | style_bits), 0, 16);
            if (field < 4) {
                EXPECT_EQ(gr_last_result(), GR_OK) << "slot field " << field;
            } else {
                EXPECT_EQ(gr_last_result(), GR_NO_FONT) << "slot field " << field;
                EXPECT_EQ(state.font_handle, before) << "slot field " << field;
            }
        }
    }
    // The font count after every style change matches the count before them.
    EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::font), fonts)
        << "each style replaces and deletes the font before it";
}

TEST_F(TextTest, InstallsFillSlotsFourToFourteenThenFailWithoutChangingThem) {
    // Arial is already in slot 3 and goes in twice more: one family may fill several slots.
    const std::string_view families[] = {"Arial",           "Liberation Sans",  "Times New Roman",
                                         "Courier New",     "Liberation Mono",  "MS Sans Serif",
                                         "Arial",           "Liberation Serif", "arial",
                                         "Times New Roman", "Courier New"};
    // Eleven installs fill slots 4 to 14, each returning its own slot and usable at once by
    // gr_set_text_style.
    for (std::size_t i = 0; i < std::size(families); ++i) {
        int16_t slot = gr_install_font(families[i]);
        EXPECT_EQ(slot, static_cast<int16_t>(4 + i)) << families[i];
        EXPECT_EQ(gr_last_result(), GR_OK) << families[i];
        EXPECT_EQ(state.font_slots[4 + i], families[i]);
        gr_set_text_style(static_cast<uint16_t>(4 + i), 0, 16);
        EXPECT_EQ(gr_last_result(), GR_OK) << "style of slot " << 4 + i;
    }
    // A snapshot of the full table, so the failed install can be shown to change no slot.
    auto full = state.font_slots;
    EXPECT_EQ(gr_install_font("Arial"), -1);
    EXPECT_EQ(gr_last_result(), GR_FONT_NOT_FOUND);
    EXPECT_EQ(state.font_slots, full);

    // The slots survive close and are reset only by the next open.
    gr_close();
    EXPECT_EQ(state.font_slots, full) << "closing keeps the slots";
    open_256();
    EXPECT_EQ(state.font_slots[4], "") << "opening clears the installed slots";
    EXPECT_EQ(state.font_slots[3], "Arial");
}

struct InstallCase {
    std::string name;
    int16_t slot;
    int16_t result;
    std::string stored;
};

// The 31-character prefix is not a family, so the lookup uses the whole name, while the stored
// name is cut to 31.
TEST_F(TextTest, NamesAreLookedUpInFullAndStoredCutTo31) {
    const std::string prefix(LONG_FAMILY.substr(0, 31));
    const InstallCase cases[] = {
        {"NoSuchFamily", -1, GR_FONT_NOT_FOUND, ""},         {"", -1, GR_FONT_NOT_FOUND, ""},
        {"Arial Made Up Suffix", -1, GR_FONT_NOT_FOUND, ""}, {prefix, -1, GR_FONT_NOT_FOUND, ""},
        {std::string(LONG_FAMILY), 4, GR_OK, prefix},
    };
    // Only the last case succeeds; every earlier failure leaves slot 4 empty.
    for (const InstallCase& c : cases) {
        int16_t slot = gr_install_font(c.name);
        EXPECT_EQ(slot, c.slot) << "\"" << c.name << "\" (the long family needs FONTCONFIG_FILE="
                                << "tests/pixaro/text_fonts/system_and_long_family.conf)";
        EXPECT_EQ(gr_last_result(), c.result) << "\"" << c.name << "\"";
        EXPECT_EQ(state.font_slots[4], c.stored) << "\"" << c.name << "\"";
    }
}

// Even refused justify codes report GR_NOT_OPEN, so the open check comes before the parameter
// check.
TEST_F(TextTest, ClosedGraphDoesNothingButReportNotOpen) {
    gr_close();
    const std::pair<const char*, void (*)()> calls[] = {
        {"install_font", [] { EXPECT_EQ(gr_install_font("Arial"), -1); }},
        {"set_text_style", [] { gr_set_text_style(0, 0, 16); }},
        {"set_text_justify", [] { gr_set_text_justify(0, 0); }},
        {"set_text_justify bad", [] { gr_set_text_justify(7, 7); }},
        {"set_text_spacing", [] { gr_set_text_spacing(1, 1); }},
        {"out_text", [] { gr_out_text("x"); }},
        {"out_text_xy", [] { gr_out_text_xy(1, 1, "x"); }},
    };
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_EQ(gr_last_result(), GR_NOT_OPEN) << name;
    }
}

// ---- Text on the page -----------------------------------------------------------------

TEST_F(TextTest, DefaultTextIs16PixelsTallInExactlyTheTextColour) {
    gr_out_text_xy(100, 100, "Hg");
    Ink ink = page_ink(90, 90, 160, 130);
    EXPECT_EQ(ink.values, std::set<uint32_t>{TEXT}) << ink;
    EXPECT_GE(ink.top, 100) << ink;
    // A 16-pixel cell starting at row 100 ends at row 115.
    EXPECT_LE(ink.bottom, 115) << ink;
    EXPECT_GE(ink.height(), 12) << "ascender to descender of a 16-pixel cell: " << ink;
}

TEST_F(TextTest, SizeGivesTheCellHeightAndOneToFiveAreEighths) {
    // Sizes 1 to 5 are multiples of 8 pixels (3 gives 24); from 6 on the size is the height in
    // pixels.
    const std::pair<uint16_t, int> cases[] = {{1, 8},  {2, 16}, {3, 24},  {4, 32},
                                              {5, 40}, {6, 6},  {16, 16}, {50, 50}};
    // In opaque mode the whole cell is painted, so the ink box is the cell itself.
    gr_set_write_mode(OPAQUE_COPY);
    for (auto [size, height] : cases) {
        clear_page();
        gr_set_text_style(0, 0, size);
        gr_out_text_xy(20, 20, "M");
        Ink cell = page_ink(0, 0, 120, 100);
        EXPECT_EQ(cell.top, 20) << "size " << size << ": " << cell;
        EXPECT_EQ(cell.height(), height) << "size " << size << ": " << cell;
        EXPECT_EQ(cell.values, (std::set<uint32_t>{TEXT, BACK})) << "size " << size;
    }
}

TEST_F(TextTest, BoldIsWiderThanNormal) {
    gr_set_text_style(3, 0, 24);
    // Measured before drawing, since advance_of clears the page.
    int normal_advance = advance_of("Some text");
    gr_out_text_xy(10, 10, "Some text");
    Ink normal = page_ink(0, 0, 300, 60);
    clear_page();
    gr_set_text_style(3 | BOLD, 0, 24);
    int bold_advance = advance_of("Some text");
    gr_out_text_xy(10, 10, "Some text");
    Ink bold = page_ink(0, 0, 300, 60);
    EXPECT_GT(bold.width(), normal.width()) << "bold " << bold << ", normal " << normal;
    EXPECT_GT(bold.count, normal.count) << "bold strokes are thicker";
    EXPECT_GT(bold_advance, normal_advance);
}

TEST_F(TextTest, UnderlineAddsARowBelowTheBaseline) {
    // Vertical code 2 puts y on the baseline.
    gr_set_text_justify(0, 2);  // baseline: rows from 100 down are below it
    gr_out_text_xy(20, 100, "HHH");
    Ink plain = page_ink(0, 60, 200, 130);
    ASSERT_GT(plain.count, 0);
    EXPECT_LE(plain.bottom, 99) << "capitals stand on the baseline: " << plain;

    clear_page();
    gr_set_text_style(UNDERLINE, 0, 16);
    gr_out_text_xy(20, 100, "HHH");
    Ink underlined = page_ink(0, 60, 200, 130);
    // Only rows from the baseline down, where plain capitals leave nothing.
    Ink below = page_ink(0, 100, 200, 130);
    ASSERT_GT(below.count, 0) << "no ink below the baseline";
    EXPECT_EQ(below.left, underlined.left) << below;
    EXPECT_GE(below.right, plain.right) << "the line runs under the whole text: " << below;
    // A box that is completely filled means solid rows: the underline, not glyph parts.
    EXPECT_EQ(below.count, below.width() * below.height()) << "whole rows only: " << below;
}

TEST_F(TextTest, ItalicLeansToTheRight) {
    gr_set_text_style(3 | ITALIC, 0, 40);
    gr_out_text_xy(50, 50, "I");
    Ink ink = page_ink(30, 40, 120, 110);
    int top_start = INT_MAX, bottom_start = INT_MAX;
    for (auto [x, y] : ink.points) {
        if (y == ink.top) top_start = std::min(top_start, x);
        if (y == ink.bottom) bottom_start = std::min(bottom_start, x);
    }
    EXPECT_GT(top_start, bottom_start + 3)
        << "top row starts at " << top_start << ", bottom row at " << bottom_start;
}

TEST_F(TextTest, Direction90RunsUpwardsFromThePosition) {
    gr_set_text_style(3, 90, 16);
    gr_out_text_xy(300, 300, "WWWWW");
    int x = state.cur.x, y = state.cur.y;
    Ink ink = page_ink(250, 150, 350, 350);
    ASSERT_GT(ink.count, 0);
    EXPECT_LE(ink.bottom, 300) << ink;
    // The cell lies between x 300 and 316, the 16-pixel height turned on its side.
    EXPECT_GE(ink.left, 300) << "the cell lies right of the reference point: " << ink;
    EXPECT_LE(ink.right, 316) << ink;
    EXPECT_GT(ink.height(), 3 * ink.width()) << ink;
    EXPECT_EQ(x, 300);
    // The position moved upwards to within 3 pixels of the top of the ink.
    EXPECT_LT(y, ink.top + 3) << "the position moved up past the text: " << ink;
}

TEST_F(TextTest, OpaqueFillsTheCellsAndTransparentLeavesThem) {
    // A PAPER background, so transparent text can be told from the cells opaque text paints.
    gr_set_fill_style(1, PAPER);
    gr_bar(0, 0, 200, 60);
    gr_set_write_mode(TRANSPARENT_COPY);
    gr_out_text_xy(20, 20, "a b");
    Ink transparent = page_ink(20, 20, 60, 35, PAPER);
    EXPECT_EQ(transparent.values, std::set<uint32_t>{TEXT}) << transparent;

    gr_bar(0, 0, 200, 60);
    gr_set_write_mode(OPAQUE_COPY);
    gr_out_text_xy(20, 20, "a b");
    // The position lies just after the text, so the last column of the cell is one to its left.
    int right = state.cur.x - 1;
    Ink cell = page_ink(0, 0, 200, 60, PAPER);
    EXPECT_EQ(cell.values, (std::set<uint32_t>{TEXT, BACK})) << cell;
    EXPECT_EQ(cell.left, 20);
    EXPECT_EQ(cell.top, 20);
    EXPECT_EQ(cell.right, right);
    EXPECT_EQ(cell.height(), 16);
    EXPECT_EQ(cell.count, cell.width() * cell.height()) << "the whole cell is covered: " << cell;
}

TEST_F(TextTest, ClippingCutsTextAtTheViewport) {
    gr_set_text_style(3, 0, 32);
    gr_set_viewport(100, 100, 160, 140, true);
    gr_out_text_xy(-20, 0, "WWWWWWWW");
    Ink ink = page_ink(0, 0, 400, 200);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 100) << ink;
    EXPECT_LE(ink.right, 160) << ink;
    EXPECT_LE(ink.bottom, 140) << ink;
    EXPECT_LE(ink.left, 102) << "the text reaches the left edge: " << ink;
    EXPECT_GE(ink.right, 158) << "the text reaches the right edge: " << ink;
}

struct AlignCase {
    int16_t horizontal;
    int16_t vertical;
    const char* placement;
    bool (*placed)(const Ink& ink);  // ink relative to the reference point (320, 240)
};

TEST_F(TextTest, AlignmentPlacesTextAroundTheReferencePoint) {
    // Horizontal codes 0, 1 and 2 place the text right of, centred on and left of the point;
    // vertical codes 0, 1 and 2 place it below, above and across it. The descenders of "Hgj" give
    // ink on both sides of the baseline.
    const AlignCase cases[] = {
        {0, 0, "right of and below", [](const Ink& i) { return i.left >= 320 && i.top >= 240; }},
        {1, 0, "centred on",
         [](const Ink& i) { return i.left < 320 && i.right > 320 && i.top >= 240; }},
        {2, 0, "left of", [](const Ink& i) { return i.right < 320 && i.right > 310; }},
        {0, 1, "above", [](const Ink& i) { return i.bottom < 240 && i.bottom > 230; }},
        {0, 2, "across", [](const Ink& i) { return i.top < 240 && i.bottom >= 240; }},
        {2, 1, "left of and above", [](const Ink& i) { return i.right < 320 && i.bottom < 240; }},
    };
    for (const AlignCase& c : cases) {
        clear_page();
        gr_set_text_justify(c.horizontal, c.vertical);
        gr_out_text_xy(320, 240, "Hgj");
        Ink ink = page_ink(220, 180, 420, 300);
        EXPECT_TRUE(c.placed(ink)) << "justify " << c.horizontal << "," << c.vertical
                                   << " should be " << c.placement << " (320, 240): " << ink;
    }
}

TEST_F(TextTest, JustifyRefusesCodesOutsideZeroToTwoAndKeepsTheAlignment) {
    // Right alignment is set first; each refused code must leave it in place.
    gr_set_text_justify(2, 0);
    const std::pair<int16_t, int16_t> refused[] = {{1, 3}, {3, 0}, {-1, 0}, {0, -1}};
    for (auto [horizontal, vertical] : refused) {
        gr_set_text_justify(horizontal, vertical);
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << horizontal << "," << vertical;
    }
    gr_out_text_xy(320, 240, "H");
    Ink ink = page_ink(220, 200, 420, 300);
    EXPECT_LT(ink.right, 320) << "still right-aligned and top: " << ink;
    EXPECT_GE(ink.top, 240) << ink;
}

// Character spacing adds to each character (4 * 3 = 12 for "AAAA"); break spacing adds only at the
// space (+10 for "A A").
TEST_F(TextTest, SpacingWidensEveryCharacterAndTheBreaks) {
    int plain = advance_of("AAAA");
    int spaced_plain = advance_of("A A");
    gr_set_text_spacing(3, 0);
    EXPECT_EQ(advance_of("AAAA"), plain + 4 * 3);
    gr_set_text_spacing(0, 10);
    EXPECT_EQ(advance_of("A A"), spaced_plain + 10);
    EXPECT_EQ(gr_last_result(), GR_OK);
}

// ---- The current position after text -----------------------------------------------------

TEST_F(TextTest, PositionIsJustAfterTheLastCharacterOnRowY) {
    // state.cur is relative to the viewport at (40, 30), while the device contexts hold surface
    // coordinates, hence the offsets of 40 and 30.
    gr_set_viewport(40, 30, 400, 300, false);
    gr_out_text_xy(10, 20, "Text");
    EXPECT_EQ(gr_last_result(), GR_OK);
    int16_t x = static_cast<int16_t>(state.cur.x), y = static_cast<int16_t>(state.cur.y);
    auto [page, window] = surface_positions();
    Ink whole = page_ink(0, 0, 300, 100);
    EXPECT_EQ(y, 20) << "the position stays on row y";
    EXPECT_GT(40 + x, whole.right) << whole;
    EXPECT_LE(40 + x, whole.right + 3) << "just after the last character: " << whole;
    EXPECT_EQ(page.x, 40 + x);
    EXPECT_EQ(page.y, 30 + y);
    EXPECT_EQ(window.x, page.x);
    EXPECT_EQ(window.y, page.y);

    // Writing on from there gives the same pixels as writing it in one go.
    clear_page();
    gr_set_viewport(40, 30, 400, 300, false);
    gr_out_text_xy(10, 20, "Te");
    gr_out_text("xt");
    EXPECT_EQ(state.cur.x, x);
    // Writing in two calls from the stored position gives exactly the same pixels.
    EXPECT_EQ(page_ink(0, 0, 300, 100).points, whole.points);
}

TEST_F(TextTest, TextOnTheVisiblePageShowsInTheWindow) {
    gr_out_text_xy(10, 10, "Wg");
    Ink ink = page_ink(0, 0, 60, 40);
    ASSERT_GT(ink.count, 0);
    PaletteRecord palette;
    gr_default_palette(palette);
    headless::wait_idle();
    for (int y = 0; y <= 40; ++y) {
        for (int x = 0; x <= 60; ++x) {
            // Pixels with ink show the palette entry for TEXT; every other pixel shows entry 0.
            uint32_t expected = palette.entries[ink.points.count({x, y}) ? TEXT : 0];
            ASSERT_EQ(headless::window_pixel(x, y), expected) << "window at " << x << "," << y;
        }
    }
}

// Page 1 is drawn on but not visible: the window's position still follows the page's, while the
// window's pixels under the text stay 0.
TEST_F(TextTest, WindowPositionFollowsThePageWhenAnotherPageIsActive) {
    gr_move_to(5, 5);
    gr_set_active_page(1);
    gr_out_text_xy(100, 50, "hidden");
    auto [page, window] = surface_positions();
    EXPECT_GT(page.x, 100);
    EXPECT_EQ(page.y, 50);
    EXPECT_EQ(window.x, page.x);
    EXPECT_EQ(window.y, page.y);
    EXPECT_EQ(state.cur.x, page.x);
    headless::wait_idle();
    for (int y = 50; y < 66; ++y) {
        for (int x = 100; x < page.x; ++x)
            ASSERT_EQ(headless::window_pixel(x, y), 0u) << "window at " << x << "," << y;
    }
}

TEST_F(TextTest, EmptyTextStillRereadsThePosition) {
    gr_set_viewport(10, 20, 400, 300, false);
    gr_move_to(5, 5);
    {
        DrawLock lock(state.draw_lock);
        // Moves the page's position behind the module's back, so only a reread can bring state.cur
        // up to date.
        gdi::move_to_ex(state.page_dc, 100, 200, nullptr);
    }
    gr_out_text("");
    EXPECT_EQ(gr_last_result(), GR_OK);
    // 100 - 10 = 90 and 200 - 20 = 180: the surface position turned back into viewport
    // coordinates.
    EXPECT_EQ(state.cur.x, 90);
    EXPECT_EQ(state.cur.y, 180);
    auto [page, window] = surface_positions();
    EXPECT_EQ(window.x, 100);
    EXPECT_EQ(window.y, 200);
}

// ---- Cost --------------------------------------------------------------------------------

TEST_F(TextTest, OutputAllocatesNothingOnceItsGlyphsAreKnown) {
    if (!PIXARO_TEST_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted here";
    const std::string_view line = "The quick brown fox!";
    gr_set_text_style(2 | ITALIC | UNDERLINE, 30, 24);
    gr_set_write_mode(OPAQUE_COPY);
    // The first output renders the glyphs and keeps them, so the counted lines below reuse them.
    gr_out_text_xy(10, 300, line);  // renders and keeps each glyph
    std::size_t objects = gdi::live_objects_total();
    // The counter is reset right before counting starts, so only the ten lines at y = 0 to 360 are
    // counted.
    allocations = 0;
    counting_allocations = true;
    for (int16_t y = 0; y < 400; y += 40)
        gr_out_text_xy(10, y, line);
    counting_allocations = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(gdi::live_objects_total(), objects) << "text output creates no platform object";
}

}  // namespace
