// pixaro draw, image blocks: the bytes a block takes, copying a block of the active page
// into a program's buffer, and putting one back through an operation on both surfaces.
//
// A block is an 8-byte header, width and height as 32-bit little-endian numbers, then
// the stored pixel values row by row from the top: one byte (the palette index) per pixel
// in the palette drivers, four (the COLORREF, little-endian) under DRV_DESKTOP. Buffers
// are read and written only within their spans.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/gdi_pixels.h"
#include "surfaces.h"

namespace pixaro {

namespace {

constexpr std::size_t HEADER_BYTES = 8;
constexpr uint32_t LARGEST_SIDE = 65536;  // the most pixels two 16-bit corners span

// Raster operation of each IMAGE_* operation.
constexpr std::array<uint32_t, 5> IMAGE_ROPS = {gdi::SRCCOPY, gdi::SRCINVERT, gdi::SRCPAINT,
                                                gdi::SRCAND, gdi::NOTSRCCOPY};

struct Block {
    int32_t left, top, width, height;  // viewport-relative
};

Block block_between(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return Block{std::min(x1, x2), std::min(y1, y2), std::abs(int32_t{x2} - x1) + 1,
                 std::abs(int32_t{y2} - y1) + 1};
}

uint32_t bytes_per_pixel() {
    return state.palette_mode ? 1 : 4;
}

// Bytes of a block of width x height, or 0 when that passes 32 bits.
uint32_t block_bytes(uint64_t width, uint64_t height) {
    uint64_t bytes = HEADER_BYTES + width * height * bytes_per_pixel();
    return bytes > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(bytes);
}

void write_number(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t read_number(const uint8_t* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t{at[i]} << (8 * i);
    return value;
}

gdi::BITMAPINFOHEADER bits_header(int32_t width, int32_t height) {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;  // rows from the top
    header.biBitCount = static_cast<uint16_t>(8 * bytes_per_pixel());
    return header;
}

// What gr_get_pixel returns where a pixel cannot be read, as the block stores it.
uint32_t unreadable_value() {
    if (!state.palette_mode) return gdi::CLR_INVALID;
    return gdi::get_nearest_palette_index(state.palette_handle, gdi::CLR_INVALID);
}

// The surface pixels gr_get_pixel can read: the surface met with the viewport clip.
gdi::RECT readable_area() {
    gdi::RECT area{0, 0, state.surface_max.x + 1, state.surface_max.y + 1};
    if (!state.viewport.clip) return area;
    return gdi::RECT{std::max<int32_t>(area.left, state.viewport.x1),
                     std::max<int32_t>(area.top, state.viewport.y1),
                     std::min<int32_t>(area.right, int32_t{state.viewport.x2} + 1),
                     std::min<int32_t>(area.bottom, int32_t{state.viewport.y2} + 1)};
}

// Copies the block's rows out of the active page, one page row at a time.
void copy_out(const Block& block, uint8_t* values) {
    const std::size_t size = bytes_per_pixel();
    const int32_t page_width = state.surface_max.x + 1;
    const gdi::RECT readable = readable_area();
    const gdi::BITMAPINFOHEADER header = bits_header(page_width, state.surface_max.y + 1);
    const gdi::HBITMAP page = state.pages[state.active_page];
    uint8_t outside[4];
    write_number(outside, unreadable_value());
    std::vector<uint8_t> row(static_cast<std::size_t>(page_width) * size);
    for (int32_t i = 0; i < block.height; ++i) {
        const int64_t y = state.origin.y + int64_t{block.top} + i;
        const bool row_readable = y >= readable.top && y < readable.bottom;
        if (row_readable) {
            gdi::get_di_bits(state.page_dc, page, static_cast<uint32_t>(y), 1, row, header,
                             gdi::DIB_RGB_COLORS);
        }
        uint8_t* out = values + static_cast<std::size_t>(i) * block.width * size;
        for (int32_t j = 0; j < block.width; ++j) {
            const int64_t x = state.origin.x + int64_t{block.left} + j;
            const bool readable_pixel = row_readable && x >= readable.left && x < readable.right;
            const uint8_t* from = readable_pixel ? row.data() + x * size : outside;
            std::memcpy(out + static_cast<std::size_t>(j) * size, from, size);
        }
    }
}

}  // namespace

uint32_t gr_image_size(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!begin_open_operation()) return 0;
    Block block = block_between(x1, y1, x2, y2);
    uint32_t bytes =
        block_bytes(static_cast<uint32_t>(block.width), static_cast<uint32_t>(block.height));
    if (bytes == 0) set_result(GR_BAD_PARAM);
    return bytes;
}

void gr_get_image(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::span<uint8_t> buffer) {
    if (!begin_open_operation()) return;
    Block block = block_between(x1, y1, x2, y2);
    uint32_t bytes =
        block_bytes(static_cast<uint32_t>(block.width), static_cast<uint32_t>(block.height));
    if (bytes == 0 || buffer.size() < bytes) {
        set_result(GR_BAD_PARAM);
        return;
    }
    write_number(buffer.data(), static_cast<uint32_t>(block.width));
    write_number(buffer.data() + 4, static_cast<uint32_t>(block.height));
    DrawLock lock(state.draw_lock);
    copy_out(block, buffer.data() + HEADER_BYTES);
}

void gr_put_image(int16_t x, int16_t y, std::span<const uint8_t> buffer, int16_t op) {
    if (!begin_open_operation()) return;
    if (op < 0 || op >= static_cast<int16_t>(IMAGE_ROPS.size()) || buffer.size() < HEADER_BYTES) {
        set_result(GR_BAD_PARAM);
        return;
    }
    const uint32_t width = read_number(buffer.data());
    const uint32_t height = read_number(buffer.data() + 4);
    const bool sized = width > 0 && height > 0 && width <= LARGEST_SIDE && height <= LARGEST_SIDE;
    const uint32_t bytes = sized ? block_bytes(width, height) : 0;
    if (bytes == 0 || buffer.size() < bytes) {
        set_result(GR_BAD_PARAM);
        return;
    }
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    const gdi::BITMAPINFOHEADER header = bits_header(w, h);
    const std::span<const uint8_t> values = buffer.subspan(HEADER_BYTES, bytes - HEADER_BYTES);
    const std::span<const gdi::RGBQUAD> colours =
        state.palette_mode ? std::span<const gdi::RGBQUAD>(state.colour_table)
                           : std::span<const gdi::RGBQUAD>();
    const uint32_t rop = IMAGE_ROPS[static_cast<std::size_t>(op)];
    const int16_t surface_x = to_surface_x(x);
    const int16_t surface_y = to_surface_y(y);
    draw_on_surfaces(
        [&](gdi::HDC dc) {
            gdi::stretch_di_bits(dc, surface_x, surface_y, w, h, 0, 0, w, h, values, header,
                                 colours, gdi::DIB_RGB_COLORS, rop);
        },
        op == IMAGE_COPY ? Meets::overwrites : Meets::combines);
}

}  // namespace pixaro
