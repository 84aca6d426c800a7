// platform/gdi, single pixels: set_pixel_v, get_pixel and get_nearest_palette_index,
// defined here, inline, so that a drawing library's per-pixel calls compile to one
// straight line of a clip test, a cached colour resolution and a store or load. With
// them come the records those calls read: device contexts, pixel surfaces, framebuffers
// and logical palettes. Callers use the calls only; the records are gdi's own and the
// rest of its internals stay in gdi/internal.h.
//
// Storage: an indexed surface (1, 4 or 8 bits per pixel) keeps one byte per pixel,
// masked to its depth, row-major from the top; a 32-bit surface keeps one COLORREF
// word per pixel. Stored values are what the raster operations combine.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

// ---- Records -----------------------------------------------------------------------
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
    COLORREF table_colour(uint32_t index) const {
        const RGBQUAD& quad = colour_table[index & 0xFF];
        return rgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
    }
    uint8_t nearest_index(COLORREF colour);  // cached; lowest index on ties
    void forget_nearest();                   // after the colour table changed
    void reset(int32_t new_width, int32_t new_height, int new_bits);
};

struct Framebuffer {
    Surface surface;          // always 32-bit
    RECT changed{};           // area drawn since the last take_framebuffer_changes
    int device_contexts = 0;  // framebuffer DCs drawing on it
    bool released = false;    // delete_framebuffer ran while DCs remained; freed with the last
};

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

struct DeviceContext {
    Surface* surface = nullptr;          // the selected bitmap's, or the framebuffer's
    Framebuffer* framebuffer = nullptr;  // set for a window surface
    // The rectangle drawing grows to take in each area it changes: the framebuffer's
    // record on a window surface; on a memory DC, the caller's while it records
    // (record_changes), else none.
    RECT* changes = nullptr;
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

    // Palette-index colours resolved to stored values for the current surface, or
    // UNKNOWN_VALUE where not resolved since the colours last changed.
    static constexpr uint32_t UNKNOWN_VALUE = 0xFFFFFFFF;  // no surface stores it
    std::array<uint32_t, 256> index_values = unknown_values();
    uint32_t index_epoch = 0;
    // The reverse, for reading an indexed surface back: the entry of `nearest_palette`
    // nearest each stored value's colour, or UNKNOWN_VALUE where not looked up since the
    // colours last changed.
    std::array<uint32_t, 256> nearest_indices = unknown_values();
    uint32_t nearest_epoch = 0;
    HPALETTE nearest_palette = nullptr;

    void update_clip();  // after the surface or the clip region changed
    static constexpr std::array<uint32_t, 256> unknown_values() {
        std::array<uint32_t, 256> values{};
        values.fill(UNKNOWN_VALUE);
        return values;
    }
};

// ---- Colour resolution -------------------------------------------------------------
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

// The value stored on the DC's surface for a colour: an index on an indexed surface,
// an RGB word on a 32-bit one. Palette indices are resolved once per colour change.
uint32_t stored_value_slow(DeviceContext& dc, COLORREF colour);
[[gnu::always_inline]] inline uint32_t stored_value(DeviceContext& dc, COLORREF colour) {
    if ((colour & PALETTE_INDEX_FLAG) != 0 && (colour & 0xFFFF) < 256) {
        uint32_t epoch = colour_epoch.load(std::memory_order_relaxed);
        if (dc.index_epoch != epoch) [[unlikely]] {
            dc.index_values.fill(DeviceContext::UNKNOWN_VALUE);
            dc.index_epoch = epoch;
        }
        uint32_t& value = dc.index_values[colour & 0xFF];
        if (value == DeviceContext::UNKNOWN_VALUE) [[unlikely]] {
            value = stored_value_slow(dc, colour);
        }
        return value;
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

// Grows a changed area (empty when left >= right) to take in a rectangle.
void grow_changed(RECT& changed, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Records that a rectangle of a DC changed, where the DC keeps a record (a framebuffer's,
// or one a caller set with record_changes). Drawing mostly lands inside the area already
// changed, which costs one comparison per side.
[[gnu::always_inline]] inline void mark_changed(DeviceContext& dc, int32_t left, int32_t top,
                                                int32_t right, int32_t bottom) {
    if (dc.changes == nullptr || left >= right || top >= bottom) return;
    const RECT& changed = *dc.changes;
    if (left >= changed.left && top >= changed.top && right <= changed.right &&
        bottom <= changed.bottom) {
        return;
    }
    grow_changed(*dc.changes, left, top, right, bottom);
}
inline void mark_changed(DeviceContext& dc, const RECT& rect) {
    mark_changed(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// ---- The calls ---------------------------------------------------------------------
// Single pixels are plain copies; the raster operation does not apply.
inline bool set_pixel_v(HDC dc, int32_t x, int32_t y, COLORREF colour) {
    if (dc == nullptr || !in_clip(*dc, x, y)) return false;
    write_value(*dc->surface, x, y, stored_value(*dc, colour));
    mark_changed(*dc, x, y, x + 1, y + 1);
    return true;
}

// CLR_INVALID outside the surface or the clip.
inline COLORREF get_pixel(HDC dc, int32_t x, int32_t y) {
    if (dc == nullptr || !in_clip(*dc, x, y)) return CLR_INVALID;
    const Surface& surface = *dc->surface;
    return stored_colour(surface, read_value(surface, x, y));
}

// Looks the nearest entry up in the palette, for a colour its cache does not hold.
uint32_t find_nearest_palette_index(Palette& palette, COLORREF wanted);

// Exact match: its lowest index. Otherwise the nearest in RGB space, lowest on ties.
// CLR_INVALID counts as white.
inline uint32_t get_nearest_palette_index(HPALETTE palette, COLORREF colour) {
    if (palette == nullptr || palette->entries.empty()) return CLR_INVALID;
    COLORREF wanted = colour == CLR_INVALID ? rgb(255, 255, 255) : (colour & 0x00FFFFFF);
    const Palette::NearestEntry& slot = palette->nearest_cache[nearest_cache_slot(wanted)];
    if (slot.colour == wanted) return slot.index;
    return find_nearest_palette_index(*palette, wanted);
}

// The palette entry nearest a pixel's colour: get_nearest_palette_index of get_pixel.
// On an indexed surface the answer for each stored value is kept in the DC until colours
// change or another palette is asked, so a read is a load and a table lookup.
inline uint32_t get_pixel_nearest_index(HDC dc, HPALETTE palette, int32_t x, int32_t y) {
    if (dc == nullptr || !in_clip(*dc, x, y) || !dc->surface->indexed())
        return get_nearest_palette_index(palette, get_pixel(dc, x, y));
    const Surface& surface = *dc->surface;
    uint32_t value = read_value(surface, x, y);
    uint32_t epoch = colour_epoch.load(std::memory_order_relaxed);
    if (dc->nearest_epoch != epoch || dc->nearest_palette != palette) [[unlikely]] {
        dc->nearest_indices.fill(DeviceContext::UNKNOWN_VALUE);
        dc->nearest_epoch = epoch;
        dc->nearest_palette = palette;
    }
    uint32_t& index = dc->nearest_indices[value];
    if (index == DeviceContext::UNKNOWN_VALUE) [[unlikely]] {
        index = get_nearest_palette_index(palette, stored_colour(surface, value));
    }
    return index;
}

}  // namespace platform::gdi
