// platform/windowing PNG encoding: signature, IHDR/IDAT/IEND chunks with their CRC-32,
// and a zlib stream made of stored (uncompressed) deflate blocks with its Adler-32.
#include "windowing/png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform::windowing {

namespace {

constexpr std::array<uint8_t, 8> PNG_SIGNATURE{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BIT_DEPTH = 8;
constexpr uint8_t COLOUR_TYPE_RGB = 2;
constexpr uint8_t FILTER_NONE = 0;
constexpr std::size_t STORED_BLOCK_MAX = 65535;  // a stored block's length is 16 bits
constexpr uint32_t ADLER_MODULUS = 65521;

constexpr std::array<uint32_t, 256> make_crc_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> CRC_TABLE = make_crc_table();

uint32_t crc32(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
        c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(std::span<const uint8_t> bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % ADLER_MODULUS;
        b = (b + a) % ADLER_MODULUS;
    }
    return (b << 16) | a;
}

void put_u32_big(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void put_u16_little(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put_chunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    put_u32_big(out, static_cast<uint32_t>(data.size()));
    std::size_t typed_from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_u32_big(out, crc32(std::span(out).subspan(typed_from)));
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

// A zlib stream (deflate, 32K window, no dictionary) of stored blocks.
std::vector<uint8_t> stored_zlib(std::span<const uint8_t> data) {
    std::vector<uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    do {
        std::size_t length = std::min(STORED_BLOCK_MAX, data.size() - at);
        bool last = at + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        put_u16_little(out, static_cast<uint16_t>(length));
        put_u16_little(out, static_cast<uint16_t>(~length));
        out.insert(out.end(), data.begin() + at, data.begin() + at + length);
        at += length;
    } while (at < data.size());
    put_u32_big(out, adler32(data));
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
    put_chunk(png, "IDAT", stored_zlib(scanlines(width, height, pixels)));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace platform::windowing
