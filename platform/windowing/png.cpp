// platform/windowing PNG encoding: signature, IHDR/IDAT/IEND chunks with their CRC-32,
// and the image data compressed by zlib.
#include "windowing/png.h"

#include <zlib.h>

#include <array>
#include <new>
#include <string_view>

namespace platform::windowing {

namespace {

constexpr std::array<uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BIT_DEPTH = 8;
constexpr uint8_t COLOUR_TYPE_RGB = 2;
constexpr uint8_t FILTER_NONE = 0;

// The CRC-32 of a chunk's type and data, as zlib computes it.
uint32_t chunk_crc(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

void put_u32_big(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void put_chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    put_u32_big(out, static_cast<uint32_t>(data.size()));
    std::size_t typed_from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32_big(out, chunk_crc(std::span(out).subspan(typed_from)));
}

// Each row: filter type 0, then red, green and blue of every pixel.
std::vector<uint8_t> scanlines(int32_t width, int32_t height,
                               std::span<const gdi::COLORREF> pixels) {
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 3));
    for (int32_t y = 0; y < height; ++y) {
        rows.push_back(FILTER_NONE);
        for (gdi::COLORREF pixel : pixels.subspan(static_cast<std::size_t>(y) * width, width)) {
            rows.push_back(static_cast<uint8_t>(pixel));
            rows.push_back(static_cast<uint8_t>(pixel >> 8));
            rows.push_back(static_cast<uint8_t>(pixel >> 16));
        }
    }
    return rows;
}

// The zlib stream of the scanlines, compressed with zlib's deflate at its default level.
// Memory running out is the only way compress2 fails on a buffer of compressBound's size.
std::vector<uint8_t> deflated(std::span<const uint8_t> data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    out.resize(size);
    return out;
}

}  // namespace

std::vector<uint8_t> encode_png(int32_t width, int32_t height,
                                std::span<const gdi::COLORREF> pixels) {
    std::vector<uint8_t> header;
    put_u32_big(header, static_cast<uint32_t>(width));
    put_u32_big(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {BIT_DEPTH, COLOUR_TYPE_RGB, 0, 0, 0});  // deflate, no interlace

    std::vector<uint8_t> png(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", deflated(scanlines(width, height, pixels)));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace platform::windowing
