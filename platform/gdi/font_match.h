// platform/gdi font matching: which font families the system offers, directly or through
// a metric-compatible substitute, and which font file serves a logical font. Answers
// come from the current fontconfig configuration (FONTCONFIG_FILE is honoured).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi.h"

namespace platform::gdi {

// True when the family is installed (names compare case-insensitively) or, for the
// names that have one, when a metric-compatible substitute serves it. A generic
// fallback never counts.
bool font_family_available(std::string_view family);

struct FontFileChoice {
    std::string path;
    int index = 0;             // face index within the file
    bool bold_face = false;    // the file's face is bold already
    bool italic_face = false;  // the file's face is italic or oblique already
};
// The font file that best serves the face name, weight and italic of a logical font,
// or nothing when the configuration offers no font at all.
std::optional<FontFileChoice> choose_font_file(const LOGFONTA& font);

}  // namespace platform::gdi
