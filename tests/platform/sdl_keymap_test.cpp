// Tests of the sdl display's key codes and text conversion: physical keys (SDL
// scancodes, which are USB usage numbers) to virtual-key codes, and typed UTF-8 text to
// the Windows-1252 bytes of character messages. No display is opened.
#include <gtest/gtest.h>

#include <string>

#include "platform/windowing.h"
#include "windowing/sdl/backend.h"

namespace {

using namespace platform::windowing;

struct KeyCase {
    const char* name;
    int scancode;  // USB usage number, as SDL numbers its scancodes
    bool num_lock;
    uint32_t vk;
};

TEST(SdlKeymap, PhysicalKeysGiveTheirVirtualKeys) {
    const KeyCase cases[] = {
        {"A", 4, false, 'A'},
        {"Z", 29, false, 'Z'},
        {"1", 30, false, '1'},
        {"0", 39, false, '0'},
        {"F1", 58, false, VK_F1},
        {"F12", 69, false, VK_F1 + 11},
        {"F13", 104, false, VK_F1 + 12},
        {"F24", 115, false, VK_F1 + 23},
        {"Pause", 72, false, VK_PAUSE},
        {"keypad 1, NumLock on", 89, true, VK_NUMPAD0 + 1},
        {"keypad 1, NumLock off", 89, false, VK_END},
        {"keypad 5, NumLock off", 93, false, VK_CLEAR},
        {"keypad 0, NumLock off", 98, false, VK_INSERT},
        {"keypad point, NumLock on", 99, true, VK_DECIMAL},
        {"keypad +", 87, false, VK_ADD},
        {"keypad Enter", 88, false, VK_RETURN},
        {"the key beside left Shift", 100, false, VK_OEM_102},
        {"Apps", 101, false, VK_APPS},
        {"left Alt", 226, false, VK_MENU},
        {"right Ctrl", 228, false, VK_CONTROL},
        {"no key", 0, false, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(sdl::virtual_key(c.scancode, c.num_lock), c.vk)
            << c.name << " (scancode " << c.scancode << ", NumLock " << c.num_lock << ")";
    }
}

TEST(SdlText, TypedTextBecomesWindows1252AndUnmappableCharactersAreDropped) {
    struct TextCase {
        const char* name;
        std::string utf8;
        std::string bytes;
    };
    const TextCase cases[] = {
        {"ASCII", "aZ~", "aZ~"},
        {"Latin-1 letters", "\xC3\xA9\xC3\xA4", "\xE9\xE4"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"Greek alpha has no byte",
         "a\xCE\xB1"
         "b",
         "ab"},
        {"a lone continuation byte is dropped",
         "a\x80"
         "b",
         "ab"},
        {"a cut sequence is dropped", "a\xE2\x82", "a"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(sdl::utf8_to_windows_1252(c.utf8), c.bytes) << c.name;
    }
}

// The events SDL delivers for a key pressed beside the right Alt (taken from SDL 2.26
// under X11): the key's scancode and the layout's symbol for it, with KMOD_RALT, then the
// text. German AltGr+Q, +7 and +ß type @ { \; a US layout's right Alt is a plain Alt,
// whose text is the key's own character.
TEST(SdlKeymap, AltGrTextIsToldFromThePlainAltsText) {
    struct AltGrCase {
        const char* name;
        int scancode;
        bool shift;
        uint32_t key_symbol;
        const char* text;
        bool altgr;
    };
    const AltGrCase cases[] = {
        {"German AltGr+Q", 20, false, 'q', "@", true},
        {"German AltGr+7", 36, false, '7', "{", true},
        {"German AltGr+sharp s", 45, false, 0xDF, "\\", true},
        {"German AltGr+E (euro)", 8, false, 'e', "\xE2\x82\xAC", true},
        {"French AltGr+0", 39, false, 0xE0, "@", true},
        {"German AltGr+Greek omega (no byte)", 20, true, 'q', "\xCE\xA9", false},
        {"US right Alt+Q", 20, false, 'q', "q", false},
        {"US right Alt+Shift+Q", 20, true, 'q', "Q", false},
        {"US right Alt+Shift+7", 36, true, '7', "&", false},
        {"US right Alt+minus", 45, false, '-', "-", false},
        {"German right Alt+Y key (z)", 28, false, 'z', "z", false},
    };
    for (const AltGrCase& c : cases) {
        uint32_t vk = platform::windowing::sdl::virtual_key(c.scancode, false);
        EXPECT_EQ(platform::windowing::sdl::is_altgr_text(vk, c.shift, c.key_symbol, c.text),
                  c.altgr)
            << c.name;
    }
}

}  // namespace
