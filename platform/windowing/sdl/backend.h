// platform/windowing sdl backend internals: the native window record and what the
// backend's files share. The backend is split by role: video start-up and the table of
// operations (video.cpp), screen metrics and zoom (metrics.cpp), native windows
// (windows.cpp), presenting (present.cpp), the event wait and event translation
// (events.cpp), mouse events (mouse.cpp), key codes (keymap.cpp), text conversion (text.cpp) and
// losing the display (display_loss.cpp). Only files under platform/windowing/sdl include SDL
// itself; this header does not, so that the text conversion can be tested without it.
#pragma once

#include <signal.h>

#include <cstdint>
#include <span>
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
    gdi::POINT pointer{};          // where the mouse last was, in client pixels
    WPARAM buttons = 0;            // MK_ bits of the mouse buttons held
};

// The name under which an SDL window keeps its SdlWindow.
inline constexpr const char* WINDOW_DATA_NAME = "pixaro";

// An environment variable's value, empty when unset.
std::string_view environment(const char* name);

// Video start-up (video.cpp) uses these from the other roles.
ScreenMetrics desktop_metrics();
// Readies event handling for a new start of SDL video; false when SDL has no event type
// left for the wake-up.
bool start_events();

// The Display operations, by role.
NativeWindow* create_sdl_window(HWND owner, const NativeWindowShape& shape);
void destroy_sdl_window(NativeWindow* native);
void show_sdl(NativeWindow* native, bool visible);
void raise_sdl(NativeWindow* native);
void present_sdl(NativeWindow* native, const gdi::RECT& area,
                 std::span<const gdi::COLORREF> pixels);
void wait_sdl_events(uint32_t timeout_ms);
void wake_sdl();

// The largest zoom up to the wanted one at which the window still fits the screen.
int zoom_for(const NativeWindowShape& shape);
// The native window of an SDL window id, null for none of ours.
SdlWindow* native_of(uint32_t window_id);
// Every native window of the display, for events that address them all.
void close_all_windows();
// ---- Losing the display (display_loss.cpp) ----
// Before SDL starts video_driver: the display's failures end the process with one line
// (x11), libwayland's own messages are silenced (wayland), and an idle connection keeps
// an X server that resets with its last client from resetting under the program.
void prepare_for_display(std::string_view video_driver);
// Ends the process with one line when the display or compositor has gone; returns
// when it is still there.
void end_process_if_display_lost();
void watch_wayland_display(SDL_Window* window);  // the compositor connection to check
void forget_wayland_display();                   // as SDL shuts down
// Before the program destroys a window itself: errors naming it are not the display's.
void note_window_destroyed(SDL_Window* window);

// Blocks SIGPIPE on this thread while it lives: a write to a display that has gone then
// fails and is reported as a lost connection. A SIGPIPE left pending is discarded.
class BrokenPipeBlock {
  public:
    BrokenPipeBlock();
    ~BrokenPipeBlock();
    BrokenPipeBlock(const BrokenPipeBlock&) = delete;
    BrokenPipeBlock& operator=(const BrokenPipeBlock&) = delete;

  private:
    sigset_t before_;
};

// Mouse motion, button and wheel events turned into reports (mouse.cpp).
void mouse_event(const SDL_Event& event);

// The virtual-key code of a key by its SDL scancode, 0 for none. Keypad keys with
// NumLock off are the cursor-block keys they are labelled with.
uint32_t virtual_key(int scancode, bool num_lock);

// UTF-8 text as Windows-1252 bytes; characters without such a byte are dropped.
std::string utf8_to_windows_1252(std::string_view utf8);
// Whether text typed while the right Alt alone is held is a character that the layout's
// AltGr types (German AltGr+Q: "@") rather than the key's own character typed beside a
// plain Alt. key_symbol is the layout's symbol for the key (SDL's key code).
bool is_altgr_text(uint32_t vk, bool shift, uint32_t key_symbol, std::string_view text);
// Windows-1252 bytes as UTF-8 (the five unassigned bytes become U+FFFD).
std::string windows_1252_to_utf8(std::string_view bytes);

}  // namespace platform::windowing::sdl
