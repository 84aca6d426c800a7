// platform/gdi font faces over FreeType: one shared library handle for all faces, the
// scaling of a logical font to its cell height, synthetic bold and italic, rotation, and
// the per-face glyph cache (kept bitmaps for ordinary sizes, kept outlines rendered into
// the clip for very large ones, so memory and time follow the surface, not the glyph).
#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <type_traits>
#include <vector>

#include "gdi/font_match.h"

namespace platform::gdi {

namespace {

constexpr int32_t DEFAULT_CELL_HEIGHT = 16;  // pixels, for a logical height of 0
// Up to this cell height glyphs are hinted and kept as bitmaps (a few KiB each); above
// it they are kept as outlines and rasterised into the clipped area on every use.
constexpr int32_t MAX_KEPT_BITMAP_CELL = 256;
constexpr int32_t BOLD_FROM_WEIGHT = 700;
constexpr FT_Fixed OBLIQUE_SHEAR = 0x0366A;  // 16.16: x moves 0.21 per unit of height
constexpr int32_t EMBOLDEN_DIVISOR = 24;     // synthetic bold thickens strokes by em / 24
constexpr int INK_COVERAGE = 128;            // large glyphs: a pixel is ink from half coverage
constexpr FT_Pos ONE_PIXEL = 64;             // 26.6 fixed point

// ---- The shared FreeType library ----------------------------------------------------
// Created with the first face and freed with the last. Faces may be released on another
// thread than the one that made them, so opening and closing are serialised.
struct SharedLibrary {
    std::mutex mutex;
    FT_Library library = nullptr;
    int faces = 0;
};

// Never destroyed: fonts still alive at process exit (a graph closed by the library's
// own finalisation) are released after function-local statics are gone.
SharedLibrary& shared_library() {
    static SharedLibrary& shared = *new SharedLibrary;
    return shared;
}

FT_Face open_face(const FontFileChoice& file) {
    SharedLibrary& shared = shared_library();
    std::lock_guard lock(shared.mutex);
    if (shared.faces == 0 && FT_Init_FreeType(&shared.library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(shared.library, file.path.c_str(), file.index, &face) != 0 ||
        !FT_IS_SCALABLE(face)) {
        if (face != nullptr) FT_Done_Face(face);
        face = nullptr;
    }
    if (face != nullptr) {
        ++shared.faces;
    } else if (shared.faces == 0) {
        FT_Done_FreeType(shared.library);
        shared.library = nullptr;
    }
    return face;
}

void close_face(FT_Face face) {
    SharedLibrary& shared = shared_library();
    std::lock_guard lock(shared.mutex);
    FT_Done_Face(face);
    if (--shared.faces == 0) {
        FT_Done_FreeType(shared.library);
        shared.library = nullptr;
    }
}

// ---- Characters -------------------------------------------------------------------
// Windows-1252 bytes 0x80-0x9F; the other bytes are their own code points, as are the
// five bytes this code page leaves unassigned.
constexpr std::array<char32_t, 32> CP1252_HIGH_CONTROLS{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t code_point(uint8_t character) {
    if (character >= 0x80 && character < 0xA0) return CP1252_HIGH_CONTROLS[character - 0x80];
    return character;
}

// ---- Glyph records ---------------------------------------------------------------------
// 1 bit per pixel, most significant bit first, rows top-down.
struct GlyphBitmap {
    int32_t left = 0;  // columns from the pen to the first column
    int32_t top = 0;   // rows from the first row down to the baseline
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;  // bytes per row
    std::vector<uint8_t> bits;
};

using OutlineTag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
using OutlineContour = std::remove_pointer_t<decltype(FT_Outline::contours)>;

// Scaled, transformed outline in 26.6 pixels relative to the pen, y up.
struct GlyphOutline {
    std::vector<FT_Vector> points;
    std::vector<OutlineTag> tags;
    std::vector<OutlineContour> contours;
    int flags = 0;
    FT_BBox pixel_box{};  // whole pixels, xMax and yMax exclusive
};

struct CachedGlyph {
    bool ready = false;
    int32_t advance = 0;
    GlyphBitmap bitmap;    // faces up to MAX_KEPT_BITMAP_CELL
    GlyphOutline outline;  // larger faces
};

// ---- Geometry helpers -------------------------------------------------------------------
FT_Fixed to_fixed(double value) {
    return static_cast<FT_Fixed>(std::lround(value * 65536.0));
}

int32_t clamp_cell(int64_t height) {
    return static_cast<int32_t>(std::clamp<int64_t>(height, 1, MAX_CELL_HEIGHT));
}

// Design units of the cell (ascent and descent): the Windows metrics of the OS/2 table
// when the font has them, the horizontal header's otherwise.
struct CellUnits {
    int64_t ascent = 0;
    int64_t descent = 0;
    int64_t height() const { return ascent + descent; }
};

CellUnits cell_units(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent};
    }
    CellUnits units{face->ascender, -static_cast<int64_t>(face->descender)};
    if (units.height() <= 0) units = {face->units_per_EM * 4 / 5, face->units_per_EM / 5};
    return units;
}

// Positive logical heights give the cell height, negative ones the em height.
int32_t cell_height(int32_t logical_height, const CellUnits& units, int64_t units_per_em) {
    if (logical_height == 0) return DEFAULT_CELL_HEIGHT;
    if (logical_height > 0) return clamp_cell(logical_height);
    int64_t em = -static_cast<int64_t>(logical_height);
    return clamp_cell((em * units.height() + units_per_em / 2) / units_per_em);
}

TextDirection direction_of(int32_t escapement) {
    int32_t tenths = ((escapement % 3600) + 3600) % 3600;
    TextDirection direction;
    if (tenths % 900 == 0) {  // exact quarter turns keep pixel edges exact
        constexpr std::array<std::array<double, 2>, 4> QUARTERS{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
        direction.along_x = QUARTERS[static_cast<std::size_t>(tenths / 900)][0];
        double sine = QUARTERS[static_cast<std::size_t>(tenths / 900)][1];
        direction.along_y = -sine;
    } else {
        double radians = tenths * std::numbers::pi / 1800.0;
        direction.along_x = std::cos(radians);
        direction.along_y = -std::sin(radians);
    }
    direction.down_x = -direction.along_y;
    direction.down_y = direction.along_x;
    return direction;
}

// Rotation counter-clockwise on the surface, after the italic shear when there is one.
// FreeType's y grows up, so the sine enters with the sign flipped back.
FT_Matrix glyph_transform(const TextDirection& direction, bool oblique) {
    double c = direction.along_x;
    double s = -direction.along_y;
    double k = oblique ? static_cast<double>(OBLIQUE_SHEAR) / 65536.0 : 0.0;
    return FT_Matrix{to_fixed(c), to_fixed(c * k - s), to_fixed(s), to_fixed(s * k + c)};
}

FaceMetrics cell_metrics(FT_Face face, const CellUnits& units, int32_t cell) {
    FaceMetrics metrics;
    double scale = static_cast<double>(cell) / static_cast<double>(units.height());
    metrics.ascent = static_cast<int32_t>(std::lround(static_cast<double>(units.ascent) * scale));
    metrics.descent = cell - metrics.ascent;
    double thickness =
        face->underline_thickness > 0 ? face->underline_thickness * scale : cell / 20.0;
    metrics.underline_thickness =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(thickness)));
    double centre =
        face->underline_thickness > 0 ? -face->underline_position * scale : metrics.descent / 3.0;
    int32_t top = static_cast<int32_t>(std::lround(centre - metrics.underline_thickness / 2.0));
    int32_t lowest_top = std::max(0, metrics.descent - metrics.underline_thickness);
    metrics.underline_top = std::clamp(top, 0, lowest_top);
    return metrics;
}

}  // namespace

// ---- The face ----------------------------------------------------------------------------
struct FontFace {
    FT_Face face = nullptr;
    FaceMetrics metrics;
    TextDirection direction;
    FT_Matrix transform{};
    bool keep_bitmaps = true;  // hinted and kept as bitmaps, or kept as outlines
    FT_Pos embolden = 0;       // 26.6 pixels of synthetic bold, 0 for none
    std::array<CachedGlyph, 256> glyphs;

    ~FontFace() {
        if (face != nullptr) close_face(face);
    }
};

namespace {

void keep_bitmap(CachedGlyph& glyph, FT_GlyphSlot slot) {
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& source = slot->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_MONO) return;
    GlyphBitmap& kept = glyph.bitmap;
    kept.left = slot->bitmap_left;
    kept.top = slot->bitmap_top;
    kept.width = static_cast<int32_t>(source.width);
    kept.rows = static_cast<int32_t>(source.rows);
    kept.pitch = std::abs(source.pitch);
    kept.bits.resize(static_cast<std::size_t>(kept.pitch) * static_cast<std::size_t>(kept.rows));
    for (int32_t row = 0; row < kept.rows; ++row) {
        const uint8_t* from =
            source.pitch >= 0
                ? source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch
                : source.buffer + static_cast<std::ptrdiff_t>(kept.rows - 1 - row) * kept.pitch;
        std::copy_n(from, kept.pitch,
                    kept.bits.begin() + static_cast<std::ptrdiff_t>(row) * kept.pitch);
    }
}

void keep_outline(CachedGlyph& glyph, const FT_Outline& outline) {
    GlyphOutline& kept = glyph.outline;
    auto points = static_cast<std::size_t>(outline.n_points);
    auto contours = static_cast<std::size_t>(outline.n_contours);
    kept.points.assign(outline.points, outline.points + points);
    kept.tags.assign(outline.tags, outline.tags + points);
    kept.contours.assign(outline.contours, outline.contours + contours);
    kept.flags = outline.flags;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    kept.pixel_box =
        FT_BBox{box.xMin >> 6, box.yMin >> 6, (box.xMax + 63) >> 6, (box.yMax + 63) >> 6};
}

CachedGlyph& cached_glyph(FontFace& face, uint8_t character) {
    CachedGlyph& glyph = face.glyphs[character];
    if (glyph.ready) return glyph;
    glyph.ready = true;
    FT_UInt index = FT_Get_Char_Index(face.face, code_point(character));
    FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (face.keep_bitmaps ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
    if (FT_Load_Glyph(face.face, index, flags) != 0) return glyph;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    if (face.embolden != 0) FT_Outline_EmboldenXY(&slot->outline, face.embolden, 0);
    glyph.advance = static_cast<int32_t>((slot->advance.x + face.embolden + ONE_PIXEL / 2) >> 6);
    FT_Outline_Transform(&slot->outline, &face.transform);
    if (face.keep_bitmaps) {
        keep_bitmap(glyph, slot);
    } else {
        keep_outline(glyph, slot->outline);
    }
    return glyph;
}

void send_bitmap(const GlyphBitmap& bitmap, Point64 pen, const RECT& clip, InkSink& sink) {
    int64_t x0 = pen.x + bitmap.left;
    int64_t y0 = pen.y - bitmap.top;
    int64_t row_begin = std::max<int64_t>(0, clip.top - y0);
    int64_t row_end = std::min<int64_t>(bitmap.rows, clip.bottom - y0);
    int64_t column_begin = std::max<int64_t>(0, clip.left - x0);
    int64_t column_end = std::min<int64_t>(bitmap.width, clip.right - x0);
    for (int64_t row = row_begin; row < row_end; ++row) {
        const uint8_t* bits = bitmap.bits.data() + row * bitmap.pitch;
        auto ink = [bits](int64_t column) {
            return (bits[column >> 3] & (0x80 >> (column & 7))) != 0;
        };
        int64_t column = column_begin;
        while (column < column_end) {
            while (column < column_end && !ink(column))
                ++column;
            int64_t start = column;
            while (column < column_end && ink(column))
                ++column;
            if (column > start) {
                sink.run(static_cast<int32_t>(y0 + row), static_cast<int32_t>(x0 + start),
                         static_cast<int32_t>(x0 + column));
            }
        }
    }
}

struct SpanTarget {
    InkSink* sink;
    Point64 pen;
};

void send_spans(int y, int count, const FT_Span* spans, void* user) {
    const auto& target = *static_cast<const SpanTarget*>(user);
    auto row = static_cast<int32_t>(target.pen.y - y - 1);
    for (const FT_Span* span = spans; span != spans + count; ++span) {
        if (span->coverage < INK_COVERAGE) continue;
        auto x = static_cast<int32_t>(target.pen.x + span->x);
        target.sink->run(row, x, x + span->len);
    }
}

// The outline rendered with the rasteriser clipped to the surface area it may touch.
void send_outline(GlyphOutline& outline, Point64 pen, const RECT& clip, InkSink& sink) {
    if (outline.points.empty()) return;
    const FT_BBox& box = outline.pixel_box;
    FT_BBox area{std::max<FT_Pos>(box.xMin, clip.left - pen.x),
                 std::max<FT_Pos>(box.yMin, pen.y - clip.bottom),
                 std::min<FT_Pos>(box.xMax, clip.right - pen.x),
                 std::min<FT_Pos>(box.yMax, pen.y - clip.top)};
    if (area.xMin >= area.xMax || area.yMin >= area.yMax) return;
    FT_Outline view{};
    view.n_points = static_cast<decltype(view.n_points)>(outline.points.size());
    view.n_contours = static_cast<decltype(view.n_contours)>(outline.contours.size());
    view.points = outline.points.data();
    view.tags = outline.tags.data();
    view.contours = outline.contours.data();
    view.flags = outline.flags;
    SpanTarget target{&sink, pen};
    FT_Raster_Params params{};
    params.source = &view;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = send_spans;
    params.user = &target;
    params.clip_box = area;
    FT_Outline_Render(shared_library().library, &view, &params);
}

}  // namespace

FontFace* make_font_face(const LOGFONTA& font) {
    std::optional<FontFileChoice> file = choose_font_file(font);
    if (!file) return nullptr;
    FT_Face ft_face = open_face(*file);
    if (ft_face == nullptr) return nullptr;
    auto* face = new FontFace;
    face->face = ft_face;
    CellUnits units = cell_units(ft_face);
    int32_t cell = cell_height(font.lfHeight, units, ft_face->units_per_EM);
    int64_t em = static_cast<int64_t>(cell) * ONE_PIXEL * ft_face->units_per_EM / units.height();
    FT_Set_Char_Size(ft_face, 0, std::max<FT_F26Dot6>(ONE_PIXEL, em), 72, 72);
    face->metrics = cell_metrics(ft_face, units, cell);
    face->direction = direction_of(font.lfEscapement);
    face->transform = glyph_transform(face->direction, font.lfItalic != 0 && !file->italic_face);
    face->keep_bitmaps = cell <= MAX_KEPT_BITMAP_CELL;
    if (font.lfWeight >= BOLD_FROM_WEIGHT && !file->bold_face) {
        face->embolden = std::max<FT_Pos>(ONE_PIXEL, em / EMBOLDEN_DIVISOR);
    }
    return face;
}

void release_font_face(FontFace* face) {
    delete face;
}

const FaceMetrics& face_metrics(const FontFace& face) {
    return face.metrics;
}

const TextDirection& face_direction(const FontFace& face) {
    return face.direction;
}

int32_t glyph_advance(FontFace& face, uint8_t character) {
    return cached_glyph(face, character).advance;
}

void draw_glyph(FontFace& face, uint8_t character, Point64 pen, const RECT& clip, InkSink& sink) {
    CachedGlyph& glyph = cached_glyph(face, character);
    if (face.keep_bitmaps) {
        send_bitmap(glyph.bitmap, pen, clip, sink);
    } else {
        send_outline(glyph.outline, pen, clip, sink);
    }
}

}  // namespace platform::gdi
