// platform/gdi font faces: a logical font turned into a scaled, rotated FreeType face
// whose glyphs are rasterised without anti-aliasing and kept, so that drawing a glyph a
// second time costs no rendering and no allocation. The text module places the glyphs.
//
// Units: pixels. Surface coordinates grow right and down; a pen position is the point
// on the baseline where a glyph's origin goes.
#pragma once

#include <cstdint>

#include "gdi/internal.h"

namespace platform::gdi {

// The character cell of a face.
struct FaceMetrics {
    int32_t ascent = 0;               // rows of the cell above the baseline
    int32_t descent = 0;              // rows below it; ascent + descent is the cell height
    int32_t underline_top = 1;        // rows from the baseline down to the underline's first row
    int32_t underline_thickness = 1;  // rows
};

// Unit vectors on the surface: along the baseline in reading order, and across it
// towards the descent. Unrotated text has along (1, 0) and down (0, 1).
struct TextDirection {
    double along_x = 1;
    double along_y = 0;
    double down_x = 0;
    double down_y = 1;
};

struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
};

// Receives the ink of a glyph as horizontal runs of surface pixels, already clipped.
class InkSink {
  public:
    virtual void run(int32_t y, int32_t x_begin, int32_t x_end) = 0;  // x_end exclusive

  protected:
    ~InkSink() = default;
};

// The glyph cells are bounded: logical heights beyond this many pixels are drawn at it.
inline constexpr int32_t MAX_CELL_HEIGHT = 8192;

// Owned: release with release_font_face. Null when the configuration offers no font.
FontFace* make_font_face(const LOGFONTA& font);
void release_font_face(FontFace* face);

const FaceMetrics& face_metrics(const FontFace& face);
const TextDirection& face_direction(const FontFace& face);
// Pixels the pen moves along the baseline after the character (a Windows-1252 byte).
int32_t glyph_advance(FontFace& face, uint8_t character);
// Sends the character's ink with its origin at pen, inside clip (right, bottom exclusive).
void draw_glyph(FontFace& face, uint8_t character, Point64 pen, const RECT& clip, InkSink& sink);

}  // namespace platform::gdi
