// platform/gdi internals: the object records behind the handles, the pixel surfaces
// that bitmaps and framebuffers share, and the colour resolution every drawing call
// uses. Only files under platform/gdi include this.
//
// Storage: an indexed surface (1, 4 or 8 bits per pixel) keeps one byte per pixel,
// masked to its depth, row-major from the top; a 32-bit surface keeps one COLORREF
// word per pixel. Stored values are what the raster operations combine.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

// ---- Object records --------------------------------------------------------------
struct GdiObject {
    explicit GdiObject(ObjectKind object_kind);
    virtual ~GdiObject();
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind;
    int selections = 0;     // device contexts that hold this object now
    bool stock = false;     // owned by a device context, deleted with it
    bool orphaned = false;  // a stock object whose device context is gone while another
                            // still held it; deleted when that one lets go
};

void count_created(ObjectKind kind);
void count_deleted(ObjectKind kind);

// A rectangle of pixels: a bitmap's or a window framebuffer's.
struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int bits_per_pixel = 32;  // 1, 4, 8 (indexed, one byte per pixel) or 32
    uint8_t index_mask = 0xFF;
    std::vector<uint8_t> indices;  // indexed surfaces
    std::vector<COLORREF> words;   // 32-bit surfaces
    std::array<RGBQUAD, 256> colour_table{};
    uint32_t colour_table_size = 0;
    // Nearest colour-table entry for RGB values, keyed by a hash of the colour.
    struct NearestEntry {
        COLORREF colour = CLR_INVALID;
        uint8_t index = 0;
    };
    std::array<NearestEntry, 1024> nearest_cache{};

    bool indexed() const { return bits_per_pixel != 32; }
    bool contains(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    COLORREF table_colour(uint32_t index) const;
    uint8_t nearest_index(COLORREF colour);  // cached; lowest index on ties
    void forget_nearest();                   // after the colour table changed
    void reset(int32_t new_width, int32_t new_height, int new_bits);
};

// Resets surface to a new size and depth, all pixels 0. False, leaving it unchanged, for
// a side that is not positive, more than 2^26 pixels (256 MiB at 32 bits), or memory
// that cannot be had: absurd sizes are refused rather than attempted.
bool allocate_surface(Surface& surface, int32_t width, int32_t height, int bits);

struct Bitmap final : GdiObject {
    Bitmap() : GdiObject(ObjectKind::bitmap) {}
    Surface surface;
};

struct Framebuffer {
    Surface surface;          // always 32-bit
    RECT changed{};           // area drawn since the last take_framebuffer_changes
    int device_contexts = 0;  // framebuffer DCs drawing on it
    bool released = false;    // delete_framebuffer ran while DCs remained; freed with the last
};

// Called by delete_dc for a framebuffer DC; frees a released framebuffer with its last DC.
void detach_framebuffer_dc(Framebuffer* framebuffer);

struct Palette final : GdiObject {
    Palette() : GdiObject(ObjectKind::palette) {}
    std::vector<PALETTEENTRY> entries;
    struct NearestEntry {
        COLORREF colour = CLR_INVALID;
        uint32_t index = 0;
    };
    std::array<NearestEntry, 1024> nearest_cache{};
    COLORREF entry_colour(uint32_t index) const;  // entry 0 for an index past the end
};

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

// Bumped whenever a palette's entries, a colour table, or the palette or bitmap selected
// into a device context change, so that device contexts drop the palette-index
// resolutions they cached.
extern std::atomic<uint32_t> colour_epoch;
inline void colours_changed() {
    colour_epoch.fetch_add(1, std::memory_order_relaxed);
}

// Slot of an RGB value in the 1024-entry nearest-colour caches of surfaces and palettes.
inline std::size_t nearest_cache_slot(COLORREF rgb) {
    return static_cast<std::size_t>((rgb * 2654435761u) >> 22);
}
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

struct DeviceContext {
    Surface* surface = nullptr;          // the selected bitmap's, or the framebuffer's
    Framebuffer* framebuffer = nullptr;  // set for a window surface
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    HPEN stock_pen = nullptr;
    HBRUSH stock_brush = nullptr;
    HFONT stock_font = nullptr;
    HPALETTE stock_palette = nullptr;
    HBITMAP stock_bitmap = nullptr;

    bool has_clip = false;
    RECT clip_region{};  // as selected, before meeting the surface bounds
    RECT clip{};         // the drawable area: surface bounds met with clip_region

    COLORREF text_colour = 0;
    COLORREF bk_colour = rgb(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT position{};
    uint32_t text_align = 0;
    int char_extra = 0;
    int break_extra = 0;
    int break_count = 0;
    int pixel_format = 0;

    // Palette-index colours resolved to stored values for the current surface.
    std::array<uint32_t, 256> index_values{};
    std::array<bool, 256> index_known{};
    uint32_t index_epoch = 0;

    void update_clip();  // after the surface or the clip region changed
};

// ---- Colour resolution -------------------------------------------------------------
// The RGB a COLORREF stands for on this device context: palette indices go through the
// selected logical palette.
COLORREF resolve_rgb(const DeviceContext& dc, COLORREF colour);
// The value stored on the DC's surface for a colour: an index on an indexed surface,
// an RGB word on a 32-bit one.
uint32_t stored_value_slow(DeviceContext& dc, COLORREF colour);
[[gnu::always_inline]] inline uint32_t stored_value(DeviceContext& dc, COLORREF colour) {
    if ((colour & PALETTE_INDEX_FLAG) != 0 && (colour & 0xFFFF) < 256) {
        uint32_t epoch = colour_epoch.load(std::memory_order_relaxed);
        if (dc.index_epoch != epoch) {
            dc.index_known.fill(false);
            dc.index_epoch = epoch;
        }
        uint32_t index = colour & 0xFF;
        if (!dc.index_known[index]) {
            dc.index_values[index] = stored_value_slow(dc, colour);
            dc.index_known[index] = true;
        }
        return dc.index_values[index];
    }
    return stored_value_slow(dc, colour);
}
// The RGB of a stored value.
inline COLORREF stored_colour(const Surface& surface, uint32_t value) {
    return surface.indexed() ? surface.table_colour(value) : (value & 0x00FFFFFF);
}

// ---- Pixel access ----------------------------------------------------------------
inline bool in_clip(const DeviceContext& dc, int32_t x, int32_t y) {
    return x >= dc.clip.left && x < dc.clip.right && y >= dc.clip.top && y < dc.clip.bottom;
}
inline uint32_t read_value(const Surface& surface, int32_t x, int32_t y) {
    std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) +
                     static_cast<std::size_t>(x);
    return surface.indexed() ? surface.indices[at] : surface.words[at];
}
inline void write_value(Surface& surface, int32_t x, int32_t y, uint32_t value) {
    std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.width) +
                     static_cast<std::size_t>(x);
    if (surface.indexed()) {
        surface.indices[at] = static_cast<uint8_t>(value & surface.index_mask);
    } else {
        surface.words[at] = value & 0x00FFFFFF;
    }
}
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
// Grows a framebuffer's changed area to take in a rectangle.
void grow_changed(Framebuffer& framebuffer, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
// Records that a rectangle of a framebuffer DC changed (no-op for bitmaps). Drawing
// mostly lands inside the area already changed, which costs one comparison per side.
[[gnu::always_inline]] inline void mark_changed(DeviceContext& dc, int32_t left, int32_t top,
                                                int32_t right, int32_t bottom) {
    if (dc.framebuffer == nullptr || left >= right || top >= bottom) return;
    const RECT& changed = dc.framebuffer->changed;
    if (left >= changed.left && top >= changed.top && right <= changed.right &&
        bottom <= changed.bottom) {
        return;
    }
    grow_changed(*dc.framebuffer, left, top, right, bottom);
}
inline void mark_changed(DeviceContext& dc, const RECT& rect) {
    mark_changed(dc, rect.left, rect.top, rect.right, rect.bottom);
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
    // Paints columns first to last (both included) of row y in the pen colour, met with
    // the clip: a copy fills the run at once.
    void plot_run(int64_t y, int64_t first, int64_t last);
    const RECT& clip() const { return dc_.clip; }
    // From now on a pixel of area is painted at its first plot only, so that a figure
    // stroked in several parts (a pie's arc and radii) still sets each pixel once.
    void paint_each_pixel_once(const RECT& area);

  private:
    bool first_visit(int32_t x, int32_t y);
    void put(int32_t x, int32_t y, uint32_t value) {
        if (!in_clip(dc_, x, y)) return;
        if (!visited_.empty() && !first_visit(x, y)) return;
        // Copying, the most common operation, needs no read of the surface.
        if (rop_ != R2_COPYPEN) value = apply_rop2(rop_, value, read_value(surface_, x, y));
        write_value(surface_, x, y, value);
        touched_.left = std::min(touched_.left, x);
        touched_.top = std::min(touched_.top, y);
        touched_.right = std::max(touched_.right, x + 1);
        touched_.bottom = std::max(touched_.bottom, y + 1);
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
