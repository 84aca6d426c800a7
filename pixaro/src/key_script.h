// pixaro key script: scripted input from PIXARO_KEYS, read when the graph opens and
// played into the window once it is shown (see key_script.cpp for the grammar).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windowing.h"

namespace pixaro {

struct ScriptItem {
    enum class Kind : uint8_t { key, close, wait };
    Kind kind = Kind::key;
    uint32_t vk = 0;        // key: the virtual key
    uint8_t modifiers = 0;  // key: windowing::MOD_* bits held with it
    uint32_t wait_ms = 0;   // wait: how long
};

// The first bad item of a script: its text and its position, counted from 1.
struct ScriptFault {
    std::string item;
    std::size_t position = 0;
};

// The items of a comma-separated script, or nothing and the first bad item.
std::optional<std::vector<ScriptItem>> parse_key_script(std::string_view text, ScriptFault* fault);

// Reads PIXARO_KEYS; false (after one line on standard error) when it is malformed.
bool key_script_load();
void key_script_start(platform::windowing::HWND window);  // plays the loaded script into the window
void key_script_stop();  // ends the playing, before the window goes

}  // namespace pixaro
