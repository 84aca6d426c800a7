// platform/windowing sdl backend internals: the native window record and the helpers
// shared by the backend's files (event translation, key codes, text conversion).
// Only files under platform/windowing/sdl include SDL itself; this header does not, so
// that the text conversion can be tested without it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windowing/display.h"

struct SDL_Window;
union SDL_Event;

namespace platform::windowing::sdl {

struct SdlWindow final : NativeWindow {
    SDL_Window* window = nullptr;
    int zoom = 1;                  // each client pixel shows as zoom x zoom screen pixels
    std::vector<uint8_t> scratch;  // a presented area in the window's pixel format
};

// Turns one SDL event into reports; wake_event_type is the backend's own wake-up event.
void handle_event(const SDL_Event& event, uint32_t wake_event_type);
// Every native window of the display, for events that address them all.
void close_all_windows();
// From now on a lost connection to the display ends the process with one line on
// standard error and status 1 (x11 only; other drivers are left as they are).
void end_process_on_display_loss(std::string_view video_driver);

// The virtual-key code of a key by its SDL scancode, 0 for none. Keypad keys with
// NumLock off are the cursor-block keys they are labelled with.
uint32_t virtual_key(int scancode, bool num_lock);

// UTF-8 text as Windows-1252 bytes; characters without such a byte are dropped.
std::string utf8_to_windows_1252(std::string_view utf8);
// Windows-1252 bytes as UTF-8 (the five unassigned bytes become U+FFFD).
std::string windows_1252_to_utf8(std::string_view bytes);

}  // namespace platform::windowing::sdl
