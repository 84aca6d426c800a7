// Block copies between surfaces of any formats: an indexed source goes through its colour
// table, an indexed destination takes the nearest colour-table entry. A repaint copies a
// whole page this way, so each row is converted through a lookup, never by a search.
#include <cstring>

#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// A copy of width x height pixels from (source_x, source_y) to (x, y), all within bounds.
struct BlockCopy {
    int32_t x, y, source_x, source_y, width, height;
};

// Meets the destination rectangle with the destination clip and with the source
// surface's bounds, moved to destination coordinates. Arithmetic in 64 bits, so
// coordinates far outside cannot overflow.
bool clip_copy(const DeviceContext& destination, const Surface& source, int64_t x, int64_t y,
               int64_t width, int64_t height, int64_t source_x, int64_t source_y, BlockCopy& copy) {
    int64_t shift_x = x - source_x;
    int64_t shift_y = y - source_y;
    int64_t left = std::max({x, int64_t{destination.clip.left}, shift_x});
    int64_t top = std::max({y, int64_t{destination.clip.top}, shift_y});
    int64_t right = std::min({x + width, int64_t{destination.clip.right}, shift_x + source.width});
    int64_t bottom =
        std::min({y + height, int64_t{destination.clip.bottom}, shift_y + source.height});
    if (left >= right || top >= bottom) return false;
    copy = BlockCopy{static_cast<int32_t>(left),           static_cast<int32_t>(top),
                     static_cast<int32_t>(left - shift_x), static_cast<int32_t>(top - shift_y),
                     static_cast<int32_t>(right - left),   static_cast<int32_t>(bottom - top)};
    return true;
}

template <typename Pixel>
Pixel* pixel_at(std::vector<Pixel>& pixels, const Surface& surface, int32_t x, int32_t y) {
    return pixels.data() + static_cast<std::size_t>(y) * surface.width + x;
}

// Same storage and a source whose values mean the same on the destination: rows are
// moved as they are, in an order that is safe when both are one surface.
template <typename Pixel>
void move_rows(std::vector<Pixel>& to, const Surface& destination, std::vector<Pixel>& from,
               const Surface& source, const BlockCopy& copy) {
    bool bottom_up = &to == &from && copy.y > copy.source_y;
    std::size_t bytes = static_cast<std::size_t>(copy.width) * sizeof(Pixel);
    for (int32_t i = 0; i < copy.height; ++i) {
        int32_t row = bottom_up ? copy.height - 1 - i : i;
        std::memmove(pixel_at(to, destination, copy.x, copy.y + row),
                     pixel_at(from, source, copy.source_x, copy.source_y + row), bytes);
    }
}

// Converts one row through a 256-entry table. The width is a value and the rows restrict
// pointers: were the stores thought to reach the copy's record or the table, both would
// be read again for every pixel, which doubled the time of a whole-page repaint.
template <typename Pixel>
void convert_row(Pixel* __restrict out, const uint8_t* __restrict in, int32_t width,
                 const Pixel* __restrict lookup) {
    for (int32_t i = 0; i < width; ++i)
        out[i] = lookup[in[i]];
}

// Converts every source value through a 256-entry table.
template <typename Pixel>
void convert_rows(std::vector<Pixel>& to, const Surface& destination, Surface& source,
                  const std::array<Pixel, 256>& lookup, const BlockCopy& copy) {
    for (int32_t row = 0; row < copy.height; ++row) {
        convert_row(pixel_at(to, destination, copy.x, copy.y + row),
                    pixel_at(source.indices, source, copy.source_x, copy.source_y + row),
                    copy.width, lookup.data());
    }
}

void words_to_indices(Surface& destination, Surface& source, const BlockCopy& copy) {
    for (int32_t row = 0; row < copy.height; ++row) {
        uint8_t* out = pixel_at(destination.indices, destination, copy.x, copy.y + row);
        const COLORREF* in = pixel_at(source.words, source, copy.source_x, copy.source_y + row);
        for (int32_t i = 0; i < copy.width; ++i)
            out[i] = destination.nearest_index(in[i]);
    }
}

std::array<COLORREF, 256> table_colours(const Surface& source) {
    std::array<COLORREF, 256> lookup{};
    for (uint32_t i = 0; i < lookup.size(); ++i)
        lookup[i] = source.table_colour(i);
    return lookup;
}

std::array<uint8_t, 256> nearest_indices(Surface& destination, const Surface& source) {
    std::array<uint8_t, 256> lookup{};
    for (uint32_t i = 0; i < lookup.size(); ++i) {
        lookup[i] = destination.nearest_index(source.table_colour(i));
    }
    return lookup;
}

// Every source index stands for the same colour at the same index of the destination.
bool same_table(const Surface& destination, const Surface& source) {
    return source.colour_table_size <= destination.colour_table_size &&
           std::equal(source.colour_table.begin(),
                      source.colour_table.begin() + source.colour_table_size,
                      destination.colour_table.begin(), [](const RGBQUAD& a, const RGBQUAD& b) {
                          return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen &&
                                 a.rgbBlue == b.rgbBlue;
                      });
}

void copy_block(Surface& destination, Surface& source, const BlockCopy& copy) {
    if (!source.indexed() && !destination.indexed()) {
        move_rows(destination.words, destination, source.words, source, copy);
    } else if (!source.indexed()) {
        words_to_indices(destination, source, copy);
    } else if (!destination.indexed()) {
        convert_rows(destination.words, destination, source, table_colours(source), copy);
    } else if (same_table(destination, source)) {
        move_rows(destination.indices, destination, source.indices, source, copy);
    } else {
        convert_rows(destination.indices, destination, source, nearest_indices(destination, source),
                     copy);
    }
}

}  // namespace

bool bit_blt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
             int32_t source_x, int32_t source_y, uint32_t rop) {
    if (destination == nullptr || source == nullptr || destination->surface == nullptr ||
        source->surface == nullptr || rop != SRCCOPY || width < 0 || height < 0) {
        return false;
    }
    BlockCopy copy{};
    if (!clip_copy(*destination, *source->surface, x, y, width, height, source_x, source_y, copy)) {
        return true;
    }
    copy_block(*destination->surface, *source->surface, copy);
    mark_changed(*destination, copy.x, copy.y, copy.x + copy.width, copy.y + copy.height);
    return true;
}

}  // namespace platform::gdi
