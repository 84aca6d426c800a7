// platform/windowing sdl backend, events: waiting for SDL events and waking that wait
// from other threads, and SDL keyboard, text and window events turned into reports (key
// messages, characters, close requests, exposure); mouse events go to mouse.cpp.
//
// The Print key saves a screenshot (see save_screenshot); programs get no key byte
// for it in any case.
//
// Characters: printable ones come from SDL_TEXTINPUT; SDL sends none for Return,
// Escape, Back, Tab or Ctrl+letter, so those come from the key event as its typed
// character. Text typed while Ctrl or Alt is down is dropped, so a combination never
// types twice and Alt combinations type nothing.
//
// AltGr: on layouts where the right Alt is AltGr (German, French, ...) SDL reports it as
// a right Alt, and the text event that follows the key carries the AltGr character. A
// key pressed with the right Alt alone whose text is such a character counts as pressed
// with Ctrl+Alt (as the platform reports AltGr) and its character is delivered.
//
// On Wayland a window that gains or loses the keyboard is presented again. SDL has
// libdecor draw the window's frame, on surfaces of its own that take their new picture
// only with the window's next commit, and libdecor throws the frame's old picture away as
// it draws the frame for the window's new state (active or not): a program that draws
// nothing more would show no frame, and so no close box, until it draws again.
//
// Keys SDL delivers for no window of its own are for the window that last had the
// keyboard: on Wayland the compositor sends keys only to the client it gave the keyboard
// to, but it may give it to a surface SDL does not know. Weston gives it to the surface
// clicked, the title bar libdecor draws above the window included, and SDL then counts
// the window as having lost the keyboard.
//
// SDL sends a key's text right after the key-down event that typed it, so the text
// takes that event's modifiers. The modifier state of the moment the text is handled
// would be wrong whenever later key events were pumped in the same batch (a program
// that was busy for a while): a letter typed just before Ctrl was pressed would be
// lost, and Alt+letter released quickly would type the letter.
#include <SDL.h>

#include <atomic>
#include <string_view>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

// The backend's own wake-up event, and whether one is queued; used from any thread.
std::atomic<uint32_t> wake_event_type{0};
std::atomic<bool> wake_pending{false};

// The modifiers of the last key-down event handled, and whether its text is an AltGr
// character to deliver; used on the display's thread only.
uint8_t last_key_down_modifiers = 0;
bool altgr_text_pending = false;

// The SDL window that last gained the keyboard; used on the display's thread only.
uint32_t keyboard_window_id = 0;

HWND owner_of(uint32_t window_id) {
    SdlWindow* native = native_of(window_id);
    return native != nullptr ? native->owner : nullptr;
}

// The window a keyboard event is for, also when SDL names none.
HWND keyboard_owner(uint32_t window_id) {
    return owner_of(window_id != 0 ? window_id : keyboard_window_id);
}

uint8_t modifier_bits(uint16_t keymod) {
    return static_cast<uint8_t>(((keymod & KMOD_SHIFT) != 0 ? MOD_SHIFT_DOWN : 0) |
                                ((keymod & KMOD_CTRL) != 0 ? MOD_CONTROL_DOWN : 0) |
                                ((keymod & KMOD_ALT) != 0 ? MOD_ALT_DOWN : 0));
}

bool types_without_text_input(uint32_t vk) {
    return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB;
}

// The character a key event types itself (SDL sends no text for it), or -1.
int16_t key_event_char(uint32_t vk, uint8_t modifiers) {
    if ((modifiers & MOD_CONTROL_DOWN) != 0 || types_without_text_input(vk)) {
        return us_layout_char(vk, modifiers);
    }
    return -1;
}

// SDL queues a key's text right behind its key event: the next queued event tells.
bool types_altgr_character(const SDL_KeyboardEvent& key, uint32_t vk) {
    uint16_t held = key.keysym.mod;
    if ((held & KMOD_RALT) == 0 || (held & (KMOD_LALT | KMOD_CTRL)) != 0) return false;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT) {
        return false;
    }
    return is_altgr_text(vk, (held & KMOD_SHIFT) != 0, static_cast<uint32_t>(key.keysym.sym),
                         next.text.text);
}

void key_down(const SDL_KeyboardEvent& key) {
    HWND window = keyboard_owner(key.windowID);
    uint32_t vk = virtual_key(key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0);
    uint8_t modifiers = modifier_bits(key.keysym.mod);
    altgr_text_pending = vk != 0 && types_altgr_character(key, vk);
    if (altgr_text_pending) modifiers |= MOD_CONTROL_DOWN;
    last_key_down_modifiers = modifiers;
    if (window == nullptr || vk == 0) return;
    report_key_down(window, vk, modifiers, key_event_char(vk, modifiers), key.repeat != 0);
}

void key_up(const SDL_KeyboardEvent& key) {
    HWND window = keyboard_owner(key.windowID);
    uint32_t vk = virtual_key(key.keysym.scancode, (key.keysym.mod & KMOD_NUM) != 0);
    if (window == nullptr || vk == 0) return;
    report_key_up(window, vk, modifier_bits(key.keysym.mod));
}

void text_input(const SDL_TextInputEvent& text) {
    HWND window = keyboard_owner(text.windowID);
    uint8_t modifiers = last_key_down_modifiers;
    bool altgr = altgr_text_pending;
    altgr_text_pending = false;
    if (window == nullptr || (!altgr && (modifiers & (MOD_CONTROL_DOWN | MOD_ALT_DOWN)) != 0)) {
        return;
    }
    for (char byte : utf8_to_windows_1252(text.text)) {
        report_char(window, static_cast<uint8_t>(byte), modifiers);
    }
}

// Where the program draws the window's frame itself (Wayland), the frame drawn anew for a
// change of state shows only with the window's next commit: the window is presented again.
void show_frame_change(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::string_view(driver) == "wayland") SDL_UpdateWindowSurface(window);
}

void window_event(const SDL_WindowEvent& event) {
    SdlWindow* native = native_of(event.windowID);
    if (native == nullptr) return;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            keyboard_window_id = event.windowID;
            show_frame_change(native->window);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            show_frame_change(native->window);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            report_close(native->owner);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            SDL_UpdateWindowSurface(native->window);  // what was presented, at once
            report_expose(native->owner, nullptr);    // and a repaint from the owner
            break;
        default:
            break;
    }
}

void handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            key_down(event.key);
            break;
        case SDL_KEYUP:
            key_up(event.key);
            break;
        case SDL_TEXTINPUT:
            text_input(event.text);
            break;
        case SDL_WINDOWEVENT:
            window_event(event.window);
            break;
        case SDL_QUIT:
            end_process_if_display_lost();  // SDL's word for a compositor that has gone
            close_all_windows();
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            mouse_event(event);
            break;
        default:
            break;
    }
}

// The Print key asks for a screenshot of the window that has the keyboard.
bool is_screenshot_key(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
           event.key.keysym.scancode == SDL_SCANCODE_PRINTSCREEN;
}

void save_screenshot_for(const SDL_KeyboardEvent& key) {
    HWND window = keyboard_owner(key.windowID);
    if (window != nullptr) save_screenshot(window);
}

}  // namespace

bool start_events() {
    uint32_t type = SDL_RegisterEvents(1);
    if (type == static_cast<uint32_t>(-1)) return false;
    wake_event_type = type;
    wake_pending = false;
    keyboard_window_id = 0;  // SDL numbers the windows of each start from 1 again
    return true;
}

void wait_sdl_events(uint32_t timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) == 0) return;
    uint32_t wake_type = wake_event_type;
    do {
        if (event.type == wake_type) {
            wake_pending = false;
            continue;
        }
        if (is_screenshot_key(event)) save_screenshot_for(event.key);
        handle_event(event);
    } while (SDL_PollEvent(&event) != 0);
}

// One wake-up event at a time is enough: the waiter looks at its queue after any event.
void wake_sdl() {
    if (wake_pending.exchange(true)) return;
    SDL_Event event{};
    event.type = wake_event_type;
    if (SDL_PushEvent(&event) != 1) wake_pending = false;
}

}  // namespace platform::windowing::sdl
