// Bitmaps: DIB sections with their own colour tables, bitmaps compatible with a device
// context, and setting the colour table of a DC's bitmap.
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

bool supported_depth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 32;
}

HBITMAP make_bitmap(int32_t width, int32_t height, int bits) {
    auto* bitmap = new Bitmap;
    if (!allocate_surface(bitmap->surface, width, height, bits)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

// Rows may be given bottom-up (positive) or top-down (negative); storage is top-down.
int32_t row_count(int32_t height) {
    // Negating INT32_MIN would overflow int32_t, so that height gives zero rows; otherwise only
    // the sign is dropped, e.g. -480 and 480 both give 480.
    if (height == INT32_MIN) return 0;
    return height < 0 ? -height : height;
}

}  // namespace

HBITMAP create_dib_section(HDC /*dc*/, const BITMAPINFOHEADER& header, uint32_t usage,
                           std::span<const RGBQUAD> colours) {
    if (usage != DIB_RGB_COLORS || header.biPlanes != 1 || header.biCompression != 0 ||
        !supported_depth(header.biBitCount)) {
        return nullptr;
    }
    HBITMAP bitmap = make_bitmap(header.biWidth, row_count(header.biHeight), header.biBitCount);
    if (bitmap == nullptr) return nullptr;
    Surface& surface = bitmap->surface;
    // Copies no more entries than the table holds: extra colours are ignored, and entries past
    // those given keep their earlier values.
    std::size_t given = std::min<std::size_t>(colours.size(), surface.colour_table_size);
    std::copy_n(colours.begin(), given, surface.colour_table.begin());
    return bitmap;
}

HBITMAP create_compatible_bitmap(HDC dc, int32_t width, int32_t height) {
    if (dc == nullptr || dc->surface == nullptr) return nullptr;
    const Surface& like = *dc->surface;
    HBITMAP bitmap = make_bitmap(width, height, like.bits_per_pixel);
    if (bitmap == nullptr) return nullptr;
    // The new bitmap takes the DC surface's colour table, so its indices stand for the same
    // colours.
    bitmap->surface.colour_table = like.colour_table;
    return bitmap;
}

uint32_t set_dib_color_table(HDC dc, uint32_t start, uint32_t count, const RGBQUAD* colours) {
    if (dc == nullptr || dc->bitmap == nullptr || colours == nullptr) return 0;
    Surface& surface = dc->bitmap->surface;
    // Checking start first keeps the subtraction below from wrapping: with a 16-entry table, start
    // 10 and count 20 write 6 entries.
    if (start >= surface.colour_table_size) return 0;
    uint32_t written = std::min(count, surface.colour_table_size - start);
    std::copy_n(colours, written, surface.colour_table.begin() + start);
    // Nearest-index results cached from the old table would now be stale, so they are dropped
    // before others are told colours changed.
    surface.forget_nearest();
    colours_changed();
    return written;
}

}  // namespace platform::gdi
