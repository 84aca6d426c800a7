// platform/windowing sdl key codes: SDL scancodes (physical keys, US positions) to the
// virtual-key codes that key messages carry.
#include <SDL.h>

#include <array>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

// Pairs a key with a virtual-key code that cannot be computed from a run of scancodes; several
// scancodes share one code (Return and keypad Enter, left and right Ctrl, Shift and Alt), so a key
// message cannot tell them apart.
struct KeyCode {
    SDL_Scancode scancode;
    uint32_t vk;
};

// The count must match the entries (64 now): fewer entries would leave zeroed pairs at the end.
// F13..F24 are listed one by one as VK_F1 plus 12 to 23, so F13 gives VK_F1 + 12.
constexpr std::array<KeyCode, 64> FIXED_KEYS = {{
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_KP_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_F13, VK_F1 + 12},
    {SDL_SCANCODE_F14, VK_F1 + 13},
    {SDL_SCANCODE_F15, VK_F1 + 14},
    {SDL_SCANCODE_F16, VK_F1 + 15},
    {SDL_SCANCODE_F17, VK_F1 + 16},
    {SDL_SCANCODE_F18, VK_F1 + 17},
    {SDL_SCANCODE_F19, VK_F1 + 18},
    {SDL_SCANCODE_F20, VK_F1 + 19},
    {SDL_SCANCODE_F21, VK_F1 + 20},
    {SDL_SCANCODE_F22, VK_F1 + 21},
    {SDL_SCANCODE_F23, VK_F1 + 22},
    {SDL_SCANCODE_F24, VK_F1 + 23},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_SYSREQ, VK_SNAPSHOT},
}};

// Keypad 1..9, 0 and the decimal point: with NumLock on, without.
struct KeypadKey {
    // The keypad digit, VK_NUMPAD0 + n, or VK_DECIMAL for the point.
    uint32_t num_lock_on;
    // The navigation key printed on the same keypad key; keypad 5 has none and gives VK_CLEAR.
    uint32_t num_lock_off;
};
// The order must follow SDL's run KP_1..KP_9, KP_0, KP_PERIOD, because virtual_key indexes it by
// scancode - SDL_SCANCODE_KP_1: keypad 0 is index 9, giving VK_NUMPAD0 with NumLock on and
// VK_INSERT with it off.
constexpr std::array<KeypadKey, 11> KEYPAD_KEYS = {{{VK_NUMPAD0 + 1, VK_END},
                                                    {VK_NUMPAD0 + 2, VK_DOWN},
                                                    {VK_NUMPAD0 + 3, VK_NEXT},
                                                    {VK_NUMPAD0 + 4, VK_LEFT},
                                                    {VK_NUMPAD0 + 5, VK_CLEAR},
                                                    {VK_NUMPAD0 + 6, VK_RIGHT},
                                                    {VK_NUMPAD0 + 7, VK_HOME},
                                                    {VK_NUMPAD0 + 8, VK_UP},
                                                    {VK_NUMPAD0 + 9, VK_PRIOR},
                                                    {VK_NUMPAD0, VK_INSERT},
                                                    {VK_DECIMAL, VK_DELETE}}};

// SDL numbers these keys in runs: A..Z, 1..9 then 0, F1..F12, keypad 1..9, 0, period.
bool in_run(int scancode, SDL_Scancode first, SDL_Scancode last) {
    // Inclusive at both ends, and correct only because SDL numbers each run without gaps.
    return scancode >= first && scancode <= last;
}

}  // namespace

// Runs are tried before the table. The digits are split because SDL puts 0 after 9, while the
// codes are the ASCII characters '0'..'9'. num_lock affects only the keypad run.
uint32_t virtual_key(int scancode, bool num_lock) {
    if (in_run(scancode, SDL_SCANCODE_A, SDL_SCANCODE_Z)) {
        // SDL_SCANCODE_C is two past A, so it gives 'A' + 2 = 'C'.
        return 'A' + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
    }
    if (in_run(scancode, SDL_SCANCODE_1, SDL_SCANCODE_9)) {
        return '1' + static_cast<uint32_t>(scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) return '0';
    if (in_run(scancode, SDL_SCANCODE_F1, SDL_SCANCODE_F12)) {
        return VK_F1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
    }
    if (in_run(scancode, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_PERIOD)) {
        const KeypadKey& key = KEYPAD_KEYS[static_cast<std::size_t>(scancode - SDL_SCANCODE_KP_1)];
        return num_lock ? key.num_lock_on : key.num_lock_off;
    }
    // A linear search; the first pair with the scancode wins.
    for (const KeyCode& key : FIXED_KEYS) {
        if (key.scancode == scancode) return key.vk;
    }
    // 0 means no virtual key: key_down and key_up in events.cpp then report nothing, though
    // key_down still records the modifiers.
    return 0;
}

}  // namespace platform::windowing::sdl
