// platform/windowing sdl backend, native windows: creating, destroying, showing and
// raising SDL windows, and the list of the display's windows.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

// The display's windows, in creation order; used on the display's thread only.
std::vector<SdlWindow*> windows;

// Keeps the enlarged window centred where the client-sized one would have been.
int zoomed_position(int position, int size, int zoom) {
    return std::max(0, position - size * (zoom - 1) / 2);
}

}  // namespace

NativeWindow* create_sdl_window(HWND owner, const NativeWindowShape& shape) {
    uint32_t flags = SDL_WINDOW_HIDDEN | (shape.popup ? SDL_WINDOW_BORDERLESS : 0);
    int zoom = zoom_for(shape);
    SDL_Window* window =
        SDL_CreateWindow(windows_1252_to_utf8(shape.title).c_str(),
                         zoomed_position(shape.x, shape.client_width, zoom),
                         zoomed_position(shape.y, shape.client_height, zoom),
                         shape.client_width * zoom, shape.client_height * zoom, flags);
    if (window == nullptr) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, 0);  // black, as the framebuffer starts
    auto* native = new SdlWindow;
    native->owner = owner;
    native->window = window;
    native->zoom = zoom;
    SDL_SetWindowData(window, WINDOW_DATA_NAME, native);
    watch_wayland_display(window);
    windows.push_back(native);
    return native;
}

void destroy_sdl_window(NativeWindow* native) {
    auto* sdl_window = static_cast<SdlWindow*>(native);
    std::erase(windows, sdl_window);
    note_window_destroyed(sdl_window->window);
    SDL_DestroyWindow(sdl_window->window);
    delete sdl_window;
}

void show_sdl(NativeWindow* native, bool visible) {
    SDL_Window* window = static_cast<SdlWindow*>(native)->window;
    if (visible) {
        SDL_ShowWindow(window);
    } else {
        SDL_HideWindow(window);
    }
}

void raise_sdl(NativeWindow* native) {
    SDL_RaiseWindow(static_cast<SdlWindow*>(native)->window);
}

SdlWindow* native_of(uint32_t window_id) {
    SDL_Window* window = SDL_GetWindowFromID(window_id);
    if (window == nullptr) return nullptr;
    return static_cast<SdlWindow*>(SDL_GetWindowData(window, WINDOW_DATA_NAME));
}

void close_all_windows() {
    for (SdlWindow* native : windows)
        report_close(native->owner);
}

}  // namespace platform::windowing::sdl
