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

constexpr int32_t WIDTH = 160;
constexpr int32_t HEIGHT = 120;

enum class Figure { line, polyline, arc };

struct StrokeCase {
    const char* name;
    Figure figure;
    uint32_t style;  // pen style
    int32_t width;   // pen width
    int rop;         // raster operation
    bool clipped;    // clip to (20, 15)-(130, 100)
    int32_t c[8];    // line: x1 y1 x2 y2; polyline: 4 points; arc: box and two radial points
    uint64_t checksum;
};

void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

uint64_t fnv1a(uint64_t hash, uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFF;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Draws the figure on dc with the case's pen, operation and clip.
void draw(gdi::HDC dc, const StrokeCase& c) {
    gdi::HPEN pen =
        gdi::create_pen_indirect(gdi::LOGPEN{c.style, {c.width, 0}, gdi::rgb(200, 40, 90)});
    gdi::HPEN old_pen = gdi::select_object(dc, pen);
    gdi::set_rop2(dc, c.rop);
    gdi::set_bk_mode(dc, gdi::OPAQUE);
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
    gdi::select_clip_rgn(dc, nullptr);
    gdi::delete_object(clip);
    gdi::select_object(dc, old_pen);
    gdi::delete_object(pen);
}

std::vector<gdi::RGBQUAD> grey_table() {
    std::vector<gdi::RGBQUAD> table;
    for (int i = 0; i < 256; ++i) {
        auto level = static_cast<uint8_t>(i);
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
            auto value = static_cast<uint32_t>((x * 7 + y * 13) & 0xFF);
            gdi::write_value(*page->surface, x, y, value);
            gdi::write_value(*window->surface, x, y, value * 0x010203u);
        }
    }
    framebuffer->changed = gdi::RECT{};
    draw(page, c);
    draw(window, c);
    uint64_t hash = 14695981039346656037ull;
    for (int32_t y = 0; y < HEIGHT; ++y) {
        for (int32_t x = 0; x < WIDTH; ++x) {
            hash = fnv1a(hash, gdi::read_value(*page->surface, x, y));
            hash = fnv1a(hash, gdi::read_value(*window->surface, x, y));
        }
    }
    gdi::RECT changed = framebuffer->changed = gdi::RECT{};
    for (int32_t side : {changed.left, changed.top, changed.right, changed.bottom})
        hash = fnv1a(hash, static_cast<uint32_t>(side));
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
    char actual[32];
    std::snprintf(actual, sizeof actual, "0x%016llX",
                  static_cast<unsigned long long>(stroke_checksum(c)));
    char expected[32];
    std::snprintf(expected, sizeof expected, "0x%016llX",
                  static_cast<unsigned long long>(c.checksum));
    EXPECT_STREQ(actual, expected) << c.name;
}

using F = Figure;
constexpr uint32_t SOLID = gdi::PS_SOLID;
constexpr uint32_t DASH = gdi::PS_DASHDOT;
constexpr int COPY = gdi::R2_COPYPEN;
constexpr int XOR = gdi::R2_XORPEN;

// clang-format off
const StrokeCase STROKE_CASES[] = {
    {"horizontal", F::line, SOLID, 1, COPY, false, {5, 40, 150, 40}, 0x041353E08C36E1A6},
    {"horizontal leftwards", F::line, SOLID, 1, COPY, false, {150, 41, 3, 41}, 0xE3A069C4B5819739},
    {"horizontal beyond sides", F::line, SOLID, 1, COPY, false, {-500, 60, 900, 60}, 0xDA21881E3B5B7BB2},
    {"horizontal clipped", F::line, SOLID, 1, COPY, true, {0, 50, 159, 50}, 0xE6C0577C15C0C918},
    {"horizontal xor", F::line, SOLID, 1, XOR, false, {5, 40, 150, 40}, 0xE30131460EFF251D},
    {"shallow", F::line, SOLID, 1, COPY, false, {3, 10, 155, 47}, 0xE1CF85FE9381E8A8},
    {"shallow up left", F::line, SOLID, 1, COPY, false, {155, 90, 2, 71}, 0x28CE108839DFE3B3},
    {"shallow clipped xor", F::line, SOLID, 1, XOR, true, {-40, 5, 190, 111}, 0xC8C239694E27CE79},
    {"diagonal", F::line, SOLID, 1, COPY, false, {0, 0, 119, 119}, 0x97FC9D11BA943571},
    {"steep", F::line, SOLID, 1, COPY, false, {80, 2, 97, 118}, 0x786B3C59ED801207},
    {"vertical", F::line, SOLID, 1, COPY, false, {70, 118, 70, 1}, 0x6D5C9A445D3EFEB6},
    {"single point", F::line, SOLID, 1, COPY, false, {30, 30, 30, 30}, 0xFDE6353B98B1A051},
    {"dashed shallow", F::line, DASH, 1, COPY, false, {3, 10, 155, 47}, 0x6E303E0477783818},
    {"wide 2 horizontal", F::line, SOLID, 2, COPY, false, {10, 30, 140, 30}, 0xE9CB8812BD8DCF64},
    {"wide 3 shallow", F::line, SOLID, 3, COPY, false, {10, 30, 140, 70}, 0x5A9C42D699D96C91},
    {"wide 5 steep xor", F::line, SOLID, 5, XOR, false, {40, 5, 70, 110}, 0x916A417D4A99D491},
    {"wide 8 clipped", F::line, SOLID, 8, COPY, true, {0, 0, 159, 119}, 0xB7BBE39B18E14671},
    {"wide 13 dashed style", F::line, DASH, 13, XOR, false, {20, 100, 140, 20}, 0xE730336047F9B6AD},
    {"wide 4 point", F::line, SOLID, 4, COPY, false, {60, 60, 60, 60}, 0x010D0C5227A0155A},
    {"polyline crossing xor", F::polyline, SOLID, 1, XOR, false, {10, 10, 150, 100, 150, 10, 10, 100}, 0x0C164670A949E7D1},
    {"polyline back over", F::polyline, SOLID, 1, COPY, false, {10, 50, 150, 50, 20, 50, 20, 110}, 0x9548D93316FFB81F},
    {"polyline wide xor", F::polyline, SOLID, 6, XOR, true, {10, 10, 150, 100, 150, 10, 10, 100}, 0x20A7247D07258391},
    {"circle", F::arc, SOLID, 1, COPY, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0x1658F474BC3750E6},
    {"circle even box", F::arc, SOLID, 1, COPY, false, {30, 10, 130, 110, 5, 5, 5, 5}, 0x2159A28529604E1C},
    {"circle xor", F::arc, SOLID, 1, XOR, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xCEB7ED415BAD2E4D},
    {"circle clipped", F::arc, SOLID, 1, COPY, true, {10, 0, 151, 121, 0, 0, 0, 0}, 0x286DDFC51BBD5EEC},
    {"ellipse wide flat", F::arc, SOLID, 1, XOR, false, {2, 40, 158, 71, 0, 0, 0, 0}, 0x8E0E839861E9DF71},
    {"ellipse tall", F::arc, SOLID, 1, COPY, false, {60, 1, 91, 119, 0, 0, 0, 0}, 0xA2F2336BD77C09A4},
    {"tiny boxes", F::arc, SOLID, 1, XOR, false, {70, 50, 72, 53, 0, 0, 0, 0}, 0x3B9D38CA5D580EF1},
    {"one pixel box", F::arc, SOLID, 1, XOR, false, {70, 50, 71, 51, 0, 0, 0, 0}, 0x7A599ABFCE20FB71},
    {"arc quarter", F::arc, SOLID, 1, COPY, false, {30, 10, 131, 111, 200, 60, 80, -50}, 0x50CCDFDFE5292288},
    {"arc three quarters xor", F::arc, SOLID, 1, XOR, false, {30, 10, 131, 111, 80, -50, 200, 60}, 0x9ECDBBA357B24DC9},
    {"arc dashed", F::arc, DASH, 1, COPY, false, {30, 10, 131, 111, 0, 60, 80, 200}, 0xCBB02D87A4CB2A21},
    {"circle wide 2", F::arc, SOLID, 2, COPY, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xDB0429A6D1111B56},
    {"circle wide 5 xor", F::arc, SOLID, 5, XOR, false, {30, 10, 131, 111, 0, 0, 0, 0}, 0xD7F9A346DA38A411},
    {"circle wide 9 clipped", F::arc, SOLID, 9, COPY, true, {30, 10, 131, 111, 0, 0, 0, 0}, 0x29AAE153EB0CE674},
    {"ellipse wide 30 solid", F::arc, SOLID, 30, XOR, false, {20, 20, 140, 100, 0, 0, 0, 0}, 0xDA6C1EDFBD4B09D5},
    {"arc wide 7 half", F::arc, SOLID, 7, XOR, false, {30, 10, 131, 111, 0, 60, 200, 60}, 0x188945C9C7469DE1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gdi, StrokePixels, ::testing::ValuesIn(STROKE_CASES),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
