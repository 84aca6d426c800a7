// Tests of platform/gdi's text: which font families are found, font objects, and text
// output on an 8-bit bitmap (glyph ink, weight, underline, rotation, background cells,
// clipping, alignment, spacing, the current position, huge sizes) and on a framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gdi/internal.h"
#include "platform/gdi.h"

namespace gdi = platform::gdi;

namespace {

// ---- Family lookup ------------------------------------------------------------------
struct FamilyCase {
    // The family handed to enum_font_families; found says whether one report and the callback's 7
    // are expected, rather than no report and a result of 1.
    const char* name;
    bool found;
};

// Filled through the intptr_t user data: how many times the callback ran and the last face name it
// saw, so a duplicate report shows as a count above 1.
struct Reports {
    int count = 0;
    std::string face_name;
};

// Callback for enum_font_families; it casts the user data back to a Reports, so data must be the
// address of a live Reports. Returning 7, not 1, lets the test tell a reached callback from an
// enumeration that reported nothing.
int record_family(const gdi::LOGFONTA* font, const gdi::TEXTMETRICA*, uint32_t, intptr_t data) {
    auto* reports = reinterpret_cast<Reports*>(data);
    ++reports->count;
    reports->face_name = font->lfFaceName;
    return 7;  // a value the enumeration must hand back
}

// Covers installed names, names differing only in case, metric-substitute families, an empty name
// and an over-long one; a found family must be reported under exactly the name asked for, in the
// requested case, so "arial" comes back as "arial".
TEST(FontFamilies, FoundWhenInstalledOrServedByAMetricSubstitute) {
    const FamilyCase cases[] = {
        {"Arial", true},
        {"Times New Roman", true},
        {"Courier New", true},
        {"MS Sans Serif", true},
        {"arial", true},
        {"liberation sans", true},
        {"Liberation Mono", true},
        {"NoSuchFamily", false},
        {"Helvetica Imaginary", false},
        {"", false},
        {"Courier New and some more words making it long", false},
    };
    for (const FamilyCase& c : cases) {
        // A fresh Reports per case, so counts and names never carry over between families.
        Reports reports;
        int result = gdi::enum_font_families(nullptr, c.name, record_family,
                                             reinterpret_cast<intptr_t>(&reports));
        EXPECT_EQ(reports.count, c.found ? 1 : 0) << "family \"" << c.name << "\"";
        // 7 means the enumeration returned the callback's value; 1 is what comes back when the
        // callback never ran.
        EXPECT_EQ(result, c.found ? 7 : 1) << "family \"" << c.name << "\"";
        if (c.found) {
            EXPECT_EQ(reports.face_name, c.name) << "family \"" << c.name << "\"";
        }
    }
}

// A null family pointer must behave like an unknown name: no callback and a result of 1.
TEST(FontFamilies, NullFamilyReportsNothing) {
    Reports reports;
    EXPECT_EQ(gdi::enum_font_families(nullptr, nullptr, record_family,
                                      reinterpret_cast<intptr_t>(&reports)),
              1);
    EXPECT_EQ(reports.count, 0);
}

// ---- Rendering fixture --------------------------------------------------------------------
constexpr int32_t WIDTH = 320;
constexpr int32_t HEIGHT = 160;
constexpr uint8_t PAPER = 0;  // every pixel of a new bitmap
// INK and BACKGROUND differ from PAPER, so box_of and others can tell glyph pixels, cell fill and
// untouched pixels apart.
constexpr uint8_t INK = 200;
constexpr uint8_t BACKGROUND = 100;

// Every index has its own colour, so an RGB names exactly one index.
gdi::COLORREF table_colour(uint8_t index) {
    // Red rises with the index while green falls, so no two indices share a colour; index 200
    // gives rgb(200, 55, 100).
    return gdi::rgb(index, static_cast<uint8_t>(255 - index), static_cast<uint8_t>(index / 2));
}

// Bounding box of matching pixels. It starts inverted, with left and top at INT_MAX and right and
// bottom at INT_MIN, so the first hit sets all four sides; width and height mean something only
// when pixels is above 0.
struct Box {
    int32_t left = INT_MAX;
    int32_t top = INT_MAX;
    int32_t right = INT_MIN;  // exclusive
    int32_t bottom = INT_MIN;
    // Matching pixels counted one by one; this can be less than width times height, and tests
    // compare the two to check for a solid fill.
    int64_t pixels = 0;

    bool empty() const { return pixels == 0; }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// Prints the box as a half-open range plus its count, for failure messages.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << "," << box.top << " - " << box.right << "," << box.bottom
               << ") " << box.pixels << " px";
}

// Each test gets a new memory DC holding a 320x160 8-bit DIB section whose colour table is
// table_colour, with INK text, a transparent background and left-top alignment; TearDown then
// checks that no GDI object outlives the test.
class TextOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // Taken before anything is created, so TearDown can compare the global total of live
        // objects.
        objects_before_ = gdi::live_objects_total();
        dc_ = gdi::create_compatible_dc(nullptr);
        ASSERT_NE(dc_, nullptr);
        // Entry i maps to table_colour(i); RGBQUAD stores blue, green, red in that order, hence
        // the getters' order.
        std::vector<gdi::RGBQUAD> table;
        for (int i = 0; i < 256; ++i) {
            gdi::COLORREF c = table_colour(static_cast<uint8_t>(i));
            table.push_back(
                gdi::RGBQUAD{gdi::get_b_value(c), gdi::get_g_value(c), gdi::get_r_value(c), 0});
        }
        gdi::BITMAPINFOHEADER header;
        header.biWidth = WIDTH;
        header.biHeight = HEIGHT;
        header.biBitCount = 8;
        bitmap_ = gdi::create_dib_section(dc_, header, gdi::DIB_RGB_COLORS, table);
        ASSERT_NE(bitmap_, nullptr);
        // Keeps the DC's previous bitmap so TearDown can reselect it, taking ours out of the DC
        // before deleting it.
        stock_bitmap_ = gdi::select_object(dc_, bitmap_);
        gdi::set_text_color(dc_, table_colour(INK));
        gdi::set_bk_color(dc_, table_colour(BACKGROUND));
        gdi::set_bk_mode(dc_, gdi::TRANSPARENT);
        gdi::set_text_align(dc_, gdi::TA_LEFT | gdi::TA_TOP);
    }

    // Order matters: the bitmap and font are deselected before they are deleted, the DC goes last,
    // and only then must the live-object total equal SetUp's.
    void TearDown() override {
        gdi::select_object(dc_, stock_bitmap_);
        EXPECT_TRUE(gdi::delete_object(bitmap_));
        release_font();
        EXPECT_TRUE(gdi::delete_dc(dc_));
        EXPECT_EQ(gdi::live_objects_total(), objects_before_) << "objects left behind";
    }

    // Replaces any earlier font, deselecting and deleting it first, so a test can switch fonts
    // repeatedly without leaving objects behind.
    void use_font(const gdi::LOGFONTA& description) {
        release_font();
        font_ = gdi::create_font_indirect(description);
        ASSERT_NE(font_, nullptr);
        stock_font_ = gdi::select_object(dc_, font_);
    }
    // Sets only height and face; snprintf truncates an over-long family to the face buffer and
    // always NUL-terminates it.
    static gdi::LOGFONTA font(const char* family, int32_t height) {
        gdi::LOGFONTA description;
        description.lfHeight = height;
        std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", family);
        return description;
    }

    // Passes the string's byte length, so embedded NUL bytes are drawn too, as BytesAreWindows1252
    // relies on.
    bool out(int32_t x, int32_t y, const std::string& text) {
        return gdi::text_out(dc_, x, y, text.data(), static_cast<int>(text.size()));
    }
    // Reads the index stored at x,y on the DC's surface, which is the selected DIB section.
    uint32_t at(int32_t x, int32_t y) const { return gdi::read_value(*dc_->surface, x, y); }
    // The pixels holding index within the rectangle (the whole bitmap by default).
    Box box_of(uint8_t index, gdi::RECT area = {0, 0, WIDTH, HEIGHT}) const {
        // The area is half-open, matching Box's exclusive edges: {0, 16, WIDTH, 18} scans rows 16
        // and 17 only.
        Box box;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                if (at(x, y) != index) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                ++box.pixels;
            }
        }
        return box;
    }
    // Pixels that hold none of the allowed indices.
    int64_t others(std::initializer_list<uint8_t> allowed) const {
        int64_t count = 0;
        for (int32_t y = 0; y < HEIGHT; ++y) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                uint32_t value = at(x, y);
                // Any value outside the allowed list counts, so a result of 0 proves only those
                // indices were written.
                if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) ++count;
            }
        }
        return count;
    }
    // Copies the whole index buffer for picture-to-picture comparisons.
    std::vector<uint8_t> picture() const { return dc_->surface->indices; }
    // Resets pixels directly without a GDI call, so the DC's position and settings stay as they
    // were.
    void clear() { std::fill(dc_->surface->indices.begin(), dc_->surface->indices.end(), PAPER); }
    // The pen advance of a string: where the current position goes for left text.
    int32_t advance_of(const std::string& text) {
        // Measures by drawing at the origin with TA_UPDATECP and reading where the position ends
        // up. The caller's alignment is restored and the drawing wiped, so the only lasting effect
        // is the current position, left at the advance.
        uint32_t previous = gdi::set_text_align(dc_, gdi::TA_UPDATECP);
        gdi::move_to_ex(dc_, 0, 0, nullptr);
        out(0, 0, text);
        gdi::POINT position;
        gdi::get_current_position_ex(dc_, &position);
        gdi::set_text_align(dc_, previous);
        clear();
        return position.x;
    }

    // Protected so tests can call gdi functions on the DC directly.
    gdi::HDC dc_ = nullptr;

  private:
    // Does nothing when no font is held, so TearDown can call it in every test.
    void release_font() {
        if (font_ == nullptr) return;
        gdi::select_object(dc_, stock_font_);
        EXPECT_TRUE(gdi::delete_object(font_));
        font_ = nullptr;
    }

    std::size_t objects_before_ = 0;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HBITMAP stock_bitmap_ = nullptr;
    // The font this fixture owns; stock_font_ is what the DC held before it and is reselected on
    // release.
    gdi::HFONT font_ = nullptr;
    gdi::HFONT stock_font_ = nullptr;
};

TEST_F(TextOutput, CellHeightBoundsTheInkAndOnlyTheTextIndexIsWritten) {
    // Both heights must give the same bounds: with the top at y=20, the ink must lie within rows
    // 20 to 35 and be more than 8 rows tall, despite an accent above and descenders below.
    for (int32_t height : {16, 0}) {  // 0 asks for the default of 16
        clear();
        use_font(font("Arial", height));
        ASSERT_TRUE(out(10, 20, "\xC9gjHy|"));  // accented capital and descenders
        Box ink = box_of(INK);
        EXPECT_GT(ink.height(), 8) << "height " << height << ": " << ink;
        EXPECT_LE(ink.height(), 16) << "height " << height << ": " << ink;
        EXPECT_GE(ink.top, 20) << "height " << height << ": " << ink;
        EXPECT_LE(ink.bottom, 36) << "height " << height << ": " << ink;
        // others returning 0 means glyph edges get no in-between indices.
        EXPECT_EQ(others({PAPER, INK}), 0) << "height " << height;
    }
}

TEST_F(TextOutput, NearestTableEntryIsTheInk) {
    use_font(font("Arial", 16));
    gdi::COLORREF near_ink = table_colour(INK) + 1;  // red one step off
    gdi::set_text_color(dc_, near_ink);
    // The colour is not in the table, so ink landing on index 200 and nowhere else shows that the
    // nearest entry is chosen.
    ASSERT_TRUE(out(10, 10, "Ink"));
    EXPECT_FALSE(box_of(INK).empty());
    EXPECT_EQ(others({PAPER, INK}), 0);
}

TEST_F(TextOutput, BoldIsWiderThanNormal) {
    // Each family draws the same string at height 24, first normal and then at weight 700; bold
    // must set more pixels, and must also be wider except in the monospaced family.
    for (const char* family : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"}) {
        gdi::LOGFONTA normal = font(family, 24);
        gdi::LOGFONTA bold = normal;
        bold.lfWeight = 700;
        use_font(normal);
        out(5, 5, "Hmmm");
        Box normal_ink = box_of(INK);
        clear();
        use_font(bold);
        out(5, 5, "Hmmm");
        Box bold_ink = box_of(INK);
        clear();
        EXPECT_GT(bold_ink.pixels, normal_ink.pixels)
            << family << ": normal " << normal_ink << ", bold " << bold_ink;
        if (std::string(family) != "Courier New") {  // monospaced: same advances
            EXPECT_GT(bold_ink.width(), normal_ink.width())
                << family << ": normal " << normal_ink << ", bold " << bold_ink;
        }
    }
}

// Leans are measured from the stem's leftmost column in rows 16–17 and in rows 34–35, 18 rows
// apart. An upright stem gives the same column in both; an italic one must start more than 2
// columns further right at the top.
TEST_F(TextOutput, ItalicLeansTheStrokes) {
    gdi::LOGFONTA upright = font("Arial", 32);
    gdi::LOGFONTA italic = upright;
    italic.lfItalic = 1;
    auto lean = [&](const gdi::LOGFONTA& description) {
        use_font(description);
        out(20, 10, "l");
        // The stem's first column near the top minus the one near the baseline.
        Box top = box_of(INK, {0, 16, WIDTH, 18});
        Box foot = box_of(INK, {0, 34, WIDTH, 36});
        clear();
        // Positive when the top band starts further right than the foot band.
        return top.left - foot.left;
    };
    EXPECT_EQ(lean(upright), 0);
    EXPECT_GT(lean(italic), 2);
}

TEST_F(TextOutput, UnderlineAddsARowBelowTheBaseline) {
    // With TA_BASELINE the y given is the baseline, so rows from 40 down can only hold descenders
    // or underline; "mean" has none of the first, so any ink there is the underline.
    gdi::set_text_align(dc_, gdi::TA_BASELINE);
    gdi::LOGFONTA plain = font("Arial", 20);
    gdi::LOGFONTA underlined = plain;
    underlined.lfUnderline = 1;
    const int32_t baseline = 40;
    const gdi::RECT below{0, baseline, WIDTH, HEIGHT};
    use_font(plain);
    out(10, baseline, "mean");  // no descenders
    EXPECT_TRUE(box_of(INK, below).empty()) << box_of(INK, below);
    // Measured on the plain font; the underline must then run from x=10 to 10 + advance, lie
    // within 6 rows of the baseline and be solid.
    int32_t advance = advance_of("mean");
    clear();
    use_font(underlined);
    out(10, baseline, "mean");
    Box line = box_of(INK, below);
    ASSERT_FALSE(line.empty());
    EXPECT_LE(line.bottom, baseline + 6) << line;
    EXPECT_EQ(line.left, 10) << line;
    EXPECT_EQ(line.right, 10 + advance) << line;
    // Solid means every pixel of the line's box is ink: its rows times the advance.
    EXPECT_EQ(line.pixels, int64_t{line.height()} * advance) << "a solid line: " << line;
}

TEST_F(TextOutput, EscapementNineHundredRunsUpwards) {
    // Escapement and orientation of 900 turn the baseline upward: text starting at (100,150) must
    // be over twice as tall as wide, end above its start, stand left of x=100, and move the
    // current position up, not sideways.
    gdi::LOGFONTA up = font("Arial", 16);
    up.lfEscapement = 900;
    up.lfOrientation = 900;
    use_font(up);
    gdi::set_text_align(dc_, gdi::TA_UPDATECP | gdi::TA_BASELINE);
    gdi::move_to_ex(dc_, 100, 150, nullptr);
    // Under TA_UPDATECP the 0,0 arguments are not used; drawing starts at the position set by
    // move_to_ex.
    ASSERT_TRUE(out(0, 0, "Hello"));
    Box ink = box_of(INK);
    EXPECT_GT(ink.height(), 2 * ink.width()) << ink;
    EXPECT_LE(ink.bottom, 150) << "the text starts at the reference point: " << ink;
    EXPECT_LE(ink.right, 100) << "the glyphs stand left of an upward baseline: " << ink;
    gdi::POINT position;
    gdi::get_current_position_ex(dc_, &position);
    EXPECT_EQ(position.x, 100);
    // The 4-row margin lets the position land slightly inside the topmost ink.
    EXPECT_LT(position.y, ink.top + 4) << "the position moved up past the text";
    EXPECT_EQ(others({PAPER, INK}), 0);
}

TEST_F(TextOutput, OpaqueFillsTheCellsTransparentLeavesThem) {
    // With left-top alignment the cells are the advance wide and 18 rows tall, starting at the
    // point. Opaque mode must fill exactly that rectangle with ink or background; transparent mode
    // must then draw the same ink and no background.
    use_font(font("Times New Roman", 18));
    int32_t advance = advance_of("a b");
    const gdi::RECT cells{30, 40, 30 + advance, 40 + 18};
    gdi::set_bk_mode(dc_, gdi::OPAQUE);
    out(30, 40, "a b");
    Box background = box_of(BACKGROUND);
    Box ink = box_of(INK);
    EXPECT_EQ(background.left, cells.left) << background;
    EXPECT_EQ(background.top, cells.top) << background;
    EXPECT_EQ(background.right, cells.right) << background;
    EXPECT_EQ(background.bottom, cells.bottom) << background;
    int64_t area = int64_t{advance} * 18;
    // The sum must equal the area, so no paper pixel is left inside a cell.
    EXPECT_EQ(background.pixels + box_of(INK, cells).pixels, area)
        << "cells hold ink or background";
    // and no ink falls outside the cells.
    EXPECT_EQ(box_of(INK, cells).pixels, ink.pixels) << "ink inside the cells";
    clear();
    gdi::set_bk_mode(dc_, gdi::TRANSPARENT);
    out(30, 40, "a b");
    EXPECT_TRUE(box_of(BACKGROUND).empty());
    EXPECT_EQ(box_of(INK).pixels, ink.pixels);
}

TEST_F(TextOutput, ClipCutsTheTextAndKeepsTheRest) {
    use_font(font("Arial", 24));
    gdi::set_bk_mode(dc_, gdi::OPAQUE);
    // The unclipped drawing becomes the reference; the clipped one must match it inside the 50x13
    // rectangle and leave every pixel outside it as paper.
    out(10, 10, "Clipped text");
    std::vector<uint8_t> whole = picture();
    clear();
    const gdi::RECT kept{40, 15, 90, 28};
    gdi::HRGN region = gdi::create_rect_rgn(kept.left, kept.top, kept.right, kept.bottom);
    gdi::select_clip_rgn(dc_, region);
    // Deleted before drawing, so the clip must outlast the object it came from; keeping it would
    // also leave an object behind for TearDown's count.
    gdi::delete_object(region);
    out(10, 10, "Clipped text");
    gdi::select_clip_rgn(dc_, nullptr);
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            bool inside = x >= kept.left && x < kept.right && y >= kept.top && y < kept.bottom;
            // The copy is read as rows of WIDTH indices, so pixel x,y sits at y * WIDTH + x.
            uint32_t expected = inside ? whole[static_cast<std::size_t>(y * WIDTH + x)] : PAPER;
            ASSERT_EQ(at(x, y), expected) << "pixel " << x << "," << y;
        }
    }
}

struct AlignCase {
    const char* name;
    // Flags handed to set_text_align for this case.
    uint32_t align;
    // Expected side of the reference point: -1 all before it, 0 across it, 1 all after it.
    int horizontal;
    int vertical;
};

// Draws "Hgh" at the centre of the surface under each alignment and classifies its ink box against
// the reference point; baseline alignment must give 0 vertically because the descender of g goes
// below the point while H rises above it.
TEST_F(TextOutput, AlignmentPlacesTheTextAroundTheReferencePoint) {
    use_font(font("Arial", 20));
    const int32_t rx = 160;
    const int32_t ry = 80;
    const AlignCase cases[] = {
        {"left top", gdi::TA_LEFT | gdi::TA_TOP, 1, 1},
        {"centre top", gdi::TA_CENTER | gdi::TA_TOP, 0, 1},
        {"right top", gdi::TA_RIGHT | gdi::TA_TOP, -1, 1},
        {"left bottom", gdi::TA_LEFT | gdi::TA_BOTTOM, 1, -1},
        {"left baseline", gdi::TA_LEFT | gdi::TA_BASELINE, 1, 0},
        {"right baseline", gdi::TA_RIGHT | gdi::TA_BASELINE, -1, 0},
    };
    for (const AlignCase& c : cases) {
        clear();
        gdi::set_text_align(dc_, c.align);
        ASSERT_TRUE(out(rx, ry, "Hgh"));
        Box ink = box_of(INK);
        // Ranges are half-open, so ink ending exactly at the point counts as before it: begin 150,
        // end 160 at 160 gives -1.
        auto side = [](int32_t begin, int32_t end, int32_t at) {
            if (begin >= at) return 1;
            if (end <= at) return -1;
            return 0;
        };
        EXPECT_EQ(side(ink.left, ink.right, rx), c.horizontal) << c.name << ": " << ink;
        EXPECT_EQ(side(ink.top, ink.bottom, ry), c.vertical) << c.name << ": " << ink;
    }
}

TEST_F(TextOutput, CentredTextIsCentred) {
    // Monospaced text drawn opaque with TA_CENTER: the cells must start half the advance left of
    // x=160, rounded down by integer division; an advance of 49 would put the left at 136 and the
    // right at 185.
    use_font(font("Courier New", 20));
    gdi::set_bk_mode(dc_, gdi::OPAQUE);
    gdi::set_text_align(dc_, gdi::TA_CENTER);
    // advance_of restores TA_CENTER; the position it moves does not matter here because
    // TA_UPDATECP is off.
    int32_t advance = advance_of("XXXX");
    out(160, 50, "XXXX");
    Box cells = box_of(BACKGROUND);
    EXPECT_EQ(cells.left, 160 - advance / 2) << cells;
    EXPECT_EQ(cells.right, 160 - advance / 2 + advance) << cells;
}

TEST_F(TextOutput, CurrentPositionFollowsTheText) {
    // With TA_UPDATECP, "Hello" drawn from (10,20) moves the position to just past its ink on the
    // same row; drawing "Hel" then "lo" must give the same picture and end position, so nothing is
    // lost or added at the split.
    use_font(font("Arial", 16));
    gdi::set_text_align(dc_, gdi::TA_UPDATECP);
    gdi::move_to_ex(dc_, 10, 20, nullptr);
    ASSERT_TRUE(out(999, 999, "Hello"));  // x and y are not used
    gdi::POINT after;
    gdi::get_current_position_ex(dc_, &after);
    Box ink = box_of(INK);
    EXPECT_EQ(after.y, 20) << "same row";
    EXPECT_GE(after.x, ink.right) << "past the last character: " << ink;
    EXPECT_LE(after.x, ink.right + 3) << "just past it: " << ink;
    EXPECT_EQ(ink.top >= 20 && ink.left >= 10, true) << ink;

    // Text written in two pieces continues where the first stopped.
    std::vector<uint8_t> whole = picture();
    clear();
    gdi::move_to_ex(dc_, 10, 20, nullptr);
    out(0, 0, "Hel");
    out(0, 0, "lo");
    EXPECT_EQ(picture(), whole);
    gdi::POINT pieces;
    gdi::get_current_position_ex(dc_, &pieces);
    EXPECT_EQ(pieces.x, after.x);
}

TEST_F(TextOutput, RightTextLeavesThePositionAtItsStartCentredLeavesIt) {
    use_font(font("Arial", 16));
    // From x=200: left text moves the position forward by the advance, right text moves it back by
    // the advance, and centred text leaves it where it was.
    int32_t advance = advance_of("Word");
    struct Case {
        const char* name;
        uint32_t align;
        int32_t expected_x;
    } cases[] = {
        {"left", gdi::TA_UPDATECP | gdi::TA_LEFT, 200 + advance},
        {"right", gdi::TA_UPDATECP | gdi::TA_RIGHT, 200 - advance},
        {"centre", gdi::TA_UPDATECP | gdi::TA_CENTER, 200},
    };
    for (const Case& c : cases) {
        gdi::set_text_align(dc_, c.align);
        gdi::move_to_ex(dc_, 200, 30, nullptr);
        out(0, 0, "Word");
        gdi::POINT position;
        gdi::get_current_position_ex(dc_, &position);
        EXPECT_EQ(position.x, c.expected_x) << c.name;
        EXPECT_EQ(position.y, 30) << c.name;
    }
    // TA_LEFT alone clears TA_UPDATECP, so the x,y arguments are used and the position set at
    // (5,6) must stay.
    gdi::set_text_align(dc_, gdi::TA_LEFT);
    gdi::move_to_ex(dc_, 5, 6, nullptr);
    out(50, 50, "Word");
    gdi::POINT unmoved;
    gdi::get_current_position_ex(dc_, &unmoved);
    EXPECT_EQ(unmoved.x, 5) << "without TA_UPDATECP the position stays";
    EXPECT_EQ(unmoved.y, 6);
}

TEST_F(TextOutput, CharacterAndBreakExtraWidenTheText) {
    // Character extra adds pixels after every character, spaces included: "a b c" has 5, so an
    // extra of 3 adds 15. Justification shares its extra among the given number of breaks and
    // applies it at each space.
    use_font(font("Arial", 16));
    const std::string text = "a b c";
    int32_t plain = advance_of(text);
    EXPECT_EQ(gdi::set_text_character_extra(dc_, 3), 0);
    EXPECT_EQ(advance_of(text), plain + 3 * 5) << "3 pixels after each of 5 characters";
    // Reset to 0 before justification so the two effects are measured apart; the setter returns
    // the 3 it replaces.
    EXPECT_EQ(gdi::set_text_character_extra(dc_, 0), 3);
    EXPECT_TRUE(gdi::set_text_justification(dc_, 4, 1));
    EXPECT_EQ(advance_of(text), plain + 4 * 2) << "4 pixels at each of 2 spaces";
    EXPECT_TRUE(gdi::set_text_justification(dc_, 5, 2));
    // 5 over 2 breaks leaves a remainder of 1, which goes to the first space: 3 there, 2 at the
    // next.
    EXPECT_EQ(advance_of(text), plain + 3 + 2) << "5 shared by 2 breaks: 3 then 2";
    EXPECT_TRUE(gdi::set_text_justification(dc_, 0, 0));
    EXPECT_EQ(advance_of(text), plain);
}

// Each setter returns the value it replaces, starting from the fixture's TA_LEFT | TA_TOP and an
// extra of 0; a negative character extra is accepted, while a null DC or a negative break count
// makes justification fail.
TEST_F(TextOutput, SettersReturnThePreviousValue) {
    EXPECT_EQ(gdi::set_text_align(dc_, gdi::TA_UPDATECP | gdi::TA_RIGHT),
              gdi::TA_LEFT | gdi::TA_TOP);
    EXPECT_EQ(gdi::set_text_align(dc_, 0), gdi::TA_UPDATECP | gdi::TA_RIGHT);
    EXPECT_EQ(gdi::set_text_character_extra(dc_, -2), 0);
    EXPECT_EQ(gdi::set_text_character_extra(dc_, 0), -2);
    EXPECT_FALSE(gdi::set_text_justification(nullptr, 1, 1));
    EXPECT_FALSE(gdi::set_text_justification(dc_, 1, -1));
}

TEST_F(TextOutput, EmptyAndInvalidCallsDrawNothing) {
    // Zero-length text succeeds even with a null pointer; a negative count, a null pointer with a
    // count, and a null DC fail. None of them may draw, even in opaque mode, or move the position
    // set at (12,13).
    use_font(font("Arial", 16));
    gdi::set_bk_mode(dc_, gdi::OPAQUE);
    gdi::set_text_align(dc_, gdi::TA_UPDATECP);
    gdi::move_to_ex(dc_, 12, 13, nullptr);
    EXPECT_TRUE(gdi::text_out(dc_, 0, 0, "", 0));
    EXPECT_TRUE(gdi::text_out(dc_, 0, 0, nullptr, 0));
    EXPECT_FALSE(gdi::text_out(dc_, 0, 0, "abc", -1));
    EXPECT_FALSE(gdi::text_out(dc_, 0, 0, nullptr, 3));
    EXPECT_FALSE(gdi::text_out(nullptr, 0, 0, "abc", 3));
    gdi::POINT position;
    gdi::get_current_position_ex(dc_, &position);
    EXPECT_EQ(position.x, 12);
    EXPECT_EQ(position.y, 13);
    EXPECT_EQ(others({PAPER}), 0);
}

TEST_F(TextOutput, BytesAreWindows1252) {
    use_font(font("Arial", 20));
    // Each case wipes the surface and returns the whole picture, so any difference in shape or
    // position counts.
    auto drawn = [&](const std::string& text) {
        clear();
        out(10, 10, text);
        return picture();
    };
    std::vector<uint8_t> euro = drawn("\x80");
    std::vector<uint8_t> unassigned = drawn("\x81");  // no glyph: the missing-glyph shape
    std::vector<uint8_t> e_acute = drawn("\xE9");
    EXPECT_NE(euro, unassigned);
    EXPECT_NE(e_acute, drawn("e"));
    // A one-byte string holding NUL; out passes its length, so the byte is drawn rather than
    // ending the text.
    EXPECT_NE(euro, drawn(std::string(1, '\0')));
}

TEST_F(TextOutput, HugeHeightsCompleteWithinTheSurface) {
    // Extreme cell heights, INT_MAX and a negative one among them, with escapements and underline,
    // must not fail, and whatever they draw must stay among the three known indices; the first
    // string starts far above the surface.
    struct Case {
        int32_t height;
        int32_t escapement;
    } cases[] = {{65535 * 8, 0}, {65535 * 8, 450}, {INT_MAX, 1800}, {-100000, 0}, {400, 300}};
    for (const Case& c : cases) {
        clear();
        gdi::LOGFONTA huge = font("Arial", c.height);
        huge.lfEscapement = c.escapement;
        huge.lfUnderline = 1;
        use_font(huge);
        // Transparent first, so the huge string writes only ink; the opaque call then fills cells
        // at the same size.
        gdi::set_bk_mode(dc_, gdi::TRANSPARENT);
        EXPECT_TRUE(out(-50, -3000, "WMW"));
        gdi::set_bk_mode(dc_, gdi::OPAQUE);
        EXPECT_TRUE(out(WIDTH / 2, HEIGHT / 2, "\xC9"));
        EXPECT_EQ(others({PAPER, INK, BACKGROUND}), 0) << "height " << c.height;
    }
}

TEST_F(TextOutput, LargeGlyphsCoverWhatTheyShould) {
    // A 300-pixel cell is drawn from outlines: a capital I's stem, about 185 pixels
    // tall, crosses the whole surface as a solid block.
    use_font(font("Arial", 300));
    // The baseline at y=170 lies below the 160-row surface, so the stem runs off both the top and
    // bottom edges.
    gdi::set_text_align(dc_, gdi::TA_BASELINE);
    out(100, 170, "I");
    Box stem = box_of(INK);
    ASSERT_FALSE(stem.empty());
    EXPECT_EQ(stem.top, 0) << stem;
    EXPECT_EQ(stem.bottom, HEIGHT) << stem;
    EXPECT_GT(stem.width(), 20) << stem;
    // A pixel count equal to the box area means the filled outline has no gaps.
    EXPECT_EQ(stem.pixels, int64_t{stem.width()} * stem.height()) << stem;
}

TEST(TextOnFramebuffer, TheTouchedAreaIsReported) {
    // On a framebuffer, take_framebuffer_changes reports the area text_out touched as a rectangle;
    // every yellow pixel must lie inside it, and the rectangle must not start left of or above the
    // draw point.
    gdi::Framebuffer* framebuffer = gdi::create_framebuffer(200, 100);
    gdi::HDC dc = gdi::create_framebuffer_dc(framebuffer);
    std::vector<gdi::COLORREF> changes(200 * 100);
    // Called once before drawing to drain pending changes, so the next call covers only the text.
    gdi::take_framebuffer_changes(framebuffer, changes);
    gdi::LOGFONTA description;
    description.lfHeight = 16;
    std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "Arial");
    gdi::HFONT font = gdi::create_font_indirect(description);
    gdi::HFONT stock = gdi::select_object(dc, font);
    gdi::set_text_color(dc, gdi::rgb(255, 255, 0));
    gdi::set_bk_mode(dc, gdi::TRANSPARENT);
    ASSERT_TRUE(gdi::text_out(dc, 50, 40, "Yes", 3));
    gdi::RECT changed = gdi::take_framebuffer_changes(framebuffer, changes);
    int32_t yellow = 0;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            if (gdi::framebuffer_pixel(framebuffer, x, y) != gdi::rgb(255, 255, 0)) continue;
            ++yellow;
            EXPECT_TRUE(x >= changed.left && x < changed.right && y >= changed.top &&
                        y < changed.bottom)
                << "pixel " << x << "," << y << " outside the reported change";
        }
    }
    // More than 20 yellow pixels shows text was drawn, not merely that nothing lay outside the
    // rectangle.
    EXPECT_GT(yellow, 20);
    EXPECT_GE(changed.left, 50);
    EXPECT_GE(changed.top, 40);
    gdi::select_object(dc, stock);
    EXPECT_TRUE(gdi::delete_object(font));
    // The DC is deleted before the framebuffer it draws on.
    gdi::delete_dc(dc);
    gdi::delete_framebuffer(framebuffer);
}

TEST(FontObjects, AreCountedAndFreedWithTheirFace) {
    // Font objects are counted by kind. The DC may hold a font of its own, so per-round counts are
    // compared with with_dc, and deleting the DC must bring the count back to before.
    std::size_t before = gdi::live_objects(gdi::ObjectKind::font);
    gdi::HDC dc = gdi::create_compatible_dc(nullptr);
    std::size_t with_dc = gdi::live_objects(gdi::ObjectKind::font);
    for (int round = 0; round < 3; ++round) {
        gdi::LOGFONTA description;
        // Only the height is set, and it differs each round.
        description.lfHeight = 12 + round;
        gdi::HFONT font = gdi::create_font_indirect(description);
        EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::font), with_dc + 1);
        gdi::HFONT previous = gdi::select_object(dc, font);
        gdi::text_out(dc, 0, 0, "x", 1);  // resolves the face
        gdi::select_object(dc, previous);
        // Deleting must free the font even after text_out has resolved a face for it.
        EXPECT_TRUE(gdi::delete_object(font));
    }
    EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::font), with_dc);
    gdi::delete_dc(dc);
    EXPECT_EQ(gdi::live_objects(gdi::ObjectKind::font), before);
}

}  // namespace
