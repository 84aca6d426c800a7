// DIB bits: a bitmap's stored values copied out as a program holds them, and blocks of
// such values put on a device context through a raster operation. Values convert by a
// lookup per call, never by a search per pixel, and a block in the surface's own
// colour table is copied row by row as it is.
#include <cstring>

#include "gdi/internal.h"

namespace platform::gdi {

namespace {

std::size_t bytes_per_value(const BITMAPINFOHEADER& header) {
    return header.biBitCount == 8 ? 1 : 4;
}

bool valid_bits_format(const BITMAPINFOHEADER& header) {
    return (header.biBitCount == 8 || header.biBitCount == 32) && header.biWidth > 0 &&
           header.biHeight != 0 && header.biHeight != INT32_MIN;
}

int32_t row_count(const BITMAPINFOHEADER& header) {
    return header.biHeight < 0 ? -header.biHeight : header.biHeight;
}

// Where row y (from the top) of the block starts in the bits.
std::size_t row_offset(const BITMAPINFOHEADER& header, int32_t y) {
    int32_t stored_row = header.biHeight < 0 ? y : row_count(header) - 1 - y;
    return static_cast<std::size_t>(stored_row) * static_cast<std::size_t>(header.biWidth) *
           bytes_per_value(header);
}

uint32_t load_value(const uint8_t* at, std::size_t size) {
    if (size == 1) return *at;
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

void store_value(uint8_t* at, std::size_t size, uint32_t value) {
    if (size == 1) {
        *at = static_cast<uint8_t>(value);
    } else {
        std::memcpy(at, &value, sizeof value);
    }
}

uint32_t apply_source_rop(uint32_t rop, uint32_t source, uint32_t destination) {
    switch (rop) {
        case SRCINVERT:
            return source ^ destination;
        case SRCPAINT:
            return source | destination;
        case SRCAND:
            return source & destination;
        case NOTSRCCOPY:
            return ~source;
        default:
            return source;  // SRCCOPY
    }
}

bool known_rop(uint32_t rop) {
    return rop == SRCCOPY || rop == SRCINVERT || rop == SRCPAINT || rop == SRCAND ||
           rop == NOTSRCCOPY;
}

bool same_colours(const Surface& surface, std::span<const RGBQUAD> colours) {
    if (!surface.indexed() || colours.size() > surface.colour_table_size) return false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const RGBQUAD& a = colours[i];
        const RGBQUAD& b = surface.colour_table[i];
        if (a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue)
            return false;
    }
    return true;
}

// Stored values of the 256 indices of 8-bit bits on the surface.
std::array<uint32_t, 256> index_lookup(Surface& surface, std::span<const RGBQUAD> colours) {
    std::array<uint32_t, 256> lookup{};
    bool own_table = same_colours(surface, colours);
    for (uint32_t i = 0; i < lookup.size(); ++i) {
        if (own_table) {
            lookup[i] = i;
            continue;
        }
        // An index past the colours wraps, as an indexed surface masks it to its depth.
        RGBQUAD quad = colours.empty() ? RGBQUAD{} : colours[i % colours.size()];
        COLORREF colour = rgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
        lookup[i] = surface.indexed() ? surface.nearest_index(colour) : colour;
    }
    return lookup;
}

struct Block {
    int32_t x, y, source_x, source_y, width, height;
};

// The destination rectangle met with the clip and with the bits, in 64 bits so that
// coordinates far outside cannot overflow.
bool clip_block(const DeviceContext& dc, const BITMAPINFOHEADER& header, int64_t x, int64_t y,
                int64_t width, int64_t height, int64_t source_x, int64_t source_y, Block& block) {
    int64_t shift_x = x - source_x;
    int64_t shift_y = y - source_y;
    int64_t left = std::max({x, int64_t{dc.clip.left}, shift_x});
    int64_t top = std::max({y, int64_t{dc.clip.top}, shift_y});
    int64_t right = std::min({x + width, int64_t{dc.clip.right}, shift_x + header.biWidth});
    int64_t bottom = std::min({y + height, int64_t{dc.clip.bottom}, shift_y + row_count(header)});
    if (left >= right || top >= bottom) return false;
    block = Block{static_cast<int32_t>(left),           static_cast<int32_t>(top),
                  static_cast<int32_t>(left - shift_x), static_cast<int32_t>(top - shift_y),
                  static_cast<int32_t>(right - left),   static_cast<int32_t>(bottom - top)};
    return true;
}

// Puts one row of the block: values converted, then combined with the surface.
void put_row(Surface& surface, const uint8_t* in, std::size_t size, int32_t x, int32_t y,
             int32_t width, const std::array<uint32_t, 256>& lookup, uint32_t rop) {
    if (size == 1 && rop == SRCCOPY && !surface.indexed()) {  // a page shown in a window
        COLORREF* out = surface.words.data() + static_cast<std::size_t>(y) * surface.width + x;
        for (int32_t i = 0; i < width; ++i)
            out[i] = lookup[in[i]];
        return;
    }
    for (int32_t i = 0; i < width; ++i) {
        uint32_t raw = load_value(in + static_cast<std::size_t>(i) * size, size);
        uint32_t value = size == 1           ? lookup[raw]
                         : surface.indexed() ? surface.nearest_index(raw & 0x00FFFFFF)
                                             : raw & 0x00FFFFFF;
        if (rop != SRCCOPY) value = apply_source_rop(rop, value, read_value(surface, x + i, y));
        write_value(surface, x + i, y, value);
    }
}

}  // namespace

int get_di_bits(HDC dc, HBITMAP bitmap, uint32_t start_scan, uint32_t scan_lines,
                std::span<uint8_t> bits, const BITMAPINFOHEADER& header, uint32_t usage) {
    if (dc == nullptr || bitmap == nullptr || usage != DIB_RGB_COLORS) return 0;
    const Surface& surface = bitmap->surface;
    const uint16_t depth = surface.indexed() ? 8 : 32;
    if (!valid_bits_format(header) || header.biBitCount != depth ||
        header.biWidth != surface.width || row_count(header) != surface.height) {
        return 0;
    }
    if (uint64_t{start_scan} + scan_lines > static_cast<uint64_t>(surface.height)) return 0;
    const std::size_t size = bytes_per_value(header);
    const std::size_t row_bytes = static_cast<std::size_t>(surface.width) * size;
    if (bits.size() / row_bytes < scan_lines) return 0;
    for (uint32_t line = 0; line < scan_lines; ++line) {
        // Scan lines count from the bottom of a bottom-up block, as its rows are stored.
        auto counted = static_cast<int32_t>(start_scan + line);
        int32_t y = header.biHeight < 0 ? counted : surface.height - 1 - counted;
        uint8_t* out = bits.data() + static_cast<std::size_t>(line) * row_bytes;
        for (int32_t x = 0; x < surface.width; ++x)
            store_value(out + static_cast<std::size_t>(x) * size, size, read_value(surface, x, y));
    }
    return static_cast<int>(scan_lines);
}

int stretch_di_bits(HDC dc, int32_t x_dest, int32_t y_dest, int32_t dest_width, int32_t dest_height,
                    int32_t x_src, int32_t y_src, int32_t src_width, int32_t src_height,
                    std::span<const uint8_t> bits, const BITMAPINFOHEADER& header,
                    std::span<const RGBQUAD> colours, uint32_t usage, uint32_t rop) {
    if (dc == nullptr || dc->surface == nullptr || usage != DIB_RGB_COLORS || !known_rop(rop) ||
        !valid_bits_format(header) || dest_width != src_width || dest_height != src_height ||
        dest_width < 0 || dest_height < 0) {
        return -1;
    }
    const std::size_t size = bytes_per_value(header);
    const uint64_t needed = uint64_t(uint32_t(header.biWidth)) * uint64_t(row_count(header)) * size;
    if (bits.size() < needed) return -1;
    Block block{};
    if (!clip_block(*dc, header, x_dest, y_dest, dest_width, dest_height, x_src, y_src, block)) {
        return 0;
    }
    Surface& surface = *dc->surface;
    const std::array<uint32_t, 256> lookup = index_lookup(surface, colours);
    // Values in the surface's own table, copied: each row moves as it is.
    const bool as_is = rop == SRCCOPY && size == 1 && surface.indexed() &&
                       surface.index_mask == 0xFF && same_colours(surface, colours);
    for (int32_t row = 0; row < block.height; ++row) {
        const uint8_t* in = bits.data() + row_offset(header, block.source_y + row) +
                            static_cast<std::size_t>(block.source_x) * size;
        int32_t y = block.y + row;
        if (as_is) {
            std::memcpy(
                surface.indices.data() + static_cast<std::size_t>(y) * surface.width + block.x, in,
                static_cast<std::size_t>(block.width));
        } else {
            put_row(surface, in, size, block.x, y, block.width, lookup, rop);
        }
    }
    mark_changed(*dc, block.x, block.y, block.x + block.width, block.y + block.height);
    return block.height;
}

}  // namespace platform::gdi
