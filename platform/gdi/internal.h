// platform/gdi internals: the object records behind the handles (device contexts,
// surfaces, framebuffers and palettes are in platform/gdi_pixels.h, with the single-pixel
// calls that read them), the colour resolution, pixel runs, raster operations and the
// painter every stroke goes through. Only files under platform/gdi include this.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi_pixels.h"

namespace platform::gdi {

// ---- Object records --------------------------------------------------------------
void count_created(ObjectKind kind);
void count_deleted(ObjectKind kind);

// Resets surface to a new size and depth, all pixels 0. False, leaving it unchanged, for
// a side that is not positive, more than 2^26 pixels (256 MiB at 32 bits), or memory
// that cannot be had: absurd sizes are refused rather than attempted.
bool allocate_surface(Surface& surface, int32_t width, int32_t height, int bits);

struct Bitmap final : GdiObject {
    Bitmap() : GdiObject(ObjectKind::bitmap) {}
    Surface surface;
};

// Called by delete_dc for a framebuffer DC; frees a released framebuffer with its last DC.
void detach_framebuffer_dc(Framebuffer* framebuffer);

struct Pen final : GdiObject {
    Pen() : GdiObject(ObjectKind::pen) {}
    LOGPEN description;
};

struct Brush final : GdiObject {
    Brush() : GdiObject(ObjectKind::brush) {}
    LOGBRUSH description;
    std::array<COLORREF, 64> pattern{};   // BS_PATTERN: the 8x8 pixels as RGB, row-major
    std::array<uint8_t, 8> hatch_rows{};  // BS_HATCHED: the 8x8 tile, bit 7 is column 0
};

struct Region final : GdiObject {
    Region() : GdiObject(ObjectKind::region) {}
    RECT bounds;
};

struct FontFace;  // rendered glyphs, owned by the text module
struct Font final : GdiObject {
    Font() : GdiObject(ObjectKind::font) {}
    ~Font() override {
        if (face != nullptr && release_face != nullptr) release_face(face);
    }
    LOGFONTA description;
    FontFace* face = nullptr;                   // resolved by the text module on first use
    void (*release_face)(FontFace*) = nullptr;  // set together with face
};

// Squared distance of two RGB values in RGB space.
inline uint32_t squared_distance(COLORREF a, COLORREF b) {
    int dr = int{get_r_value(a)} - int{get_r_value(b)};
    int dg = int{get_g_value(a)} - int{get_g_value(b)};
    int db = int{get_b_value(a)} - int{get_b_value(b)};
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}
// Index of the entry nearest to rgb among count entries (colour_at(i) gives entry i's
// RGB): an exact match if there is one, the lowest index among equally near entries.
template <typename ColourAt>
uint32_t nearest_entry(uint32_t count, COLORREF rgb, ColourAt colour_at) {
    uint32_t best = 0;
    uint32_t best_distance = UINT32_MAX;
    for (uint32_t i = 0; i < count && best_distance != 0; ++i) {
        uint32_t distance = squared_distance(rgb, colour_at(i));
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// ---- Colour resolution -------------------------------------------------------------
// The RGB a COLORREF stands for on this device context: palette indices go through the
// selected logical palette.
COLORREF resolve_rgb(const DeviceContext& dc, COLORREF colour);

// ---- Pixel runs --------------------------------------------------------------------
// Sets columns left to right - 1 of row y, which lie on the surface, to one stored value.
inline void fill_row(Surface& surface, int32_t y, int32_t left, int32_t right, uint32_t value) {
    std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) +
                     static_cast<std::size_t>(left);
    auto count = static_cast<std::size_t>(right - left);
    if (surface.indexed()) {
        std::fill_n(surface.indices.begin() + static_cast<std::ptrdiff_t>(at), count,
                    static_cast<uint8_t>(value & surface.index_mask));
    } else {
        std::fill_n(surface.words.begin() + static_cast<std::ptrdiff_t>(at), count,
                    value & 0x00FFFFFF);
    }
}
// Applies a raster operation (R2_*) to a pen value p and a destination value d.
inline uint32_t apply_rop2(int rop, uint32_t p, uint32_t d) {
    switch (rop) {
        case R2_BLACK:
            return 0;
        case R2_NOTMERGEPEN:
            return ~(p | d);
        case R2_MASKNOTPEN:
            return ~p & d;
        case R2_NOTCOPYPEN:
            return ~p;
        case R2_MASKPENNOT:
            return p & ~d;
        case R2_NOT:
            return ~d;
        case R2_XORPEN:
            return p ^ d;
        case R2_NOTMASKPEN:
            return ~(p & d);
        case R2_MASKPEN:
            return p & d;
        case R2_NOTXORPEN:
            return ~(p ^ d);
        case R2_NOP:
            return d;
        case R2_MERGENOTPEN:
            return ~p | d;
        case R2_MERGEPENNOT:
            return p | ~d;
        case R2_MERGEPEN:
            return p | d;
        case R2_WHITE:
            return 0xFFFFFFFF;
        default:
            return p;  // R2_COPYPEN
    }
}

// Paints the pixels of one pen stroke on a device context: the pen's colour (or the
// background colour for the gaps of a styled pen) combined with the surface through the
// raster operation, inside the clip. The changed area is recorded when done. The device
// context must have a surface.
class StrokePainter {
  public:
    explicit StrokePainter(DeviceContext& dc);
    ~StrokePainter();
    StrokePainter(const StrokePainter&) = delete;
    StrokePainter& operator=(const StrokePainter&) = delete;

    void plot(int32_t x, int32_t y) { put(x, y, pen_value_); }
    void plot_gap(int32_t x, int32_t y) {  // nothing when the background mix is transparent
        if (opaque_) put(x, y, bk_value_);
    }
    // As plot_gap, but a gap left unpainted still counts as the pixel's one painting
    // while each pixel is painted once, so that a later dash does not paint it.
    void plot_gap_once(int32_t x, int32_t y) {
        if (opaque_) {
            put(x, y, bk_value_);
        } else if (!visited_.empty() && in_clip(dc_, x, y)) {
            first_visit(x, y);
        }
    }
    // Paints columns first to last (both included) of row y in the pen colour, met with
    // the clip: a copy fills the run at once.
    void plot_run(int64_t y, int64_t first, int64_t last);
    const RECT& clip() const { return dc_.clip; }
    // For a figure that lies wholly inside area, copied in the pen colour: when that is
    // what the painter does (a copy, each pixel painted as often as it is plotted, area
    // inside the clip), calls paint(pixels, width, value) with the surface's row-major
    // pixels (bytes or words), its width and the pen's stored value, so the figure writes
    // its rows itself; records area as changed and returns true. Otherwise false, having
    // called nothing.
    template <typename Paint>
    bool paint_rows_directly(const RECT& area, Paint&& paint) {
        const RECT& clip = dc_.clip;
        if (rop_ != R2_COPYPEN || !visited_.empty() || area.left < clip.left ||
            area.top < clip.top || area.right > clip.right || area.bottom > clip.bottom) {
            return false;
        }
        if (surface_.indexed()) {
            paint(surface_.indices.data(), surface_.width,
                  static_cast<uint8_t>(pen_value_ & surface_.index_mask));
        } else {
            paint(surface_.words.data(), surface_.width, pen_value_ & 0x00FFFFFF);
        }
        touch(area.left, area.top, area.right, area.bottom);
        return true;
    }
    // True when painting a pixel twice leaves what painting it once did: the raster
    // operation sets the pixel, or absorbs the pen as OR and AND do.
    bool repainting_changes_nothing() const;
    // From now on a pixel of area is painted at its first plot only, so that a figure
    // stroked in several parts (a pie's arc and radii) still sets each pixel once.
    void paint_each_pixel_once(const RECT& area);
    bool paints_each_pixel_once() const { return !visited_.empty(); }

  private:
    bool first_visit(int32_t x, int32_t y);
    void put(int32_t x, int32_t y, uint32_t value) {
        if (!in_clip(dc_, x, y)) return;
        if (!visited_.empty() && !first_visit(x, y)) return;
        // Copying, the most common operation, needs no read of the surface.
        if (rop_ != R2_COPYPEN) value = apply_rop2(rop_, value, read_value(surface_, x, y));
        write_value(surface_, x, y, value);
        touch(x, y, x + 1, y + 1);
    }
    void touch(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        touched_.left = std::min(touched_.left, left);
        touched_.top = std::min(touched_.top, top);
        touched_.right = std::max(touched_.right, right);
        touched_.bottom = std::max(touched_.bottom, bottom);
    }

    DeviceContext& dc_;
    Surface& surface_;
    int rop_ = R2_COPYPEN;
    uint32_t pen_value_ = 0;
    uint32_t bk_value_ = 0;
    bool opaque_ = false;
    RECT touched_;
    RECT once_area_{};           // the area paint_each_pixel_once covers
    std::vector<bool> visited_;  // its pixels painted so far, row-major; empty when off
};

}  // namespace platform::gdi
