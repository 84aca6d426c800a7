// platform/gdi text: font family enumeration, font objects, a device context's text
// alignment and spacing, text extents, and text output: placing the characters of a
// string from its reference point, the background cells, the glyph ink, the underline, and the
// current position afterwards. Glyphs come from the font face module.
//
// Rotation follows the font's escapement for the baseline and the glyphs alike; the
// orientation field is not used separately, as with the platform's compatible graphics
// mode. The width, strike-out and quality fields of a logical font are not used.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "gdi/font_face.h"
#include "gdi/font_match.h"
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

constexpr uint32_t TRUETYPE_FONTTYPE = 4;
constexpr uint32_t ALIGN_ERROR = 0xFFFFFFFF;  // set_text_align on no device context
constexpr int EXTRA_ERROR = std::numeric_limits<int>::min();
constexpr uint8_t BREAK_CHARACTER = ' ';

// A point on the surface in pixels, not yet rounded.
struct Vec2 {
    double x = 0;
    double y = 0;
};

FontFace* face_of(Font& font) {
    if (font.face == nullptr) {
        font.face = make_font_face(font.description);
        font.release_face = release_font_face;
    }
    return font.face;
}

int32_t to_int32(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::round(value), low, high));
}

Point64 rounded(Vec2 point) {
    constexpr double limit = 1e15;  // far outside any surface, well inside int64
    return Point64{std::llround(std::clamp(point.x, -limit, limit)),
                   std::llround(std::clamp(point.y, -limit, limit))};
}

// The surface point at distance u along the baseline and v across it (towards the
// descent) from origin.
Vec2 text_point(Vec2 origin, const TextDirection& d, double u, double v) {
    return Vec2{origin.x + u * d.along_x + v * d.down_x, origin.y + u * d.along_y + v * d.down_y};
}

// The pixels each character takes along the baseline: its advance, the character
// extra, and for break characters their share of the justification extra.
class CharacterSpacing {
  public:
    CharacterSpacing(FontFace& face, const DeviceContext& dc) : face_(face), dc_(dc) {}

    int64_t next(uint8_t character) {
        int64_t width = int64_t{glyph_advance(face_, character)} + dc_.char_extra;
        if (character == BREAK_CHARACTER && dc_.break_count > 0) {
            int share = dc_.break_extra / dc_.break_count;
            int remainder = dc_.break_extra % dc_.break_count;
            width += share + (breaks_ < remainder ? 1 : 0);
            ++breaks_;
        }
        return width;
    }

  private:
    FontFace& face_;
    const DeviceContext& dc_;
    int breaks_ = 0;
};

int64_t text_width(FontFace& face, const DeviceContext& dc, std::span<const uint8_t> text) {
    CharacterSpacing spacing(face, dc);
    int64_t width = 0;
    for (uint8_t character : text)
        width += spacing.next(character);
    return width;
}

// Distance along the baseline from the reference point back to the text's start.
double horizontal_shift(uint32_t align, int64_t width) {
    if ((align & TA_CENTER) == TA_CENTER) return -static_cast<double>(width / 2);
    if ((align & TA_RIGHT) != 0) return -static_cast<double>(width);
    return 0;
}

// Distance across the baseline from the reference point down to the baseline.
double vertical_shift(uint32_t align, const FaceMetrics& metrics) {
    if ((align & TA_BASELINE) == TA_BASELINE) return 0;
    if ((align & TA_BOTTOM) != 0) return -metrics.descent;
    return metrics.ascent;  // TA_TOP
}

// Writes one stored value into runs of pixels, kept inside the clip, and records the
// area it touched.
class PixelWriter final : public InkSink {
  public:
    PixelWriter(DeviceContext& dc, uint32_t value) : dc_(dc), value_(value) {}

    void run(int32_t y, int32_t x_begin, int32_t x_end) override {
        if (y < dc_.clip.top || y >= dc_.clip.bottom) return;
        x_begin = std::max(x_begin, dc_.clip.left);
        x_end = std::min(x_end, dc_.clip.right);
        if (x_begin >= x_end) return;
        for (int32_t x = x_begin; x < x_end; ++x)
            write_value(*dc_.surface, x, y, value_);
        touched_.left = std::min(touched_.left, x_begin);
        touched_.top = std::min(touched_.top, y);
        touched_.right = std::max(touched_.right, x_end);
        touched_.bottom = std::max(touched_.bottom, y + 1);
    }
    void set_value(uint32_t value) { value_ = value; }
    const RECT& touched() const { return touched_; }

  private:
    DeviceContext& dc_;
    uint32_t value_;
    RECT touched_{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
};

// A rectangle in text coordinates: u along the baseline, v across it, both from the
// text origin; low edges inclusive, high edges exclusive.
struct TextRect {
    double u_begin, u_end, v_begin, v_end;
};

// Pixel x whose centre lies in [low, high).
struct ColumnRange {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    // Keeps the centres c with begin <= (c - origin) * slope + offset < end.
    void keep(double origin, double slope, double offset, double begin, double end) {
        if (slope == 0) {
            if (offset < begin || offset >= end) high = low;
            return;
        }
        double a = origin + (begin - offset) / slope;
        double b = origin + (end - offset) / slope;
        low = std::max(low, std::min(a, b));
        high = std::min(high, std::max(a, b));
    }
};

// Fills the pixels whose centres lie in the rectangle, which turns with the text,
// row by row within the clip.
void fill_text_rect(const DeviceContext& dc, Vec2 origin, const TextDirection& d, const TextRect& r,
                    PixelWriter& writer) {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (double u : {r.u_begin, r.u_end}) {
        for (double v : {r.v_begin, r.v_end}) {
            double y = text_point(origin, d, u, v).y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    int32_t row_begin = std::max(dc.clip.top, to_int32(std::floor(top)));
    int32_t row_end = std::min(dc.clip.bottom, to_int32(std::ceil(bottom)));
    for (int32_t y = row_begin; y < row_end; ++y) {
        double dy = y + 0.5 - origin.y;
        ColumnRange columns;
        columns.keep(origin.x, d.along_x, dy * d.along_y, r.u_begin, r.u_end);
        columns.keep(origin.x, d.down_x, dy * d.down_y, r.v_begin, r.v_end);
        if (!(columns.low < columns.high)) continue;
        int32_t x_begin = std::max(dc.clip.left, to_int32(std::ceil(columns.low - 0.5)));
        int32_t x_end = std::min(dc.clip.right, to_int32(std::ceil(columns.high - 0.5)));
        if (x_begin < x_end) writer.run(y, x_begin, x_end);
    }
}

void draw_glyphs(DeviceContext& dc, FontFace& face, std::span<const uint8_t> text, Vec2 origin,
                 PixelWriter& writer) {
    const TextDirection& direction = face_direction(face);
    CharacterSpacing spacing(face, dc);
    int64_t u = 0;
    for (uint8_t character : text) {
        Point64 pen = rounded(text_point(origin, direction, static_cast<double>(u), 0));
        draw_glyph(face, character, pen, dc.clip, writer);
        u += spacing.next(character);
    }
}

// Where the current position goes after text that starts at origin and is width long.
POINT position_after(const DeviceContext& dc, Vec2 reference, const TextDirection& d,
                     int64_t width) {
    if ((dc.text_align & TA_CENTER) == TA_CENTER) return dc.position;
    double along =
        (dc.text_align & TA_RIGHT) != 0 ? -static_cast<double>(width) : static_cast<double>(width);
    Vec2 end = text_point(reference, d, along, 0);
    return POINT{to_int32(end.x), to_int32(end.y)};
}

}  // namespace

// ---- Fonts --------------------------------------------------------------------------
int enum_font_families(HDC, const char* family, FONTENUMPROCA callback, intptr_t data) {
    if (family == nullptr || callback == nullptr) return 1;
    std::string_view name(family);
    if (!font_family_available(name)) return 1;
    LOGFONTA reported;
    std::size_t kept = std::min(name.size(), sizeof reported.lfFaceName - 1);
    std::memcpy(reported.lfFaceName, name.data(), kept);
    return callback(&reported, nullptr, TRUETYPE_FONTTYPE, data);
}

HFONT create_font_indirect(const LOGFONTA& font) {
    auto* created = new Font;
    created->description = font;
    return created;
}

// ---- Text settings on a device context ------------------------------------------------
uint32_t set_text_align(HDC dc, uint32_t align) {
    if (dc == nullptr) return ALIGN_ERROR;
    return std::exchange(dc->text_align, align);
}

int set_text_character_extra(HDC dc, int extra) {
    if (dc == nullptr) return EXTRA_ERROR;
    return std::exchange(dc->char_extra, extra);
}

bool set_text_justification(HDC dc, int break_extra, int break_count) {
    if (dc == nullptr || break_count < 0) return false;
    dc->break_extra = break_count == 0 ? 0 : break_extra;
    dc->break_count = break_count;
    return true;
}

// ---- Text output --------------------------------------------------------------------------
bool text_out(HDC dc, int32_t x, int32_t y, const char* text, int count) {
    if (dc == nullptr || count < 0 || (count > 0 && text == nullptr)) return false;
    if (count == 0) return true;
    if (dc->surface == nullptr || dc->font == nullptr) return false;
    FontFace* face = face_of(*dc->font);
    if (face == nullptr) return false;

    std::span<const uint8_t> characters(reinterpret_cast<const uint8_t*>(text),
                                        static_cast<std::size_t>(count));
    const FaceMetrics& metrics = face_metrics(*face);
    const TextDirection& direction = face_direction(*face);
    bool update_position = (dc->text_align & TA_UPDATECP) != 0;
    Vec2 reference = update_position ? Vec2{double(dc->position.x), double(dc->position.y)}
                                     : Vec2{double(x), double(y)};
    int64_t width = text_width(*face, *dc, characters);
    Vec2 origin = text_point(reference, direction, horizontal_shift(dc->text_align, width),
                             vertical_shift(dc->text_align, metrics));
    auto u_end = static_cast<double>(width);

    uint32_t ink = stored_value(*dc, dc->text_colour);
    PixelWriter writer(*dc, ink);
    if (dc->bk_mode == OPAQUE) {
        writer.set_value(stored_value(*dc, dc->bk_colour));
        fill_text_rect(*dc, origin, direction,
                       TextRect{0, u_end, -double(metrics.ascent), double(metrics.descent)},
                       writer);
        writer.set_value(ink);
    }
    draw_glyphs(*dc, *face, characters, origin, writer);
    if (dc->font->description.lfUnderline != 0) {
        double top = metrics.underline_top;
        fill_text_rect(*dc, origin, direction,
                       TextRect{0, u_end, top, top + metrics.underline_thickness}, writer);
    }
    mark_changed(*dc, writer.touched());
    if (update_position) dc->position = position_after(*dc, reference, direction, width);
    return true;
}

bool get_text_extent_point_32(HDC dc, const char* text, int count, SIZE* size) {
    if (dc == nullptr || size == nullptr || count < 0 || (count > 0 && text == nullptr)) {
        return false;
    }
    if (dc->font == nullptr) return false;
    FontFace* face = face_of(*dc->font);
    if (face == nullptr) return false;
    std::span<const uint8_t> characters(reinterpret_cast<const uint8_t*>(text),
                                        static_cast<std::size_t>(count));
    const FaceMetrics& metrics = face_metrics(*face);
    size->cx = to_int32(static_cast<double>(text_width(*face, *dc, characters)));
    size->cy = metrics.ascent + metrics.descent;
    return true;
}

}  // namespace platform::gdi
