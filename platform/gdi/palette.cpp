// Logical palettes: their entries, and the search for the nearest entry behind the
// cached lookup (get_nearest_palette_index, in platform/gdi_pixels.h).
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Palettes hold at least one entry, so that entry 0 always exists, and at most this many.
constexpr uint32_t MAX_PALETTE_ENTRIES = 1024;

COLORREF entry_rgb(const PALETTEENTRY& entry) {
    return rgb(entry.peRed, entry.peGreen, entry.peBlue);
}

void palette_changed(Palette& palette) {
    palette.nearest_cache.fill(Palette::NearestEntry{});
    colours_changed();
}

}  // namespace

COLORREF Palette::entry_colour(uint32_t index) const {
    if (entries.empty()) return 0;
    return entry_rgb(index < entries.size() ? entries[index] : entries[0]);
}

HPALETTE create_palette(uint16_t /*version*/, std::span<const PALETTEENTRY> entries) {
    if (entries.empty() || entries.size() > MAX_PALETTE_ENTRIES) return nullptr;
    auto* palette = new Palette;
    palette->entries.assign(entries.begin(), entries.end());
    colours_changed();  // a palette may take the address of one deleted, whose answers are cached
    return palette;
}

uint32_t realize_palette(HDC dc) {
    if (dc == nullptr || dc->palette == nullptr) return 0;
    return static_cast<uint32_t>(dc->palette->entries.size());
}

bool resize_palette(HPALETTE palette, uint32_t entry_count) {
    if (palette == nullptr || entry_count == 0 || entry_count > MAX_PALETTE_ENTRIES) return false;
    palette->entries.resize(entry_count, PALETTEENTRY{});
    palette_changed(*palette);
    return true;
}

uint32_t set_palette_entries(HPALETTE palette, uint32_t start, uint32_t count,
                             const PALETTEENTRY* entries) {
    if (palette == nullptr || entries == nullptr || start >= palette->entries.size()) return 0;
    uint32_t size = static_cast<uint32_t>(palette->entries.size());
    uint32_t written = std::min(count, size - start);
    std::copy_n(entries, written, palette->entries.begin() + start);
    palette_changed(*palette);
    return written;
}

uint32_t find_nearest_palette_index(Palette& palette, COLORREF wanted) {
    const std::vector<PALETTEENTRY>& entries = palette.entries;
    uint32_t found = nearest_entry(static_cast<uint32_t>(entries.size()), wanted,
                                   [&entries](uint32_t i) { return entry_rgb(entries[i]); });
    palette.nearest_cache[nearest_cache_slot(wanted)] = Palette::NearestEntry{wanted, found};
    return found;
}

}  // namespace platform::gdi
