// Tests of PIXARO_SCREENSHOT: closing the graph saves the window's framebuffer as a PNG
// whose pixels are the window's, decoded here by zlib rather than by our own code; an
// unset variable saves nothing, and an unusable folder neither crashes nor blocks close.
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "graph_fixture.h"

using namespace pixaro;
namespace fs = std::filesystem;
using pixaro_test::shown;

namespace {

// Result of decode_png: the size read from IHDR and one packed value per pixel, row after row, in
// the same order in which the tests collect shown(x, y), so the two vectors can be compared index
// by index.
struct DecodedPng {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;  // COLORREF, row-major
};

// Reads four bytes from `at` as one big-endian number, the byte order PNG uses for chunk lengths,
// sizes and CRCs; for example the bytes 00 00 02 80 give 640. The caller keeps `at + 3` inside the
// vector.
uint32_t big_endian(const std::vector<uint8_t>& bytes, std::size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Checks every chunk's CRC and decodes an 8-bit RGB PNG with filter 0 rows.
DecodedPng decode_png(const std::vector<uint8_t>& bytes) {
    static const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    DecodedPng png;
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    std::vector<uint8_t> compressed;
    // Each chunk is a 4-byte length, a 4-byte type, `length` data bytes and a 4-byte CRC, so it
    // has 12 bytes of framing; the loop stops once fewer than 12 bytes remain.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        uint32_t length = big_endian(bytes, at);
        std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const uint8_t* typed = bytes.data() + at + 4;
        // The CRC covers the type and the data but not the length, so it starts at `typed` and
        // spans length + 4 bytes.
        EXPECT_EQ(crc32(0, typed, length + 4), big_endian(bytes, at + 8 + length)) << type;
        if (type == "IHDR") {
            // IHDR data begins at at + 8: width, then height, then the bit depth at at + 16 and
            // the colour type at at + 17.
            png.width = big_endian(bytes, at + 8);
            png.height = big_endian(bytes, at + 12);
            EXPECT_EQ(bytes[at + 16], 8) << "bit depth";
            EXPECT_EQ(bytes[at + 17], 2) << "colour type RGB";
        }
        // Image data may be split over several IDAT chunks; they are joined into one zlib stream
        // before it is inflated.
        if (type == "IDAT") compressed.insert(compressed.end(), typed + 4, typed + 4 + length);
        at += 12 + length;
    }
    // Each row is one filter byte plus three bytes per pixel: 640x480 gives 480 * 1921 = 922080
    // bytes. uncompress sets `size` to what it wrote, so the check below shows the stream held
    // exactly that much.
    uLongf size = png.height * (1 + png.width * 3);
    std::vector<uint8_t> rows(size);
    EXPECT_EQ(uncompress(rows.data(), &size, compressed.data(), compressed.size()), Z_OK);
    EXPECT_EQ(size, rows.size());
    for (uint32_t y = 0; y < png.height; ++y) {
        const uint8_t* row = rows.data() + y * (1 + png.width * 3);
        // Filter 0 stores the bytes unchanged, so they are read without undoing any prediction.
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        for (uint32_t x = 0; x < png.width; ++x) {
            const uint8_t* rgb = row + 1 + x * 3;
            // Packs red into the low byte, green above it and blue above that: R=0xA8, G=0, B=0
            // gives 0x0000A8.
            png.pixels.push_back(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
        }
    }
    return png;
}

// Lists every entry, not only .png files, so the count checks also catch stray files; a missing
// folder gives an empty list instead of letting directory_iterator throw.
std::vector<fs::path> pngs_in(const fs::path& folder) {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path());
    return found;
}

class ScreenshotTest : public pixaro_test::GraphTest {
  protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    fs::path folder =
        fs::temp_directory_path() / ("pixaro-screenshot-test-" + std::to_string(::getpid()));
    // Each test starts without the folder, so any file found in it was saved by that test.
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override {
        // The base teardown runs while the variable may still be set, so a close there saves into
        // the folder, which is then removed.
        GraphTest::TearDown();
        unsetenv("PIXARO_SCREENSHOT");
        fs::remove_all(folder);
    }
    // A few figures in several colours, so that rows and channels cannot be confused.
    static void draw_figures() {
        gr_set_color(4);
        gr_bar(10, 10, 100, 60);
        gr_set_color(14);
        gr_circle(320, 240, 100);
        gr_set_color(9);
        gr_line(0, 479, 639, 0);
        // Pixels in two opposite corners, so a flipped or shifted image would show.
        gr_put_pixel(639, 479, 15);
        gr_put_pixel(0, 0, 2);
    }
};

TEST_F(ScreenshotTest, ClosingSavesThePixelsTheWindowShows) {
    open_256(MODE_640X480);
    draw_figures();
    std::vector<uint32_t> expected;
    // Built in the same row-major order as DecodedPng::pixels.
    for (int y = 0; y <= gr_max_y(); ++y)
        for (int x = 0; x <= gr_max_x(); ++x)
            expected.push_back(shown(x, y));
    // Neither level of this folder exists, so the test also shows that close creates the missing
    // folders.
    setenv("PIXARO_SCREENSHOT", (folder / "new" / "folder").c_str(), 1);
    gr_close();

    std::vector<fs::path> saved = pngs_in(folder / "new" / "folder");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    std::vector<uint8_t> bytes = read_file(saved[0]);
    // A few figures on a plain background deflate to a small part of the 922 KB of rows.
    EXPECT_LT(bytes.size(), 640u * 480u * 3u / 20u) << "the image data is compressed";
    DecodedPng png = decode_png(bytes);
    ASSERT_EQ(png.width, 640u);
    ASSERT_EQ(png.height, 480u);
    ASSERT_EQ(png.pixels.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // i % 640 and i / 640 turn the index back into x and y.
        ASSERT_EQ(png.pixels[i], expected[i]) << "pixel " << i % 640 << "," << i / 640;
    }
}

TEST_F(ScreenshotTest, EachCloseSavesItsOwnFileAndNothingWithoutTheVariable) {
    open_256();
    gr_close();
    EXPECT_TRUE(pngs_in(folder).empty()) << "PIXARO_SCREENSHOT unset saves nothing";
    setenv("PIXARO_SCREENSHOT", folder.c_str(), 1);
    for (uint32_t colour : {2u, 4u}) {
        open_256();
        gr_set_fill_style(1, colour);  // solid
        gr_bar(0, 0, 319, 199);
        gr_close();
    }
    std::vector<fs::path> saved = pngs_in(folder);
    ASSERT_EQ(saved.size(), 2u);
    // Relies on the names of successive saves sorting in the order the saves were made.
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(decode_png(read_file(saved[0])).pixels[0], 0x00A800u) << saved[0];
    EXPECT_EQ(decode_png(read_file(saved[1])).pixels[0], 0x0000A8u) << saved[1];
}

TEST_F(ScreenshotTest, AnUnusableFolderLeavesCloseWorking) {
    fs::create_directories(folder);
    // A regular file stands at the path, so no folder can be created there.
    std::ofstream(folder / "a file") << "not a folder";
    setenv("PIXARO_SCREENSHOT", (folder / "a file").c_str(), 1);
    open_256();
    gr_close();
    EXPECT_FALSE(gr_is_open());
    open_256();
    EXPECT_TRUE(gr_is_open()) << "the graph opens again after a failed screenshot";
}

}  // namespace

// Page 1 is visible while page 0 is active at close; the saved pixel must be page 1's fill.
TEST_F(ScreenshotTest, TheScreenshotShowsTheVisualPageNotTheActiveOne) {
    setenv("PIXARO_SCREENSHOT", folder.c_str(), 1);
    open_256();
    gr_set_fill_style(1, 2);
    gr_bar(0, 0, 319, 199);  // page 0: green
    gr_set_active_page(1);
    gr_set_fill_style(1, 4);
    gr_bar(0, 0, 319, 199);  // page 1: red
    gr_set_visual_page(1);
    gr_set_active_page(0);
    gr_close();
    std::vector<fs::path> saved = pngs_in(folder);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(decode_png(read_file(saved[0])).pixels[0], 0x0000A8u) << saved[0];
}
