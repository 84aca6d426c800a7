// platform/windowing screenshots: when PIXARO_SCREENSHOT names a folder, the window's
// thread saves a shown window's framebuffer there as a PNG as the window is destroyed,
// and whenever a backend asks (the sdl backend does on the Print key). Files are named
// pixaro-<process id>-<number>.png, numbered from 1 in each process, and appear whole:
// each is written under a temporary name and then renamed.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "windowing/internal.h"
#include "windowing/png.h"

namespace platform::windowing {

namespace {

std::atomic<unsigned> screenshots_taken{0};

std::string screenshot_folder() {
    const char* folder = std::getenv("PIXARO_SCREENSHOT");
    return folder != nullptr ? folder : "";
}

std::filesystem::path next_screenshot_path(const std::filesystem::path& folder) {
    char name[64];
    std::snprintf(name, sizeof name, "pixaro-%ld-%03u.png", static_cast<long>(getpid()),
                  ++screenshots_taken);
    return folder / name;
}

std::vector<gdi::COLORREF> copy_framebuffer(Window& window) {
    threads::SectionGuard guard(surface_lock_of(window));
    std::span<const gdi::COLORREF> pixels = gdi::framebuffer_pixels(window.framebuffer);
    return std::vector<gdi::COLORREF>(pixels.begin(), pixels.end());
}

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

// A folder that cannot be made or written is reported once per screenshot on standard
// error: the user asked for the file, so its absence must not go unexplained.
void report_failure(const std::filesystem::path& path) {
    std::fprintf(stderr,
                 "pixaro: cannot save the screenshot %s; make PIXARO_SCREENSHOT name a folder "
                 "you can write to\n",
                 path.c_str());
}

}  // namespace

void save_screenshot(HWND window) {
    std::string folder = screenshot_folder();
    if (folder.empty()) return;
    std::vector<gdi::COLORREF> pixels = copy_framebuffer(*window);
    std::vector<uint8_t> png = encode_png(window->client_width, window->client_height, pixels);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path path = next_screenshot_path(folder);
    if (error || !write_file(path, png)) report_failure(path);
}

}  // namespace platform::windowing
