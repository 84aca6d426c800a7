// platform/gdi pen strokes: lines, polylines and arcs of every pen shape, under copying
// and combining raster operations, clipped and unclipped, must paint exactly the pixels
// they always have. Each case draws on an 8-bit page over a patterned background and on
// a window framebuffer; the page's pixels and the framebuffer's changed area are reduced
// to a checksum and compared with the one recorded for that case.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gdi/internal.h"
#include "platform/gdi.h"

namespace gdi = platform::gdi;

namespace {

// Size shared by the 8-bit page and the framebuffer; several cases run their figures past these
// edges on purpose.
constexpr int32_t WIDTH = 160;
constexpr int32_t HEIGHT = 120;

// Selects which draw call a case makes and how its eight coordinates are read.
enum class Figure { line, polyline, arc };

struct StrokeCase {
    const char* name;
    Figure figure;
    uint32_t style;  // pen style
    int32_t width;   // pen width
    int rop;         // raster operation
    bool clipped;    // clip to (20, 15)-(130, 100)
    int32_t c[8];    // line: x1 y1 x2 y2; polyline: 4 points; arc: box and two radial points
    // The expected stroke_checksum result. Any change to a painted pixel, or to the framebuffer's
    // changed area, changes it.
    uint64_t checksum;
};

// gtest calls this to print a parameter in failure output, so a failing case shows its name rather
// than raw struct bytes.
void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

// Folds all eight bytes of the value into the hash, lowest byte first. Each byte is xored in, then
// the hash is multiplied by the 64-bit FNV prime, so a 32-bit value still contributes four zero
// bytes.
uint64_t fnv1a(uint64_t hash, uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Draws the figure on dc with the case's pen, operation and clip.
void draw(gdi::HDC dc, const StrokeCase& c) {
    // The pen's width travels in the x of its width point, with y 0; every case uses the same pen
    // colour.
    gdi::HPEN pen =
        gdi::create_pen_indirect(gdi::LOGPEN{c.style, {c.width, 0}, gdi::rgb(200, 40, 90)});
    gdi::HPEN old_pen = gdi::select_object(dc, pen);
    gdi::set_rop2(dc, c.rop);
    // Set for every case, so dashed cases record how their gaps are painted under OPAQUE mode.
    gdi::set_bk_mode(dc, gdi::OPAQUE);
    // The region is created for every case but selected only for clipped ones. It is deleted after
    // the clip is removed, so both paths release it.
    gdi::HRGN clip = gdi::create_rect_rgn(20, 15, 130, 100);
    if (c.clipped) gdi::select_clip_rgn(dc, clip);
    const int32_t* v = c.c;
    switch (c.figure) {
        case Figure::line:
            gdi::move_to_ex(dc, v[0], v[1], nullptr);
            gdi::line_to(dc, v[2], v[3]);
            break;
        case Figure::polyline: {
            const gdi::POINT points[] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
            gdi::polyline(dc, points);
            break;
        }
        case Figure::arc:
            gdi::arc(dc, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
    }
    // Removes the clip, so a later draw on this DC and its deletion start unclipped.
    gdi::select_clip_rgn(dc, nullptr);
    gdi::delete_object(clip);
    gdi::select_object(dc, old_pen);
    gdi::delete_object(pen);
}

std::vector<gdi::RGBQUAD> grey_table() {
    std::vector<gdi::RGBQUAD> table;
    for (int i = 0; i < 256; ++i) {
        auto level = static_cast<uint8_t>(i);
        // The third component runs opposite to the first two, so all 256 entries differ, e.g.
        // entry 10 is (10, 10, 245).
        table.push_back(gdi::RGBQUAD{level, level, static_cast<uint8_t>(255 - i), 0});
    }
    return table;
}

// The checksum of the case's page pixels, and of the framebuffer's pixels and changed area.
uint64_t stroke_checksum(const StrokeCase& c) {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = WIDTH;
    header.biHeight = HEIGHT;
    header.biBitCount = 8;
    gdi::HBITMAP bitmap =
        gdi::create_dib_section(nullptr, header, gdi::DIB_RGB_COLORS, grey_table());
    gdi::HDC page = gdi::create_compatible_dc(nullptr);
    gdi::HBITMAP stock = gdi::select_object(page, bitmap);
    gdi::Framebuffer* framebuffer = gdi::create_framebuffer(WIDTH, HEIGHT);
    gdi::HDC window = gdi::create_framebuffer_dc(framebuffer);
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            // Writes the pattern (7x + 13y) mod 256 straight into both surfaces rather than
            // drawing it, e.g. (2, 3) gets 53. The framebuffer stores it spread as 53 × 0x010203 =
            // 0x356A9F.
            auto value = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
            gdi::write_value(*page->surface, x, y, value);
            gdi::write_value(*window->surface, x, y, value * 0x010203u);
        }
    }
    // Resets the changed area, so the hashed rectangle reflects only the strokes drawn next.
    framebuffer->changed = gdi::RECT{};
    draw(page, c);
    draw(window, c);
    // The 64-bit FNV offset basis that fnv1a starts from.
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            // Hashes the page value and then the framebuffer value for each pixel, row by row. A
            // difference at any pixel, or two pixels trading values, changes the result.
            hash = fnv1a(hash, gdi::read_value(*page->surface, x, y));
            hash = fnv1a(hash, gdi::read_value(*window->surface, x, y));
        }
    }
    gdi::RECT changed = framebuffer->changed;
    // The changed rectangle's four sides are hashed too. A stroke that paints the right pixels but
    // reports a wrong changed area still fails.
    for (int32_t side : {changed.left, changed.top, changed.right, changed.bottom})
        hash = fnv1a(hash, static_cast<uint32_t>(side));
    // Reselects the stock bitmap so the DIB is no longer in the DC when both are deleted.
    gdi::select_object(page, stock);
    gdi::delete_dc(page);
    gdi::delete_object(bitmap);
    gdi::delete_dc(window);
    gdi::delete_framebuffer(framebuffer);
    return hash;
}

class StrokePixels : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokePixels, MatchTheRecordedPicture) {
    const StrokeCase& c = GetParam();
    // Both checksums are printed as 16 hex digits, so a failure shows the new value in the same
    // form as the case table.
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016llX",
                  static_cast<unsigned long long>(stroke_checksum(c)));
    char expected[32];
    std::snprintf(expected, sizeof expected, "0x%016llX",
                  static_cast<unsigned long long>(c.checksum));
    EXPECT_STREQ(actual, expected) << c.name;
}

using F = Figure;
// Short aliases for the table below; DASH selects PS_DASHDOT, and XOR selects R2_XORPEN, which
// combines the pen with the background pattern.
constexpr uint32_t SOLID = gdi::PS_SOLID;
constexpr uint32_t DASH = gdi::PS_DASHDOT;
constexpr int COPY = gdi::R2_COPYPEN;
constexpr int XOR = gdi::R2_XORPEN;

// clang-format off
const StrokeCase STROKE_CASES[] = {
    {"horizontal", F::line, SOLID, 1, COPY, false, {5, 40, 150, 40}, 0x16E47017487D7414},
    {"horizontal leftwards", F::line, SOLID, 1, COPY, false, {150, 41, 3, 41}, 0x4D629EC21670EC09},
    {"horizontal beyond sides", F::line, SOLID, 1, COPY, false, {-500, 60, 900, 60}, 0x86D292BC49509C33},
    {"horizontal clipped", F::line, SOLID, 1, COPY, true, {0, 50, 159, 50}, 0xA250BE39E937722F},
    {"horizontal xor", F::line, SOLID, 1, XOR, false, {5, 40, 150, 40}, 0x0A7DF0B45D3F1FAF},
    {"shallow", F::line, SOLID, 1, COPY, false, {3, 10, 155, 47}, 0xD622B53E70FF1B0A},
    {"shallow up left", F::line, SOLID, 1, COPY, false, {155, 90, 2, 71}, 0xF5FD6B7E716B1B70},
    {"shallow clipped xor", F::line, SOLID, 1, XOR, true, {-40, 5, 190, 111}, 0x08FDF699128B6C7A},
    {"diagonal", F::line, SOLID, 1, COPY, false, {0, 0, 119, 119}, 0x05A59742DD532E91},
    {"steep", F::line, SOLID, 1, COPY, false, {80, 2, 97, 118}, 0x898ACD204C52FB81},
    {"vertical", F::line, SOLID, 1, COPY, false, {70, 118, 70, 1}, 0xEEB206120C5C15A2},
    {"single point", F::line, SOLID, 1, COPY, false, {30, 30, 30, 30}, 0xFDE6353B98B1A051},
    {"dashed shallow", F::line, DASH, 1, COPY, false, {3, 10, 155, 47}, 0x22B58F92F6F5EDBA},
    {"wide 2 horizontal", F::line, SOLID, 2, COPY, false, {10, 30, 140, 30}, 0x3E29C3FDA4108B3E},
    {"wide 3 shallow", F::line, SOLID, 3, COPY, false, {10, 30, 140, 70}, 0xC35CC0574C037323},
    {"wide 5 steep xor", F::line, SOLID, 5, XOR, false, {40, 5, 70, 110}, 0xC2602F15E04DDA8C},
    {"wide 8 clipped", F::line, SOLID, 8, COPY, true, {0, 0, 159, 119}, 0xB864FA5F458567AC},
    {"wide 13 dashed style", F::line, DASH, 13, XOR, false, {20, 100, 140, 20}, 0x3D548650A34BAEB5},
    {"wide 4 point", F::line, SOLID, 4, COPY, false, {60, 60, 60, 60}, 0x08096ACB9E5C7DBA},
    {"polyline crossing xor", F::polyline, SOLID, 1, XOR, false, {10, 10, 150, 100, 150, 10, 10, 100}, 0x1C2521C43D3F07C3},
    {"polyline back over", F::polyline, SOLID, 1, COPY, false, {10, 50, 150, 50, 20, 50, 20, 110}, 0xC941928E50E510DE},
    {"polyline wide xor", F::polyline, SOLID, 6, XOR, true, {10, 10, 150, 100, 150, 10, 10, 100}, 0x24A8EAEC6218884A},
    {"circle", F::arc, SOLID, 1, COPY, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0x721799DB68C0E37E},
    {"circle even box", F::arc, SOLID, 1, COPY, false, {30, 10, 130, 110, 5, 5, 5, 5}, 0x7F76774695AF9FE4},
    {"circle xor", F::arc, SOLID, 1, XOR, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xA7E7D0181E9EC215},
    {"circle clipped", F::arc, SOLID, 1, COPY, true, {10, 0, 151, 121, 0, 0, 0, 0}, 0x0AF1CA370BAF34B1},
    {"ellipse filling the clip", F::arc, SOLID, 1, COPY, true, {20, 15, 130, 100, 0, 0, 0, 0}, 0xF75EA2E964C748D1},
    {"ellipse a column past the clip", F::arc, SOLID, 1, COPY, true, {19, 15, 130, 100, 0, 0, 0, 0}, 0xB0501EB59EF46F71},
    {"ellipse a row past the clip", F::arc, SOLID, 1, COPY, true, {20, 15, 130, 101, 0, 0, 0, 0}, 0x9DD03B909D13E2AB},
    {"ellipse flat", F::arc, SOLID, 1, COPY, false, {2, 40, 158, 71, 0, 0, 0, 0}, 0x28F64735FE76C9AA},
    {"ellipse one row", F::arc, SOLID, 1, COPY, false, {5, 60, 150, 61, 0, 0, 0, 0}, 0x03C4E29CD467D8F0},
    {"ellipse one column", F::arc, SOLID, 1, COPY, false, {80, 3, 81, 117, 0, 0, 0, 0}, 0xCF245993C0463C7F},
    {"ellipse wide flat", F::arc, SOLID, 1, XOR, false, {2, 40, 158, 71, 0, 0, 0, 0}, 0x3E6F8022356662E2},
    {"ellipse tall", F::arc, SOLID, 1, COPY, false, {60, 1, 91, 119, 0, 0, 0, 0}, 0x5C189DB02D6794F5},
    {"tiny boxes", F::arc, SOLID, 1, XOR, false, {70, 50, 72, 53, 0, 0, 0, 0}, 0x5088DA4BBB19E018},
    {"one pixel box", F::arc, SOLID, 1, XOR, false, {70, 50, 71, 51, 0, 0, 0, 0}, 0x64F72B0F418A7291},
    {"arc quarter", F::arc, SOLID, 1, COPY, false, {30, 10, 131, 111, 200, 60, 80, -50}, 0xCA64DA7F44831E0C},
    {"arc three quarters xor", F::arc, SOLID, 1, XOR, false, {30, 10, 131, 111, 80, -50, 200, 60}, 0xACD73553C5C35391},
    {"arc dashed", F::arc, DASH, 1, COPY, false, {30, 10, 131, 111, 0, 60, 80, 200}, 0x59EDB30328D4DA9D},
    {"circle wide 2", F::arc, SOLID, 2, COPY, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xD0424B6CF6693F16},
    {"circle wide 5 xor", F::arc, SOLID, 5, XOR, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xB2A69354D5155D51},
    {"circle wide 9 clipped", F::arc, SOLID, 9, COPY, true, {30, 10, 131, 111, 0, 0, 0, 0}, 0x8B5E24C2B5433A27},
    {"ellipse wide 30 solid", F::arc, SOLID, 30, XOR, false, {20, 20, 140, 100, 0, 0, 0, 0}, 0x53303083013F3E7D},
    {"arc wide 7 half", F::arc, SOLID, 7, XOR, false, {30, 10, 131, 111, 0, 60, 200, 60}, 0xB783DD07B6C6CFF2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gdi, StrokePixels, ::testing::ValuesIn(STROKE_CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
