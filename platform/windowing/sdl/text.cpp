// platform/windowing sdl text: conversion between UTF-8 (SDL's text input and window
// titles) and Windows-1252 (the bytes that character messages and titles carry), and
// telling an AltGr character from a plain Alt's text.
#include <array>

#include "windowing/sdl/backend.h"

namespace platform::windowing::sdl {

namespace {

constexpr char32_t UNASSIGNED = 0xFFFD;

// Code points of the bytes 0x80..0x9F; the rest of 0xA0..0xFF equals Latin-1.
constexpr std::array<char32_t, 32> HIGH_CONTROL_BLOCK = {
    0x20AC,     UNASSIGNED, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, UNASSIGNED, 0x017D, UNASSIGNED,
    UNASSIGNED, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, UNASSIGNED, 0x017E, 0x0178};

char32_t byte_code_point(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return HIGH_CONTROL_BLOCK[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int code_point_byte(char32_t code_point) {
    if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
        return static_cast<int>(code_point);
    }
    for (std::size_t i = 0; i < HIGH_CONTROL_BLOCK.size(); ++i) {
        if (HIGH_CONTROL_BLOCK[i] == code_point && code_point != UNASSIGNED) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// Decodes the sequence at text[at], advancing at; malformed input yields UNASSIGNED.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    auto lead = static_cast<uint8_t>(text[at++]);
    int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && continuation == 0) return UNASSIGNED;
    char32_t code_point = continuation == 0 ? lead : lead & (0x3F >> continuation);
    for (int i = 0; i < continuation; ++i) {
        if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) {
            return UNASSIGNED;
        }
        code_point = (code_point << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    }
    return code_point;
}

void append_utf8(std::string& out, char32_t code_point) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

std::string utf8_to_windows_1252(std::string_view utf8) {
    std::string bytes;
    std::size_t at = 0;
    while (at < utf8.size()) {
        int byte = code_point_byte(next_code_point(utf8, at));
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string windows_1252_to_utf8(std::string_view bytes) {
    std::string utf8;
    for (char byte : bytes)
        append_utf8(utf8, byte_code_point(static_cast<uint8_t>(byte)));
    return utf8;
}

// On a US layout the text typed beside a right Alt is the key's own character at its
// Shift level; a character other than that, and other than the layout's own symbol for
// the key, comes from AltGr.
bool is_altgr_text(uint32_t vk, bool shift, uint32_t key_symbol, std::string_view text) {
    std::string bytes = utf8_to_windows_1252(text);
    if (bytes.size() != 1) return false;
    auto typed = static_cast<uint8_t>(bytes[0]);
    if (typed == us_layout_char(vk, shift ? MOD_SHIFT_DOWN : 0)) return false;
    auto lower = static_cast<uint32_t>(typed >= 'A' && typed <= 'Z' ? typed - 'A' + 'a' : typed);
    return lower != key_symbol;
}

}  // namespace platform::windowing::sdl
