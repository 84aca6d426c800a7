// pixaro keyboard: the key byte queue (a 32-slot ring buffer under key_lock), the hook
// that turns the window's key and close messages into bytes, key translation for keys
// that type no character, polling, reading and delay. The window thread writes the
// queue; the program thread reads it. key_lock is never held together with draw_lock.

#include "state.h"

namespace pixaro {

namespace {

using windowing::HWND;
using windowing::LPARAM;
using windowing::LRESULT;
using windowing::UINT;
using windowing::WPARAM;

// Since head equal to tail means empty, at most 31 of the 32 slots ever hold waiting bytes.
constexpr int32_t KEY_BUFFER_SIZE = 32;
constexpr uint8_t CLOSE_CODE = 107;

// Indices run from 1 to 32 and slot 0 is never used. A push that makes tail meet head drops the
// oldest entry, so a full queue never looks empty.
struct KeyQueue {
    std::array<uint8_t, KEY_BUFFER_SIZE + 1> buffer{};  // slots 1 to 32
    std::atomic<int32_t> head{0};                       // oldest unread byte
    std::atomic<int32_t> tail{0};                       // slot the next byte goes to
    threads::CRITICAL_SECTION lock;
};

// The window thread writes this through key_hook and the program thread reads it through read_key.
// head and tail are atomic so key_pressed can compare them without the lock.
KeyQueue keys;

struct Modifiers {
    bool shift;
    bool ctrl;
    bool alt;
};

void key_reset() {
    keys.head.store(1);
    keys.tail.store(1);
}

// Example: 31 becomes 32, and 32 wraps to 1.
int32_t advanced(int32_t index) {
    return index + 1 > KEY_BUFFER_SIZE ? 1 : index + 1;
}

// This is a load followed by a store, not one atomic step. The callers that move an index hold
// keys.lock.
void key_advance(std::atomic<int32_t>& index) {
    index.store(advanced(index.load()));
}

// Example: from head 1 and tail 1, thirty-one pushes leave tail at 32. The thirty-second push
// writes slot 32, tail wraps to 1 and meets head, so slot 1 is dropped and head becomes 2.
void key_push(uint8_t byte) {
    threads::SectionGuard guard(keys.lock);
    keys.buffer[keys.tail.load()] = byte;
    key_advance(keys.tail);
    if (keys.tail.load() != keys.head.load()) return;
    // The write caught up with the oldest byte: drop it, with its code byte if it is 0.
    if (keys.buffer[keys.head.load()] == 0) key_advance(keys.head);
    key_advance(keys.head);
}

// A key that types no character goes in as two bytes, a 0 followed by a code.
void key_push_extended(uint8_t code) {
    key_push(0);
    key_push(code);
}

// The platform's key state is negative exactly when the key is down.
bool is_down(uint32_t vk) {
    return windowing::get_key_state(vk) < 0;
}

// Each cursor key has one code for Ctrl, one for Alt and one for neither. Shift does not change
// the code.
struct CursorKey {
    uint32_t vk;
    uint8_t ctrl, alt, neither;
};
constexpr std::array<CursorKey, 10> CURSOR_KEYS = {{{windowing::VK_PRIOR, 132, 153, 73},
                                                    {windowing::VK_NEXT, 118, 161, 81},
                                                    {windowing::VK_END, 117, 165, 79},
                                                    {windowing::VK_HOME, 119, 164, 71},
                                                    {windowing::VK_LEFT, 115, 155, 75},
                                                    {windowing::VK_UP, 141, 152, 72},
                                                    {windowing::VK_RIGHT, 116, 157, 77},
                                                    {windowing::VK_DOWN, 145, 160, 80},
                                                    {windowing::VK_INSERT, 146, 162, 82},
                                                    {windowing::VK_DELETE, 147, 163, 83}}};

// Keypad operators get a code only with Ctrl or Alt. Without them the typed character arrives
// through WM_CHAR.
struct KeypadOperator {
    uint32_t vk;
    uint8_t ctrl, alt;
};
constexpr std::array<KeypadOperator, 5> KEYPAD_OPERATORS = {{{windowing::VK_MULTIPLY, 149, 70},
                                                             {windowing::VK_ADD, 144, 78},
                                                             {windowing::VK_SUBTRACT, 142, 74},
                                                             {windowing::VK_DECIMAL, 150, 114},
                                                             {windowing::VK_DIVIDE, 148, 69}}};

// Alt with 'A' to 'Z'.
constexpr std::array<uint8_t, 26> ALT_LETTER_CODES = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

constexpr uint32_t VK_F10 = windowing::VK_F1 + 9;
constexpr uint32_t VK_F12 = windowing::VK_F1 + 11;

// F1 to F12: Shift first, then Ctrl, then Alt.
uint8_t function_key_code(uint32_t vk, Modifiers m) {
    // F1 to F10 and F11 to F12 take separate offsets. Only the first modifier found down counts,
    // checked in the order Shift, Ctrl, Alt.
    bool low = vk <= VK_F10;
    int32_t offset = m.shift  ? (low ? -28 : 13)
                     : m.ctrl ? (low ? -18 : 15)
                     : m.alt  ? (low ? -8 : 17)
                              : (low ? -53 : 11);
    return static_cast<uint8_t>(static_cast<int32_t>(vk) + offset);
}

// The single keys; true when vk is one of them.
bool translate_single_key(uint32_t vk, Modifiers m) {
    // Every case returns true even when it pushes nothing, so these keys never reach
    // translate_modified_key. Plain Backspace, Tab, Return and Space come in as characters through
    // WM_CHAR.
    switch (vk) {
        case windowing::VK_BACK:
            if (m.alt) key_push_extended(14);
            return true;
        case windowing::VK_TAB:
            if (m.ctrl) key_push(30);
            return true;
        // Clear and Apps push a pair on every press, whatever the modifiers.
        case windowing::VK_CLEAR:
            key_push_extended(m.ctrl ? 143 : 76);
            return true;
        case windowing::VK_RETURN:
            if (m.alt) key_push_extended(166);
            return true;
        case windowing::VK_PAUSE:
            // Ctrl+Pause without Alt pushes nothing.
            if (m.alt) {
                key_push_extended(169);
            } else if (!m.ctrl) {
                key_push_extended(12);
            }
            return true;
        case windowing::VK_SPACE:
            if (m.alt) key_push_extended(11);
            return true;
        case windowing::VK_APPS:
            key_push_extended(151);
            return true;
        default:
            return false;
    }
}

// The cursor block, keypad operators and function keys; true when vk is one of them.
bool translate_table_key(uint32_t vk, Modifiers m) {
    for (const CursorKey& key : CURSOR_KEYS) {
        if (key.vk != vk) continue;
        // Ctrl is checked before Alt, so with both down the Ctrl code is used.
        key_push_extended(m.ctrl ? key.ctrl : m.alt ? key.alt : key.neither);
        return true;
    }
    for (const KeypadOperator& key : KEYPAD_OPERATORS) {
        if (key.vk != vk) continue;
        if (m.ctrl) {
            key_push_extended(key.ctrl);
        } else if (m.alt) {
            key_push_extended(key.alt);
        }
        return true;
    }
    if (vk >= windowing::VK_F1 && vk <= VK_F12) {
        key_push_extended(function_key_code(vk, m));
        return true;
    }
    return false;
}

bool is_digit_key(uint32_t vk) {
    return vk >= '0' && vk <= '9';
}
bool is_letter_key(uint32_t vk) {
    return vk >= 'A' && vk <= 'Z';
}

// Every other key: the Ctrl rule, then the Alt rule; both apply when both are down.
void translate_modified_key(uint32_t vk, Modifiers m) {
    // Ctrl with '1' to '9' gives 1 to 9, and '0' gives 10. Example: Ctrl+'3' is vk 51, which gives
    // 3.
    if (m.ctrl && is_digit_key(vk))
        key_push_extended(vk == '0' ? 10 : static_cast<uint8_t>(vk - 48));
    if (!m.alt) return;
    if (is_digit_key(vk)) {
        // Alt with '1' to '9' gives vk + 71, which is 120 to 128, and '0' gives 129. When Ctrl is
        // also down, both pairs are pushed.
        key_push_extended(vk == '0' ? 129 : static_cast<uint8_t>(vk + 71));
    } else if (is_letter_key(vk)) {
        key_push_extended(ALT_LETTER_CODES[vk - 'A']);
    }
}

void key_translate(uint32_t vk) {
    // The three modifiers are read once per key, from the platform key state when the message is
    // handled.
    Modifiers m{is_down(windowing::VK_SHIFT), is_down(windowing::VK_CONTROL),
                is_down(windowing::VK_MENU)};
    if (translate_single_key(vk, m) || translate_table_key(vk, m)) return;
    translate_modified_key(vk, m);
}

// This runs on the window thread and returns 0 for every message. key_push depends on the lock
// that WM_CREATE sets up and WM_DESTROY deletes.
LRESULT key_hook(HWND, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case windowing::WM_CREATE:
            threads::initialize_critical_section(keys.lock);
            key_reset();
            break;
        case windowing::WM_DESTROY:
            threads::delete_critical_section(keys.lock);
            break;
        case windowing::WM_CLOSE:
            // A window close is queued as a key pair, so a program reading keys sees it in order
            // with the rest of its input.
            key_push_extended(CLOSE_CODE);
            break;
        case windowing::WM_KEYDOWN:
            // Shift or Ctrl pressed alone pushes nothing. Their state is read through is_down when
            // the next key comes.
            if (wparam != windowing::VK_SHIFT && wparam != windowing::VK_CONTROL) {
                key_translate(static_cast<uint32_t>(wparam));
            }
            break;
        case windowing::WM_CHAR:
            // Only the low 8 bits of the character are kept.
            key_push(static_cast<uint8_t>(wparam));
            break;
        case windowing::WM_SYSKEYDOWN:
            // Keys held with Alt arrive as WM_SYSKEYDOWN. Alt by itself is skipped.
            if (wparam != windowing::VK_MENU) key_translate(static_cast<uint32_t>(wparam));
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

void key_unit_start() {
    // Stores key_hook in the shared state slot. The graph unit's static start-up calls this.
    state.key_hook_slot = key_hook;
}

bool key_pressed() {
    // The indices are compared without the lock, and equal indices mean empty.
    return keys.head.load() != keys.tail.load();
}

uint8_t read_key() {
    // Returns 0 at once when the graph is not open.
    if (!gr_is_open()) return 0;
    // Polls every POLL_MS without holding the lock, so the window thread can still push. The lock
    // is taken only to read the byte and advance head.
    while (keys.head.load() == keys.tail.load())
        threads::sleep(POLL_MS);
    threads::SectionGuard guard(keys.lock);
    uint8_t byte = keys.buffer[keys.head.load()];
    key_advance(keys.head);
    return byte;
}

void delay_ms(uint16_t ms) {
    threads::sleep(ms);
}

}  // namespace pixaro
