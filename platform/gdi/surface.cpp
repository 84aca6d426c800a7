// Pixel surfaces: their storage and colour table, and the cached search for the
// colour-table entry nearest to an RGB value.
#include <new>

#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Surfaces are capped at 2^26 pixels. The product width * height is taken in size_t before the
// comparison.
constexpr std::size_t MAX_SURFACE_PIXELS = std::size_t{1} << 26;

}  // namespace

bool allocate_surface(Surface& surface, int32_t width, int32_t height, int bits) {
    if (width <= 0 || height <= 0) return false;
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MAX_SURFACE_PIXELS) {
        return false;
    }
    // A bad_alloc from reset becomes a false result with the surface unchanged, since reset builds
    // its new vectors before swapping any in.
    try {
        surface.reset(width, height, bits);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

uint8_t Surface::nearest_index(COLORREF colour) {
    COLORREF wanted = colour & 0x00FFFFFF;
    // The cache is keyed by the colour with its top byte cleared. A slot holding another colour is
    // overwritten by a fresh search, so colours sharing a slot evict each other.
    NearestEntry& slot = nearest_cache[nearest_cache_slot(wanted)];
    if (slot.colour != wanted) {
        uint32_t found = nearest_entry(colour_table_size, wanted,
                                       [this](uint32_t i) { return table_colour(i); });
        slot = NearestEntry{wanted, static_cast<uint8_t>(found)};
    }
    return slot.index;
}

void Surface::forget_nearest() {
    nearest_cache.fill(NearestEntry{});
}

void Surface::reset(int32_t new_width, int32_t new_height, int new_bits) {
    std::size_t pixels = static_cast<std::size_t>(new_width) * static_cast<std::size_t>(new_height);
    bool new_indexed = new_bits != 32;
    std::vector<uint8_t> new_indices(new_indexed ? pixels : 0, 0);  // may throw: nothing
    std::vector<COLORREF> new_words(new_indexed ? 0 : pixels, 0);   // changed before this
    indices.swap(new_indices);
    words.swap(new_words);
    width = new_width;
    height = new_height;
    bits_per_pixel = new_bits;
    // Indexed surfaces mask indices to their depth, e.g. 4 bits gives mask 0x0F and 16 table
    // entries. A 32-bit surface has no table.
    index_mask = new_indexed ? static_cast<uint8_t>((1u << new_bits) - 1) : 0xFF;
    colour_table_size = new_indexed ? 1u << new_bits : 0;
    colour_table.fill(RGBQUAD{});
    // The colour table was just cleared, so any cached nearest indices would be stale.
    forget_nearest();
}

}  // namespace platform::gdi
