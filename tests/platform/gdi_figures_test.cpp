// Tests of platform/gdi's filled figures (ellipses, pies, polygons, flood fills) and of
// DIB bits (blocks of pixel values copied out and put back through raster operations).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gdi/internal.h"
#include "platform/gdi.h"

namespace gdi = platform::gdi;
using gdi::COLORREF;
using gdi::rgb;

namespace {

// These five are the colours of the page's colour table, in index order 0 to 4. picture() gives
// the first four a character each, and blue and white show as '?'.
constexpr COLORREF BLACK = rgb(0, 0, 0);
constexpr COLORREF RED = rgb(255, 0, 0);
constexpr COLORREF GREEN = rgb(0, 255, 0);
constexpr COLORREF BLUE = rgb(0, 0, 255);
constexpr COLORREF WHITE = rgb(255, 255, 255);

// Memory DCs on 8-bit bitmaps of the colours above, with a pen and a brush of their
// own; every test checks that it leaves no object behind.
class FigureTest : public ::testing::Test {
  protected:
    // Records how many GDI objects are alive before the test, so that TearDown can tell whether
    // the test left any behind.
    void SetUp() override { baseline_ = gdi::live_objects_total(); }
    // Each DC gets its stock bitmap, pen and brush selected back before it is deleted. This way no
    // owned object is still in a DC when delete_object runs on it. The DCs go first, then the
    // bitmaps, pens, brushes and regions in owned_.
    void TearDown() override {
        for (gdi::HDC dc : dcs_) {
            gdi::select_object(dc, dc->stock_bitmap);
            gdi::select_object(dc, dc->stock_pen);
            gdi::select_object(dc, dc->stock_brush);
            EXPECT_TRUE(gdi::delete_dc(dc));
        }
        for (gdi::HGDIOBJ object : owned_)
            EXPECT_TRUE(gdi::delete_object(object));
        // This holds only if every object the test created went through dcs_ or owned_. An object
        // made directly through gdi and never deleted makes this check fail.
        EXPECT_EQ(gdi::live_objects_total(), baseline_) << "objects left behind";
    }

    // Makes a memory DC on a new DIB section of width by height pixels, with `bits` bits per
    // pixel. The fixture owns both and frees them in TearDown. The 4-bit and 32-bit pages get the
    // same five-colour table as the 8-bit ones.
    gdi::HDC page(int32_t width, int32_t height, int bits = 8) {
        gdi::BITMAPINFOHEADER header;
        header.biWidth = width;
        header.biHeight = height;
        header.biBitCount = static_cast<uint16_t>(bits);
        // Each RGBQUAD lists blue, green, red and a spare byte; the conversion test shows {0, 0,
        // 255, 0} reading back as RED. So indices 0 to 4 are black, red, green, blue and white,
        // and a stored value 2 reads back as GREEN.
        const std::array<gdi::RGBQUAD, 5> table = {
            {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}}};
        gdi::HBITMAP bitmap = gdi::create_dib_section(nullptr, header, gdi::DIB_RGB_COLORS, table);
        owned_.push_back(bitmap);
        gdi::HDC dc = gdi::create_compatible_dc(nullptr);
        dcs_.push_back(dc);
        gdi::select_object(dc, bitmap);
        return dc;
    }

    // The pen's width goes in the POINT's x; its y stays 0. Each call adds a pen to owned_, so a
    // DC given two pens keeps the first one alive until TearDown.
    void use_pen(gdi::HDC dc, uint32_t style, int32_t width, COLORREF colour) {
        gdi::HPEN pen = gdi::create_pen_indirect(gdi::LOGPEN{style, gdi::POINT{width, 0}, colour});
        owned_.push_back(pen);
        gdi::select_object(dc, pen);
    }
    // Like use_pen, this adds the brush to owned_ and selects it. A brush that was selected
    // earlier stays alive but is no longer used for drawing.
    void use_brush(gdi::HDC dc, const gdi::LOGBRUSH& description) {
        gdi::HBRUSH brush = gdi::create_brush_indirect(description);
        owned_.push_back(brush);
        gdi::select_object(dc, brush);
    }
    // The hatch defaults to 0, so solid and null brushes need no hatch argument. The brush has no
    // pattern bitmap.
    void use_brush(gdi::HDC dc, uint32_t style, COLORREF colour, uint32_t hatch = 0) {
        use_brush(dc, gdi::LOGBRUSH{style, colour, hatch, nullptr});
    }
    // A red one-pixel pen and a green solid brush.
    gdi::HDC figure_page(int32_t width, int32_t height) {
        // Tests such as the flood fill ones replace this brush, or swap it for a null one, after
        // calling this.
        gdi::HDC dc = page(width, height);
        use_pen(dc, gdi::PS_SOLID, 1, RED);
        use_brush(dc, gdi::BS_SOLID, GREEN);
        return dc;
    }
    // The region is added to owned_ and is freed only in TearDown. Callers clear the clip with
    // select_clip_rgn(dc, nullptr) before reading the whole picture back.
    gdi::HRGN clip(gdi::HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        gdi::HRGN region = gdi::create_rect_rgn(left, top, right, bottom);
        owned_.push_back(region);
        gdi::select_clip_rgn(dc, region);
        return region;
    }

  private:
    // This is the live-object total seen at SetUp.
    std::size_t baseline_ = 0;
    // These are the DCs made by page(), deleted in TearDown after their stock objects are selected
    // back.
    std::vector<gdi::HDC> dcs_;
    // These are the bitmaps, pens, brushes and regions the fixture created, deleted in TearDown
    // after every DC.
    std::vector<gdi::HGDIOBJ> owned_;
};

// The surface as text: '#' green (brush), 'o' red (pen), '.' black (untouched), '?' else.
std::string picture(gdi::HDC dc) {
    // Rows are read top to bottom, each followed by '\n'. So pixel (x, y) sits at index y * (width
    // + 1) + x; on a 40-wide page, (3, 2) is at 2 * 41 + 3 = 85.
    std::string text;
    for (int32_t y = 0; y < dc->surface->height; ++y) {
        for (int32_t x = 0; x < dc->surface->width; ++x) {
            COLORREF pixel = gdi::get_pixel(dc, x, y);
            text += pixel == GREEN ? '#' : pixel == RED ? 'o' : pixel == BLACK ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

// ---- Ellipses and pies --------------------------------------------------------------------

// The outline is exactly the arc's, the interior is brush-coloured, and no row has a gap
// between its outline pixels: for circles and ellipses of many sizes.
TEST_F(FigureTest, EllipseIsTheArcOutlineAroundAGaplessInterior) {
    // The boxes are 1, 4, ... 22 wide and 1, 3, ... 23 high. All start at (4, 4), so each fits the
    // 32x32 page, and both circles and flat or tall ellipses are covered.
    for (int32_t width = 1; width <= 24; width += 3) {
        for (int32_t height = 1; height <= 24; height += 2) {
            gdi::HDC filled = figure_page(32, 32);
            gdi::HDC outline = figure_page(32, 32);
            ASSERT_TRUE(gdi::ellipse(filled, 4, 4, 4 + width, 4 + height));
            // The start and end points are the same, asking for the whole arc. The comparison
            // below takes that arc as the outline the filled ellipse must match cell for cell.
            gdi::arc(outline, 4, 4, 4 + width, 4 + height, 40, 4, 40, 4);
            std::string got = picture(filled);
            std::string arc = picture(outline);
            // For each cell, the ellipse has a pen pixel exactly where the arc has one; both
            // pictures are the same size.
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i] == 'o', arc[i] == 'o') << width << "x" << height << " at " << i;
            }
            // Each pass handles one row, from row_start up to its '\n'. The next row starts just
            // past that newline.
            std::size_t row_start = 0;
            while (row_start < got.size()) {
                std::size_t row_end = got.find('\n', row_start);
                std::string row = got.substr(row_start, row_end - row_start);
                std::size_t first = row.find('o');
                std::size_t last = row.rfind('o');
                // In each row with any outline, every cell from its first to its last 'o' must be
                // pen or brush. A '.' there is a hole between the outline and the interior.
                if (first != std::string::npos) {
                    for (std::size_t x = first; x <= last; ++x) {
                        EXPECT_NE(row[x], '.') << width << "x" << height << ": gap in\n" << got;
                    }
                }
                // A brush pixel in a row with no outline pixel would be interior outside the
                // outline.
                EXPECT_EQ(row.find('#') == std::string::npos || first != std::string::npos, true)
                    << "interior outside the outline in\n"
                    << got;
                row_start = row_end + 1;
            }
        }
    }
}

TEST_F(FigureTest, FilledCircleOfRadiusFour) {
    gdi::HDC dc = figure_page(11, 11);
    // The box from (1, 1) to (10, 10) has its centre at (5, 5). The picture leaves row 10 and
    // column 10 blank, and rows 0 and 10 untouched.
    ASSERT_TRUE(gdi::ellipse(dc, 1, 1, 10, 10));
    EXPECT_EQ(picture(dc),
              "...........\n"
              "....ooo....\n"
              "..oo###oo..\n"
              "..o#####o..\n"
              ".o#######o.\n"
              ".o#######o.\n"
              ".o#######o.\n"
              "..o#####o..\n"
              "..oo###oo..\n"
              "....ooo....\n"
              "...........\n");
}

TEST_F(FigureTest, QuarterWedgeIsTheArcClosedByTwoRadii) {
    gdi::HDC dc = figure_page(11, 11);
    // Centre (5, 5), radius 4, from the ray to the right counter-clockwise to the ray up.
    ASSERT_TRUE(gdi::pie(dc, 1, 1, 10, 10, 9, 5, 5, 1));
    EXPECT_EQ(picture(dc),
              "...........\n"
              ".....oo....\n"
              ".....o#oo..\n"
              ".....o##o..\n"
              ".....o###o.\n"
              ".....ooooo.\n"
              "...........\n"
              "...........\n"
              "...........\n"
              "...........\n"
              "...........\n");
}

// The page is drawn with R2_XORPEN and a null brush, so each pie only toggles the pixels its
// outline draws. Drawing it a second time must bring the whole page back to black.
TEST_F(FigureTest, PieOutlineSetsEachPixelOnce) {
    for (int32_t pen_width : {1, 3}) {
        gdi::HDC dc = page(48, 48);
        use_pen(dc, gdi::PS_SOLID, pen_width, RED);
        use_brush(dc, gdi::BS_NULL, GREEN);
        gdi::set_rop2(dc, gdi::R2_XORPEN);
        // The third pair has equal start and end points.
        for (auto [start_x, start_y, end_x, end_y] : std::array<std::array<int32_t, 4>, 3>{
                 {{40, 24, 24, 4}, {4, 30, 40, 10}, {40, 24, 40, 24}}}) {
            gdi::pie(dc, 6, 6, 43, 41, start_x, start_y, end_x, end_y);
            std::string once = picture(dc);
            EXPECT_NE(once.find('o'), std::string::npos);
            gdi::pie(dc, 6, 6, 43, 41, start_x, start_y, end_x, end_y);
            EXPECT_EQ(picture(dc).find_first_not_of(".\n"), std::string::npos)
                << "pen " << pen_width << ": xor twice left\n"
                << picture(dc) << "after once\n"
                << once;
        }
    }
}

// The box is 140016 pixels wide, while the 16x16 page lies near its centre, so every pixel is
// interior. (1 << 22) + 1 is 4194305, just past the size ellipse and pie accept, and both refuse
// it. A null DC is refused too.
TEST_F(FigureTest, HugeEllipsesAreClippedAndBoxesBeyondTheLimitRefused) {
    gdi::HDC dc = figure_page(16, 16);
    ASSERT_TRUE(gdi::ellipse(dc, -70000, -70000, 70016, 70016));
    EXPECT_EQ(picture(dc).find_first_not_of("#\n"), std::string::npos) << "all interior";
    EXPECT_FALSE(gdi::ellipse(dc, 0, 0, (1 << 22) + 1, 10));
    EXPECT_FALSE(gdi::pie(dc, 0, 0, 10, (1 << 22) + 1, 0, 0, 0, 0));
    EXPECT_FALSE(gdi::ellipse(nullptr, 0, 0, 4, 4));
}

// ---- Polygons -----------------------------------------------------------------------------

TEST_F(FigureTest, ConcavePolygonFillsByTheEvenOddRule) {
    // Each case names a polygon, lists its points and gives the picture it must fill with a null
    // pen.
    struct Case {
        const char* name;
        std::vector<gdi::POINT> points;
        std::string expected;
    };
    // Column 8 and row 6 stay black in both cases, so the pixels on the right and bottom edges are
    // not filled. In the second case, repeating (0, 0) and (2, 2) joins the two squares into one
    // point list, and the even-odd rule leaves the inner square empty.
    const Case cases[] = {
        {"notch",
         {{0, 0}, {8, 0}, {8, 6}, {4, 2}, {0, 6}},
         "########.\n"
         "########.\n"
         "########.\n"
         "###..###.\n"
         "##....##.\n"
         "#......#.\n"
         ".........\n"},
        {"square around a square, the inner one unfilled",
         {{0, 0}, {8, 0}, {8, 6}, {0, 6}, {0, 0}, {2, 2}, {6, 2}, {6, 4}, {2, 4}, {2, 2}},
         "########.\n"
         "########.\n"
         "##....##.\n"
         "##....##.\n"
         "########.\n"
         "########.\n"
         ".........\n"},
    };
    // Each case gets a fresh page with a null pen, so only the brush shows.
    for (const Case& c : cases) {
        gdi::HDC dc = page(9, 7);
        use_pen(dc, gdi::PS_NULL, 1, RED);
        use_brush(dc, gdi::BS_SOLID, GREEN);
        ASSERT_TRUE(gdi::polygon(dc, c.points)) << c.name;
        EXPECT_EQ(picture(dc), c.expected) << c.name;
    }
}

TEST_F(FigureTest, PolygonOutlineIsTheClosedPolylineOverTheInterior) {
    // The same notch as above, now with a red pen: the closed outline runs over the brush pixels,
    // including the right column and bottom row that the fill alone left black.
    gdi::HDC dc = figure_page(9, 7);
    const std::vector<gdi::POINT> points = {{0, 0}, {8, 0}, {8, 6}, {4, 2}, {0, 6}};
    ASSERT_TRUE(gdi::polygon(dc, points));
    EXPECT_EQ(picture(dc),
              "ooooooooo\n"
              "o#######o\n"
              "o###o###o\n"
              "o##o.o##o\n"
              "o#o...o#o\n"
              "oo.....oo\n"
              "o.......o\n");
    // A second page with a null brush and XOR drawing. Drawing the polygon twice leaves black only
    // if drawing it once sets each outline pixel the same way both times.
    gdi::HDC xor_dc = page(9, 7);
    use_pen(xor_dc, gdi::PS_SOLID, 1, RED);
    use_brush(xor_dc, gdi::BS_NULL, GREEN);
    gdi::set_rop2(xor_dc, gdi::R2_XORPEN);
    gdi::polygon(xor_dc, points);
    gdi::polygon(xor_dc, points);
    EXPECT_EQ(picture(xor_dc).find_first_not_of(".\n"), std::string::npos) << "each pixel once";
    // A polygon with a single point is refused.
    EXPECT_FALSE(gdi::polygon(dc, std::vector<gdi::POINT>{{1, 1}})) << "one point";
}

// The interior of a polygon by its rule, pixel by pixel: a pixel is inside when an odd
// number of edges pass at or left of its centre on its row, an edge counting on the rows
// from its upper end to just above its lower end.
bool inside_by_rule(const std::vector<gdi::POINT>& points, int64_t x, int64_t y) {
    // Worked example on the notch, row 3, x = 3: the edges on that row cross at columns 0, 8, 5
    // and 3. Columns 0 and 3 are at or left of 3, which makes two, an even count, so the pixel is
    // outside, matching the '.' in the expected picture.
    bool inside = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        gdi::POINT from = points[i];
        gdi::POINT to = points[(i + 1) % points.size()];
        // Ordering each edge by y makes from.y < to.y for every edge that counts. That keeps y -
        // from.y and to.y - from.y positive, so the comparison below needs no division and no sign
        // flip. Horizontal edges never count.
        if (from.y > to.y) std::swap(from, to);
        if (y < from.y || y >= to.y) continue;
        // The edge's column on row y, (x - from.x) / (y - from.y) = dx / dy, at or left of x.
        if (__int128{y - from.y} * (int64_t{to.x} - from.x) <=
            __int128{x - from.x} * (int64_t{to.y} - from.y))
            inside = !inside;
    }
    // The edges are taken as a closed loop: the last point joins back to the first through the %
    // in the index.
    return inside;
}

// Random polygons, many of their edges crossing and meeting, with points inside, around
// and far outside a clipped page: every pixel as the rule gives it.
TEST_F(FigureTest, RandomPolygonsFillExactlyTheirEvenOddInterior) {
    // The seed is fixed, so a failing case draws the same points on each run.
    std::mt19937 random(17);
    struct Case {
        const char* name;
        int32_t low, high;  // range of the coordinates
        std::size_t count;
        // Points alternately above and below the page, each edge passing through the
        // page's middle, where all of them exchange places.
        bool through_the_middle = false;
    };
    // These cases range from a few on-page points to coordinates spanning all of int32_t. At that
    // span, differences reach 33 bits and their products exceed 64 bits, which is why
    // inside_by_rule multiplies in __int128.
    const Case cases[] = {
        {"few points on the page", -2, 33, 5},
        {"many points on the page", -2, 33, 40},
        {"points around the page", -40, 70, 25},
        {"points far out", -3000000, 3000000, 12},
        {"points over the whole range", std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max(), 12},
        {"spikes", 0, 31, 200},
        {"edges through one point", 0, 31, 400, true},
    };
    for (const Case& c : cases) {
        // Even rounds clip to the whole page, odd rounds to the inner rectangle from (3, 2) to
        // (29, 20).
        for (int round = 0; round < 6; ++round) {
            std::uniform_int_distribution<int32_t> coordinate(c.low, c.high);
            std::vector<gdi::POINT> points;
            for (std::size_t i = 0; i < c.count; ++i) {
                int32_t x = coordinate(random);
                if (!c.through_the_middle) {
                    points.push_back({x, coordinate(random)});
                } else {
                    // Even-indexed points lie at y = -5, above the page, and odd-indexed ones at y
                    // = 28, below it, with x mirrored as 31 - x.
                    points.push_back(i % 2 == 0 ? gdi::POINT{x, -5} : gdi::POINT{31 - x, 28});
                }
            }
            gdi::HDC dc = page(32, 24);
            use_pen(dc, gdi::PS_NULL, 1, RED);
            use_brush(dc, gdi::BS_SOLID, GREEN);
            const gdi::RECT clip_rect =
                round % 2 == 0 ? gdi::RECT{0, 0, 32, 24} : gdi::RECT{3, 2, 29, 20};
            clip(dc, clip_rect.left, clip_rect.top, clip_rect.right, clip_rect.bottom);
            // Without the ASSERT, a refused polygon would go on to compare an untouched page.
            ASSERT_TRUE(gdi::polygon(dc, points));
            std::string expected;
            for (int32_t y = 0; y < 24; ++y) {
                for (int32_t x = 0; x < 32; ++x) {
                    // Pixels outside the clip must stay black. Pixels inside it must be filled
                    // exactly where the rule says.
                    bool clipped = x < clip_rect.left || x >= clip_rect.right ||
                                   y < clip_rect.top || y >= clip_rect.bottom;
                    expected += !clipped && inside_by_rule(points, x, y) ? '#' : '.';
                }
                expected += '\n';
            }
            // The clip is removed so the whole page is read back, including the pixels the clip
            // kept from being painted.
            gdi::select_clip_rgn(dc, nullptr);
            EXPECT_EQ(picture(dc), expected) << c.name << ", round " << round;
        }
    }
}

// ---- Flood fills --------------------------------------------------------------------------

TEST_F(FigureTest, FloodFillStopsAtTheBorderTheClipAndTheSurfaceEdge) {
    // A red ring of radius 8 around (cx, cy) on a 40x40 surface, filled from its centre.
    struct Case {
        // A default RECT has right 0, which the loop below takes as no clip.
        const char* name;
        int32_t cx, cy;
        gdi::RECT clip_rect;  // empty: none
    };
    // The clip ends at column 21, just right of the centre, so the fill must stop there. The
    // surface-edge ring, centred at x = 3, reaches from x = -5 to 11, so part of it lies off the
    // page.
    const Case cases[] = {
        {"inside a ring", 20, 20, {}},
        {"at the clip", 20, 20, {0, 0, 21, 40}},
        {"at the surface edge", 3, 20, {}},
    };
    for (const Case& c : cases) {
        gdi::HDC dc = figure_page(40, 40);
        use_brush(dc, gdi::BS_SOLID, GREEN);
        // The box spans cx - 8 to cx + 9, which is 17 pixels across around the centre. Equal start
        // and end points ask for the whole ring, drawn in the red pen.
        gdi::arc(dc, c.cx - 8, c.cy - 8, c.cx + 9, c.cy + 9, 0, 0, 0, 0);
        std::string ring = picture(dc);
        // A clip is selected only for the case with a non-empty clip, after the ring is drawn, so
        // the ring is whole in every case.
        if (c.clip_rect.right > 0) {
            clip(dc, c.clip_rect.left, c.clip_rect.top, c.clip_rect.right, c.clip_rect.bottom);
        }
        ASSERT_TRUE(gdi::ext_flood_fill(dc, c.cx, c.cy, RED, gdi::FLOODFILLBORDER)) << c.name;
        gdi::select_clip_rgn(dc, nullptr);
        std::string got = picture(dc);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 40; ++x) {
                // 41 is the 40 columns plus the newline of each row of picture().
                char pixel = got[static_cast<std::size_t>(y * 41 + x)];
                int32_t dx = x - c.cx, dy = y - c.cy;
                bool clipped = c.clip_rect.right > 0 && x >= c.clip_rect.right;
                if (ring[static_cast<std::size_t>(y * 41 + x)] == 'o') {
                    EXPECT_EQ(pixel, 'o') << c.name << " ring at " << x << "," << y;
                } else if (dx * dx + dy * dy < 49 && !clipped) {
                    EXPECT_EQ(pixel, '#') << c.name << " inside at " << x << "," << y;
                } else if (dx * dx + dy * dy > 81 || clipped) {
                    EXPECT_EQ(pixel, '.') << c.name << " outside at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(FigureTest, FloodFillRefusalsAndTheSurfaceKind) {
    gdi::HDC dc = figure_page(8, 4);
    gdi::set_pixel_v(dc, 3, 1, RED);
    // Each call that fails must leave the page as it was, as the picture check below shows.
    EXPECT_FALSE(gdi::ext_flood_fill(dc, 3, 1, RED, gdi::FLOODFILLBORDER)) << "start on border";
    EXPECT_FALSE(gdi::ext_flood_fill(dc, -1, 0, RED, gdi::FLOODFILLBORDER)) << "start outside";
    EXPECT_FALSE(gdi::ext_flood_fill(dc, 0, 0, RED, 7)) << "unknown kind";
    EXPECT_EQ(picture(dc), "........\n...o....\n........\n........\n");
    // Over the pixels of one colour: the red pixel alone.
    use_brush(dc, gdi::BS_SOLID, BLUE);
    // A surface fill at (3, 1) takes the pixels of that pixel's colour joined to it, here the lone
    // red pixel. So only that pixel turns blue and its neighbour (2, 1) stays black.
    EXPECT_TRUE(gdi::ext_flood_fill(dc, 3, 1, RED, gdi::FLOODFILLSURFACE));
    EXPECT_EQ(gdi::get_pixel(dc, 3, 1), BLUE);
    EXPECT_EQ(gdi::get_pixel(dc, 2, 1), BLACK);
    // A brush of the border colour still fills the region found before painting.
    use_brush(dc, gdi::BS_SOLID, RED);
    // The border is now blue, and the only blue pixel is (3, 1). The fill from (0, 0) therefore
    // reaches every other pixel and paints it red, while (3, 1) stays blue, which picture() shows
    // as '?'.
    EXPECT_TRUE(gdi::ext_flood_fill(dc, 0, 0, BLUE, gdi::FLOODFILLBORDER));
    EXPECT_EQ(picture(dc), "oooooooo\nooo?oooo\noooooooo\noooooooo\n");
}

TEST_F(FigureTest, FloodFillOfAComb) {
    // Teeth hanging from a bar: every tooth and gap is reached from one start point.
    gdi::HDC dc = figure_page(9, 6);
    // The teeth stand on odd columns from row 1 down, and row 0 stays open. So the gaps on even
    // columns join only through row 0.
    for (int32_t x = 1; x < 9; x += 2) {
        for (int32_t y = 1; y < 6; ++y)
            gdi::set_pixel_v(dc, x, y, RED);
    }
    // Starting in the bottom-right gap, the fill has to go up column 8, along row 0 and down every
    // other gap.
    ASSERT_TRUE(gdi::ext_flood_fill(dc, 8, 5, RED, gdi::FLOODFILLBORDER));
    EXPECT_EQ(picture(dc),
              "#########\n"
              "#o#o#o#o#\n"
              "#o#o#o#o#\n"
              "#o#o#o#o#\n"
              "#o#o#o#o#\n"
              "#o#o#o#o#\n");
}

// The region a flood fill must take, found by a plain breadth-first walk over the
// picture's stored values: the pixels of the clip joined to the start through their four
// neighbours, each matching the fill's condition.
std::vector<bool> region_by_walk(const gdi::Surface& surface, const gdi::RECT& clip,
                                 gdi::POINT start, uint32_t value, bool up_to_value) {
    // The region is indexed y * width + x, the same order as stored_values, so the test can pair
    // the two by index.
    const int32_t width = surface.width;
    std::vector<bool> region(static_cast<std::size_t>(width * surface.height), false);
    // A pixel joins if it is inside the clip and not yet taken. For a border fill (up_to_value
    // true) its value must differ from the border's; for a surface fill it must equal the given
    // value.
    auto joins = [&](int32_t x, int32_t y) {
        return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom &&
               !region[static_cast<std::size_t>(y * width + x)] &&
               (gdi::read_value(surface, x, y) == value) != up_to_value;
    };
    // The queue only grows, and `next` walks it, so each pixel is taken once because joins refuses
    // pixels already marked.
    std::vector<gdi::POINT> queue;
    // A start outside the clip, or one that fails the condition, gives an empty region.
    if (joins(start.x, start.y)) {
        region[static_cast<std::size_t>(start.y * width + start.x)] = true;
        queue.push_back(start);
    }
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const gdi::POINT at = queue[next];
        for (gdi::POINT step :
             {gdi::POINT{-1, 0}, gdi::POINT{1, 0}, gdi::POINT{0, -1}, gdi::POINT{0, 1}}) {
            gdi::POINT to{at.x + step.x, at.y + step.y};
            if (!joins(to.x, to.y)) continue;
            region[static_cast<std::size_t>(to.y * width + to.x)] = true;
            queue.push_back(to);
        }
    }
    return region;
}

// Reads the whole surface row by row, with no clip involved, as raw stored values rather than
// colours.
std::vector<uint32_t> stored_values(const gdi::Surface& surface) {
    std::vector<uint32_t> values;
    for (int32_t y = 0; y < surface.height; ++y) {
        for (int32_t x = 0; x < surface.width; ++x)
            values.push_back(gdi::read_value(surface, x, y));
    }
    return values;
}

// Flood fills of a serpentine whose path turns up and down at every wall, over interiors
// of many stored values, with brushes that paint the border's or the interior's own
// colour or leave pixels alone, on every kind of surface, in a clip and at the surface's
// edges: each fill ends, and exactly the region's pixels change, to what the brush
// paints there.
TEST_F(FigureTest, FloodFillsTakeExactlyTheConnectedRegion) {
    // solid_border paints red, the border's own colour. solid_interior paints the start pixel's
    // colour. pattern uses an 8x8 tile. The two hatch kinds differ only in background mode.
    enum class BrushKind { solid_border, solid_interior, pattern, hatch_transparent, hatch_opaque };
    struct Case {
        const char* name;
        int bits;
        uint32_t interior_values;  // the interior's pixels take this many values, 0: all
        BrushKind brush;
        uint32_t type;
        gdi::RECT clip_rect;  // empty: none
        gdi::POINT start;
    };
    // An odd width makes the last column, 36, an even, open column, so the serpentine ends in a
    // corridor along the right edge.
    constexpr int32_t W = 37, H = 29;
    const Case cases[] = {
        {"pattern over a few values", 8, 6, BrushKind::pattern, gdi::FLOODFILLBORDER, {}, {0, 0}},
        {"transparent hatch over a few values",
         8,
         6,
         BrushKind::hatch_transparent,
         gdi::FLOODFILLBORDER,
         {},
         {36, 28}},
        {"transparent hatch over random values",
         8,
         0,
         BrushKind::hatch_transparent,
         gdi::FLOODFILLBORDER,
         {},
         {0, 0}},
        {"pattern over random values", 8, 0, BrushKind::pattern, gdi::FLOODFILLBORDER, {}, {6, 9}},
        {"pattern over 200 values", 8, 200, BrushKind::pattern, gdi::FLOODFILLBORDER, {}, {6, 9}},
        {"transparent hatch over 200 values",
         8,
         200,
         BrushKind::hatch_transparent,
         gdi::FLOODFILLBORDER,
         {},
         {6, 9}},
        {"opaque hatch over 200 values",
         8,
         200,
         BrushKind::hatch_opaque,
         gdi::FLOODFILLBORDER,
         {},
         {6, 9}},
        {"the border's colour", 8, 3, BrushKind::solid_border, gdi::FLOODFILLBORDER, {}, {0, 0}},
        {"the interior's colour, up to the border",
         8,
         1,
         BrushKind::solid_interior,
         gdi::FLOODFILLBORDER,
         {},
         {0, 0}},
        {"the interior's colour, over it",
         8,
         1,
         BrushKind::solid_interior,
         gdi::FLOODFILLSURFACE,
         {},
         {0, 0}},
        {"over one of two values",
         8,
         2,
         BrushKind::hatch_opaque,
         gdi::FLOODFILLSURFACE,
         {},
         {0, 0}},
        {"in a clip", 8, 4, BrushKind::pattern, gdi::FLOODFILLBORDER, {3, 2, 30, 25}, {4, 2}},
        {"4-bit surface", 4, 5, BrushKind::hatch_transparent, gdi::FLOODFILLBORDER, {}, {0, 0}},
        {"32-bit surface", 32, 0, BrushKind::pattern, gdi::FLOODFILLBORDER, {}, {0, 0}},
        {"32-bit surface, over one value",
         32,
         2,
         BrushKind::hatch_transparent,
         gdi::FLOODFILLSURFACE,
         {},
         {0, 0}},
    };
    // The seed is fixed. The draws are shared across cases, so the interior values of any case
    // depend on the cases before it.
    std::mt19937 random(23);
    for (const Case& c : cases) {
        gdi::HDC dc = page(W, H, c.bits);
        gdi::HDC brushed = page(W, H, c.bits);  // the brush over the whole picture
        // The border is red's stored value on this surface. The interior values are chosen never
        // to equal it.
        const uint32_t border = gdi::stored_value(*dc, RED);
        // Interior values: a few, or any the surface holds, never the border's.
        const uint32_t most = c.bits == 32 ? 0xFFFFFF : (1u << c.bits) - 1;
        auto interior_value = [&](int32_t x, int32_t y) {
            uint32_t kinds = c.interior_values == 0 ? most : c.interior_values;
            // When twice the count of kinds still fits, values are spaced by 2. For example, 6
            // kinds on 8 bits (12 <= 256) gives 0, 2, 4, ... 10, while 200 kinds (400 > 256) gives
            // 0 to 199.
            uint32_t step = kinds * 2 <= most + 1 ? 2 : 1;
            uint32_t value = c.interior_values == 0
                                 ? static_cast<uint32_t>(random()) % (most + 1)
                                 : static_cast<uint32_t>(x / 2 * H + y / 2) % kinds * step;
            // A value equal to the border is moved by xor 4, so no interior pixel reads as border.
            return value == border ? value ^ 4 : value;
        };
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                // Walls on odd columns, open at the bottom and the top by turns.
                bool wall = x % 2 == 1 && (x % 4 == 1 ? y < H - 1 : y > 0);
                uint32_t value = wall ? border : interior_value(x, y);
                // Both surfaces get the same values, so brushed can show what the brush paints
                // over each pixel.
                gdi::write_value(*dc->surface, x, y, value);
                gdi::write_value(*brushed->surface, x, y, value);
            }
        }
        gdi::LOGBRUSH description{gdi::BS_SOLID, RED, 0, nullptr};
        gdi::HBITMAP pattern_bitmap = nullptr;
        switch (c.brush) {
            case BrushKind::solid_border:
                break;
            case BrushKind::solid_interior:
                // The brush paints the start pixel's own colour, so the painted pixels look the
                // same as before.
                description.lbColor = gdi::get_pixel(dc, c.start.x, c.start.y);
                break;
            case BrushKind::pattern: {
                // The tile's pixels take the border value wherever (x + y) % 3 == 0, so the
                // expected result holds border-valued pixels inside the region. Its other values
                // also consume draws from `random`.
                gdi::HDC tile = page(8, 8, c.bits);
                for (int32_t y = 0; y < 8; ++y) {
                    for (int32_t x = 0; x < 8; ++x)
                        gdi::write_value(*tile->surface, x, y,
                                         (x + y) % 3 == 0 ? border : interior_value(x, y));
                }
                pattern_bitmap = tile->bitmap;
                description = gdi::LOGBRUSH{gdi::BS_PATTERN, 0, 0, pattern_bitmap};
                break;
            }
            case BrushKind::hatch_transparent:
            case BrushKind::hatch_opaque:
                description = gdi::LOGBRUSH{gdi::BS_HATCHED, RED, gdi::HS_DIAGCROSS, nullptr};
                break;
        }
        // In TRANSPARENT mode the hatch leaves the pixels between its lines as they were. In
        // OPAQUE mode it paints them GREEN, the background colour set below.
        int mix = c.brush == BrushKind::hatch_transparent ? gdi::TRANSPARENT : gdi::OPAQUE;
        for (gdi::HDC target : {dc, brushed}) {
            use_brush(target, description);
            gdi::set_bk_mode(target, mix);
            gdi::set_bk_color(target, GREEN);
        }
        // Painting the whole of brushed gives the value the brush puts at each pixel. The expected
        // result then takes those values for the region's pixels and the old values everywhere
        // else.
        gdi::fill_rect(brushed, gdi::RECT{0, 0, W, H}, brushed->brush);
        // Without a clip, the walk is bounded by the whole page.
        gdi::RECT clip_rect = c.clip_rect.right > 0 ? c.clip_rect : gdi::RECT{0, 0, W, H};
        if (c.clip_rect.right > 0) {
            clip(dc, clip_rect.left, clip_rect.top, clip_rect.right, clip_rect.bottom);
        }
        const bool up_to_border = c.type == gdi::FLOODFILLBORDER;
        // A border fill stops at red. A surface fill takes the start pixel's colour, which
        // region_by_walk turns into a stored value.
        const COLORREF colour = up_to_border ? RED : gdi::get_pixel(dc, c.start.x, c.start.y);
        const std::vector<bool> region = region_by_walk(
            *dc->surface, clip_rect, c.start, gdi::stored_value(*dc, colour), up_to_border);
        const std::vector<uint32_t> before = stored_values(*dc->surface);
        const std::vector<uint32_t> painted = stored_values(*brushed->surface);
        ASSERT_TRUE(gdi::ext_flood_fill(dc, c.start.x, c.start.y, colour, c.type)) << c.name;
        const std::vector<uint32_t> after = stored_values(*dc->surface);
        int wrong = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Pixels in the region must match the painted copy, and every other pixel must keep
            // its old value.
            uint32_t expected = region[i] ? painted[i] : before[i];
            // Only the first three wrong pixels are reported; the full count goes into wrong.
            if (after[i] != expected && ++wrong <= 3) {
                ADD_FAILURE() << c.name << ": pixel " << i % W << "," << i / W << " is " << after[i]
                              << ", not " << expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        // More than one pixel in the region makes sure each case really spreads past its start.
        EXPECT_GT(std::count(region.begin(), region.end(), true), 1) << c.name;
    }
}

// ---- DIB bits -------------------------------------------------------------------------------

gdi::BITMAPINFOHEADER bits_header(int32_t width, int32_t height, uint16_t bits) {
    // The negative height matches get_di_bits indexing row 0 first: in the DIB convention, a
    // negative biHeight means the top row comes first. So rows[y * 4 + x] is pixel (x, y) of the
    // 4-wide page.
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = bits;
    return header;
}

TEST_F(FigureTest, DibBitsRoundTripAndRasterOperations) {
    gdi::HDC dc = page(4, 3);
    // This is the same table as the page's, so the source indices keep their values and the raster
    // operations act on stored values: 1 ^ 2 = 3, 1 | 2 = 3, 1 & 2 = 0.
    const std::array<gdi::RGBQUAD, 5> own = {
        {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}}};
    // The block's rows are 1, 2, 3 and 4, 4, 3, put at (1, 1). That makes (1, 2) 4 and (3, 1) 3.
    const std::vector<uint8_t> block = {1, 2, 3, 4, 4, 3};  // 3 x 2
    struct Case {
        uint32_t rop;
        std::array<uint8_t, 2> first_two;  // stored at (1, 1) and (2, 1) over 2 and 1
    };
    const Case cases[] = {{gdi::SRCCOPY, {1, 2}},
                          {gdi::SRCINVERT, {0x1 ^ 0x2, 0x2 ^ 0x1}},
                          {gdi::SRCPAINT, {1 | 2, 2 | 1}},
                          {gdi::SRCAND, {1 & 2, 2 & 1}},
                          {gdi::NOTSRCCOPY, {static_cast<uint8_t>(~1), static_cast<uint8_t>(~2)}}};
    for (const Case& c : cases) {
        // These reset the two checked pixels before each case, so every operation starts from 2
        // and 1.
        gdi::write_value(*dc->surface, 1, 1, 2);
        gdi::write_value(*dc->surface, 2, 1, 1);
        // The return value is the count of rows put, 2 for the whole block.
        EXPECT_EQ(gdi::stretch_di_bits(dc, 1, 1, 3, 2, 0, 0, 3, 2, block, bits_header(3, 2, 8), own,
                                       gdi::DIB_RGB_COLORS, c.rop),
                  2);
        EXPECT_EQ(gdi::read_value(*dc->surface, 1, 1), c.first_two[0]) << c.rop;
        EXPECT_EQ(gdi::read_value(*dc->surface, 2, 1), c.first_two[1]) << c.rop;
    }
    std::vector<uint8_t> rows(12);
    ASSERT_EQ(
        gdi::get_di_bits(dc, dc->bitmap, 0, 3, rows, bits_header(4, 3, 8), gdi::DIB_RGB_COLORS), 3);
    // rows[5] is (1, 1), left by NOTSRCCOPY, the last case, as ~1.
    EXPECT_EQ(rows[5], static_cast<uint8_t>(~1));
    EXPECT_EQ(rows[9], static_cast<uint8_t>(~4)) << "row 2, column 1";
    // Clipped by the surface: only the part inside is put.
    EXPECT_EQ(gdi::stretch_di_bits(dc, 2, -1, 3, 2, 0, 0, 3, 2, block, bits_header(3, 2, 8), own,
                                   gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              1);
    // At (2, -1), source row 0 falls above the page. Only block row 1 (4, 4, 3) lands, on row 0:
    // its 4 and 4 at columns 2 and 3, its 3 past the right edge. So one row is reported.
    EXPECT_EQ(gdi::read_value(*dc->surface, 2, 0), 4);
    EXPECT_EQ(gdi::read_value(*dc->surface, 3, 0), 4);
}

TEST_F(FigureTest, DibBitsRefuseBadArguments) {
    gdi::HDC dc = page(4, 3);
    const std::vector<uint8_t> block(6, 1);
    const std::vector<gdi::RGBQUAD> none;
    auto put = [&](int32_t w, int32_t h, const gdi::BITMAPINFOHEADER& header, uint32_t rop,
                   std::span<const uint8_t> bits) {
        // The source is 3x2 in every call, and only the destination size, header, operation or
        // bits change.
        return gdi::stretch_di_bits(dc, 0, 0, w, h, 0, 0, 3, 2, bits, header, none,
                                    gdi::DIB_RGB_COLORS, rop);
    };
    // An unknown raster operation is refused with -1.
    EXPECT_EQ(put(3, 2, bits_header(3, 2, 8), 0x12345678, block), -1) << "unknown rop";
    // A 6x4 destination for a 3x2 source would stretch it, and that is refused.
    EXPECT_EQ(put(6, 4, bits_header(3, 2, 8), gdi::SRCCOPY, block), -1) << "scaling";
    // A 16-bit source is refused.
    EXPECT_EQ(put(3, 2, bits_header(3, 2, 16), gdi::SRCCOPY, block), -1) << "depth";
    // A 3x3 header asks for more than the 6 bytes given, so it is refused.
    EXPECT_EQ(put(3, 2, bits_header(3, 3, 8), gdi::SRCCOPY, block), -1) << "bits too short";
    // A 32-bit 3x2 header asks for 24 bytes, more than the 6 given, so it is refused.
    EXPECT_EQ(put(3, 2, bits_header(3, 2, 32), gdi::SRCCOPY, block), -1) << "words too short";
    std::vector<uint8_t> rows(11);
    // The span needs 12 bytes for 4x3 at one byte per pixel, so 11 is too small.
    EXPECT_EQ(gdi::get_di_bits(dc, dc->bitmap, 0, 3, rows, bits_header(4, 3, 8), 0), 0)
        << "span too small";
    rows.resize(12);
    // Three rows from row 1 would pass the page's last row, row 2.
    EXPECT_EQ(gdi::get_di_bits(dc, dc->bitmap, 1, 3, rows, bits_header(4, 3, 8), 0), 0)
        << "rows outside";
    EXPECT_EQ(gdi::get_di_bits(dc, dc->bitmap, 0, 3, rows, bits_header(4, 3, 32), 0), 0)
        << "another depth";
    // Every refused call left the page black.
    EXPECT_EQ(picture(dc), "....\n....\n....\n");
}

TEST_F(FigureTest, DibBitsConvertBetweenIndexedAndTrueColour) {
    gdi::HDC words = page(2, 1, 32);
    // The table has red at index 0 and white at index 1, so indices 1, 0 give white, red.
    const std::array<gdi::RGBQUAD, 2> table = {{{0, 0, 255, 0}, {255, 255, 255, 0}}};
    const std::vector<uint8_t> indices = {1, 0};
    EXPECT_EQ(gdi::stretch_di_bits(words, 0, 0, 2, 1, 0, 0, 2, 1, indices, bits_header(2, 1, 8),
                                   table, gdi::DIB_RGB_COLORS, gdi::SRCCOPY),
              1);
    EXPECT_EQ(gdi::get_pixel(words, 0, 0), WHITE);
    EXPECT_EQ(gdi::get_pixel(words, 1, 0), RED);
    // 3 and 2 wrap to indices 1 and 0 in the two-entry table, giving the same white and red.
    const std::vector<uint8_t> past_the_table = {3, 2};  // wrap round the two colours
    gdi::stretch_di_bits(words, 0, 0, 2, 1, 0, 0, 2, 1, past_the_table, bits_header(2, 1, 8), table,
                         gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    EXPECT_EQ(gdi::get_pixel(words, 0, 0), WHITE);
    EXPECT_EQ(gdi::get_pixel(words, 1, 0), RED);
    gdi::HDC indexed = page(2, 1);
    // The 32-bit source words give blue from the third byte and green from the second. The 250 has
    // no exact entry in the page's table and comes out as its nearest colour, GREEN.
    const std::vector<uint8_t> rgb_words = {0, 0, 255, 0, 0, 250, 0, 0};  // blue, near green
    gdi::stretch_di_bits(indexed, 0, 0, 2, 1, 0, 0, 2, 1, rgb_words, bits_header(2, 1, 32), {},
                         gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    EXPECT_EQ(gdi::get_pixel(indexed, 0, 0), BLUE);
    EXPECT_EQ(gdi::get_pixel(indexed, 1, 0), GREEN);
}

}  // namespace
