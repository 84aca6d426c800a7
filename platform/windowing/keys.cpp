// platform/windowing keys: the characters a US keyboard layout types for a virtual key
// and the Shift/Ctrl/Alt state.
#include <array>

#include "platform/windowing.h"

namespace platform::windowing {

namespace {

// The marker for a key that types no character; it is negative, so callers can test for it with a
// sign check, and Ctrl+Shift+2's 0 stays distinct from it.
constexpr int16_t NONE = -1;

// An OEM key's character without and with Shift.
struct OemKey {
    uint32_t vk;
    char plain;
    char shifted;
};
// Searched one entry at a time by plain_char; VK_OEM_102 types the same pair as VK_OEM_5.
constexpr std::array<OemKey, 12> OEM_KEYS = {{{VK_OEM_1, ';', ':'},
                                              {VK_OEM_PLUS, '=', '+'},
                                              {VK_OEM_COMMA, ',', '<'},
                                              {VK_OEM_MINUS, '-', '_'},
                                              {VK_OEM_PERIOD, '.', '>'},
                                              {VK_OEM_2, '/', '?'},
                                              {VK_OEM_3, '`', '~'},
                                              {VK_OEM_4, '[', '{'},
                                              {VK_OEM_5, '\\', '|'},
                                              {VK_OEM_6, ']', '}'},
                                              {VK_OEM_7, '\'', '"'},
                                              {VK_OEM_102, '\\', '|'}}};

// Indexed by the digit key's offset from '0': Shift+'1' is index 1, giving '!', and Shift+'0' is
// index 0, giving ')'.
constexpr std::array<char, 10> SHIFTED_DIGITS = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

bool is_letter(uint32_t vk) {
    return vk >= 'A' && vk <= 'Z';
}
bool is_digit(uint32_t vk) {
    return vk >= '0' && vk <= '9';
}
bool is_keypad_digit(uint32_t vk) {
    return vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9;
}

int16_t keypad_char(uint32_t vk) {
    // Keypad digits are taken as ten consecutive codes from VK_NUMPAD0, so VK_NUMPAD0 + 7 gives
    // '0' + 7, which is '7'; Shift has no effect on the keypad.
    if (is_keypad_digit(vk)) return static_cast<int16_t>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_MULTIPLY:
            return '*';
        case VK_ADD:
            return '+';
        case VK_SUBTRACT:
            return '-';
        case VK_DECIMAL:
            return '.';
        case VK_DIVIDE:
            return '/';
        default:
            return NONE;
    }
}

// The control characters of Ctrl combinations (Shift matters only where it says).
int16_t control_char(uint32_t vk, bool shift) {
    // Letters give 1 to 26 whether or not Shift is held: Ctrl+A gives 1 and Ctrl+Z gives 26.
    if (is_letter(vk)) return static_cast<int16_t>(vk - 'A' + 1);
    switch (vk) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
        case VK_OEM_102:
            return 28;
        case VK_OEM_6:
            return 29;
        case '2':
            // Ctrl+Shift+2 types character 0, which is a real character and not NONE; without
            // Shift the key types nothing.
            return shift ? 0 : NONE;
        case '6':
            return shift ? 30 : NONE;
        case VK_OEM_MINUS:
            return shift ? 31 : NONE;
        case VK_RETURN:
            return 10;
        case VK_BACK:
            return 127;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return ' ';
        default:
            return NONE;
    }
}

int16_t plain_char(uint32_t vk, bool shift) {
    // Letter keys are uppercase ASCII, so Shift returns vk unchanged, and without Shift 'A'
    // becomes 'a'.
    if (is_letter(vk)) return static_cast<int16_t>(shift ? vk : vk - 'A' + 'a');
    if (is_digit(vk)) return static_cast<int16_t>(shift ? SHIFTED_DIGITS[vk - '0'] : vk);
    for (const OemKey& key : OEM_KEYS) {
        if (key.vk == vk) return static_cast<int16_t>(shift ? key.shifted : key.plain);
    }
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return 13;
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        default:
            // The keypad table is the last resort, and it returns NONE for every other key.
            return keypad_char(vk);
    }
}

}  // namespace

int16_t us_layout_char(uint32_t vk, uint8_t modifiers) {
    // Alt is checked before Ctrl, so Ctrl+Alt combinations type nothing either.
    if ((modifiers & MOD_ALT_DOWN) != 0) return NONE;
    bool shift = (modifiers & MOD_SHIFT_DOWN) != 0;
    // With Ctrl held, only the control table applies, and Shift is passed on for its few
    // Shift-dependent entries.
    if ((modifiers & MOD_CONTROL_DOWN) != 0) return control_char(vk, shift);
    return plain_char(vk, shift);
}

}  // namespace platform::windowing
