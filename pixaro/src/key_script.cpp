// pixaro key script: PIXARO_KEYS scripts a program's input, so that a program can run
// unattended (on the headless display too). The script is a comma-separated list of
// items, each one of
//   a key:   a letter (an upper-case one types with Shift), a digit, or a name:
//            space, Return, Escape, Tab, BackSpace, F1..F12, Up, Down, Left, Right,
//            Home, End, PageUp, PageDown, Insert, Delete (names in any letter case),
//            after any of the prefixes shift+, ctrl+ and alt+ (each at most once);
//   close:   the caption's close box;
//   wait:MS: a pause of MS milliseconds (0 to 3600000).
// Spaces around an item are ignored. The items are played in order from a thread of
// their own, starting once the window is shown, through the path a real keystroke
// takes. Each item waits until the window has handled the one before it and the program
// has read every key byte waiting, so that no scripted key is lost to a full queue.
#include "key_script.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "state.h"

namespace pixaro {

namespace {

constexpr uint32_t LONGEST_WAIT_MS = 3600000;

struct NamedKey {
    std::string_view name;
    uint32_t vk;
};
constexpr std::array<NamedKey, 15> NAMED_KEYS = {{{"space", windowing::VK_SPACE},
                                                  {"return", windowing::VK_RETURN},
                                                  {"escape", windowing::VK_ESCAPE},
                                                  {"tab", windowing::VK_TAB},
                                                  {"backspace", windowing::VK_BACK},
                                                  {"up", windowing::VK_UP},
                                                  {"down", windowing::VK_DOWN},
                                                  {"left", windowing::VK_LEFT},
                                                  {"right", windowing::VK_RIGHT},
                                                  {"home", windowing::VK_HOME},
                                                  {"end", windowing::VK_END},
                                                  {"pageup", windowing::VK_PRIOR},
                                                  {"pagedown", windowing::VK_NEXT},
                                                  {"insert", windowing::VK_INSERT},
                                                  {"delete", windowing::VK_DELETE}}};

struct Prefix {
    std::string_view text;
    uint8_t modifier;
};
constexpr std::array<Prefix, 3> PREFIXES = {{{"shift+", windowing::MOD_SHIFT_DOWN},
                                             {"ctrl+", windowing::MOD_CONTROL_DOWN},
                                             {"alt+", windowing::MOD_ALT_DOWN}}};

struct Player {
    std::vector<ScriptItem> items;     // the loaded script; empty: nothing to play
    windowing::HWND window = nullptr;  // the window the player plays into
    threads::HTHREAD thread = nullptr;
    std::atomic<bool> stopping{false};
};
Player player;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != b[i]) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// F1 to F12, or 0.
uint32_t function_key(std::string_view name) {
    if (name.size() < 2 || lower(name[0]) != 'f') return 0;
    unsigned number = 0;
    auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error != std::errc{} || end != name.data() + name.size() || name[1] == '0') return 0;
    return number >= 1 && number <= 12 ? windowing::VK_F1 + number - 1 : 0;
}

// The virtual key of a key name with the modifiers it implies, or nothing.
std::optional<ScriptItem> key_by_name(std::string_view name) {
    ScriptItem key;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') key.vk = static_cast<uint32_t>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') {
            key.vk = static_cast<uint32_t>(c);
            key.modifiers = windowing::MOD_SHIFT_DOWN;
        }
        if (c >= '0' && c <= '9') key.vk = static_cast<uint32_t>(c);
        return key.vk != 0 ? std::optional(key) : std::nullopt;
    }
    key.vk = function_key(name);
    for (const NamedKey& named : NAMED_KEYS) {
        if (same_name(name, named.name)) key.vk = named.vk;
    }
    return key.vk != 0 ? std::optional(key) : std::nullopt;
}

std::optional<ScriptItem> wait_item(std::string_view milliseconds) {
    ScriptItem wait{ScriptItem::Kind::wait};
    const char* last = milliseconds.data() + milliseconds.size();
    auto [end, error] = std::from_chars(milliseconds.data(), last, wait.wait_ms);
    if (milliseconds.empty() || error != std::errc{} || end != last ||
        wait.wait_ms > LONGEST_WAIT_MS) {
        return std::nullopt;
    }
    return wait;
}

// A key after its prefixes; each prefix counts once.
std::optional<ScriptItem> key_item(std::string_view text) {
    uint8_t modifiers = 0;
    for (bool found = true; found;) {
        found = false;
        for (const Prefix& prefix : PREFIXES) {
            if (text.size() <= prefix.text.size() ||
                !same_name(text.substr(0, prefix.text.size()), prefix.text)) {
                continue;
            }
            if ((modifiers & prefix.modifier) != 0) return std::nullopt;
            modifiers |= prefix.modifier;
            text.remove_prefix(prefix.text.size());
            found = true;
        }
    }
    std::optional<ScriptItem> key = key_by_name(text);
    if (key) key->modifiers |= modifiers;
    return key;
}

std::optional<ScriptItem> parse_item(std::string_view item) {
    if (same_name(item, "close")) return ScriptItem{ScriptItem::Kind::close};
    constexpr std::string_view WAIT = "wait:";
    if (item.size() >= WAIT.size() && same_name(item.substr(0, WAIT.size()), WAIT)) {
        return wait_item(item.substr(WAIT.size()));
    }
    return key_item(item);
}

// ---- Playing --------------------------------------------------------------------------

// Sleeps in short steps; false when the player is told to stop meanwhile.
bool pause_ms(uint32_t milliseconds) {
    uint32_t start = threads::get_tick_count();
    while (threads::get_tick_count() - start < milliseconds) {
        if (player.stopping.load()) return false;
        threads::sleep(std::min(POLL_MS, milliseconds - (threads::get_tick_count() - start)));
    }
    return !player.stopping.load();
}

// Waits until the window handled everything sent so far and no key byte is waiting.
bool await_program() {
    while (!windowing::wait_for_input_idle(player.window, POLL_MS)) {
        if (player.stopping.load()) return false;
    }
    while (key_pressed()) {
        if (!pause_ms(POLL_MS)) return false;
    }
    return !player.stopping.load();
}

void play_item(const ScriptItem& item) {
    switch (item.kind) {
        case ScriptItem::Kind::key:
            windowing::send_keystroke(player.window, item.vk, item.modifiers);
            break;
        case ScriptItem::Kind::close:
            windowing::send_close_request(player.window);
            break;
        case ScriptItem::Kind::wait:
            pause_ms(item.wait_ms);
            break;
    }
}

uint32_t play_script(void*) {
    for (const ScriptItem& item : player.items) {
        if (!await_program()) break;
        play_item(item);
    }
    return 0;
}

void report_fault(const ScriptFault& fault) {
    std::fprintf(stderr,
                 "pixaro: PIXARO_KEYS item %zu \"%s\" is not a key name, close or wait:MS\n",
                 fault.position, fault.item.c_str());
}

}  // namespace

std::optional<std::vector<ScriptItem>> parse_key_script(std::string_view text, ScriptFault* fault) {
    std::vector<ScriptItem> items;
    std::size_t position = 0;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view item = trimmed(text.substr(0, comma));
        ++position;
        std::optional<ScriptItem> parsed = parse_item(item);
        if (!parsed) {
            *fault = ScriptFault{std::string(item), position};
            return std::nullopt;
        }
        items.push_back(*parsed);
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

bool key_script_load() {
    player.items.clear();
    const char* text = std::getenv("PIXARO_KEYS");
    if (text == nullptr || text[0] == '\0') return true;
    ScriptFault fault;
    std::optional<std::vector<ScriptItem>> items = parse_key_script(text, &fault);
    if (!items) {
        report_fault(fault);
        return false;
    }
    player.items = std::move(*items);
    return true;
}

void key_script_start(windowing::HWND window) {
    if (player.items.empty()) return;
    player.window = window;
    player.stopping.store(false);
    player.thread = threads::create_thread(play_script, nullptr);
}

void key_script_stop() {
    if (player.thread == nullptr) return;
    player.stopping.store(true);
    while (threads::get_exit_code_thread(player.thread) == threads::STILL_ACTIVE) {
        threads::sleep(POLL_MS);
    }
    threads::close_handle(player.thread);
    player.thread = nullptr;
}

}  // namespace pixaro
