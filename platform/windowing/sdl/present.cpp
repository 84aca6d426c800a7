// platform/windowing sdl backend, presenting: framebuffer pixels copied into a window's
// surface, in the surface's format and enlarged by the window's zoom, and pushed to the
// screen.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

// Repeats each pixel of a converted area zoom times across and each row zoom times down.
void enlarge(const uint8_t* source, int width, int height, int bytes_per_pixel, int zoom,
             uint8_t* target, int target_pitch) {
    std::size_t row_bytes = static_cast<std::size_t>(width) * zoom * bytes_per_pixel;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<std::size_t>(y) * width * bytes_per_pixel;
        uint8_t* first = target + static_cast<std::size_t>(y) * zoom * target_pitch;
        uint8_t* out = first;
        for (int x = 0; x < width; ++x, in += bytes_per_pixel) {
            for (int copy = 0; copy < zoom; ++copy, out += bytes_per_pixel)
                std::memcpy(out, in, bytes_per_pixel);
        }
        for (int copy = 1; copy < zoom; ++copy)
            std::memcpy(first + static_cast<std::size_t>(copy) * target_pitch, first, row_bytes);
    }
}

}  // namespace

// COLORREF pixels have red in the low byte: SDL's ABGR8888.
void present_sdl(NativeWindow* native, const gdi::RECT& area,
                 std::span<const gdi::COLORREF> pixels) {
    auto* sdl_window = static_cast<SdlWindow*>(native);
    SDL_Surface* surface = SDL_GetWindowSurface(sdl_window->window);
    int zoom = sdl_window->zoom;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (surface == nullptr || area.left < 0 || area.top < 0 || area.right * zoom > surface->w ||
        area.bottom * zoom > surface->h ||
        pixels.size() < static_cast<std::size_t>(width) * height) {
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    int bytes_per_pixel = surface->format->BytesPerPixel;
    auto* target = static_cast<uint8_t*>(surface->pixels) + area.top * zoom * surface->pitch +
                   area.left * zoom * bytes_per_pixel;
    if (zoom == 1) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4,
                          surface->format->format, target, surface->pitch);
    } else {
        std::vector<uint8_t>& converted = sdl_window->scratch;
        converted.resize(static_cast<std::size_t>(width) * height * bytes_per_pixel);
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ABGR8888, pixels.data(), width * 4,
                          surface->format->format, converted.data(), width * bytes_per_pixel);
        enlarge(converted.data(), width, height, bytes_per_pixel, zoom, target, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect rect{area.left * zoom, area.top * zoom, width * zoom, height * zoom};
    SDL_UpdateWindowSurfaceRects(sdl_window->window, &rect, 1);
}

}  // namespace platform::windowing::sdl
