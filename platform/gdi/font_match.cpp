// platform/gdi font matching over fontconfig: family availability (with the substitute
// table for the classic family names) and the choice of a font file for a logical font.
#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace platform::gdi {

namespace {

// How a family name is looked up. Names compare case-insensitively.
struct FamilyRule {
    std::string_view name;
    std::string_view ask_for;       // the family fontconfig is asked about
    bool metric_substitute_counts;  // a fontconfig metric alias serves the name
};
// The three classic names have metric-compatible aliases in fontconfig's own
// configuration; "MS Sans Serif" has none there, so it is mapped here.
constexpr std::array<FamilyRule, 4> FAMILY_RULES{{
    {"Arial", "Arial", true},
    {"Times New Roman", "Times New Roman", true},
    {"Courier New", "Courier New", true},
    {"MS Sans Serif", "Liberation Sans", false},
}};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// fontconfig's configuration, loaded on the first lookup and freed as the process ends.
// fontconfig's implicit default configuration would stay allocated for good, which a
// leak check at exit cannot tell from a leak. Null (the default then serves) when the
// configuration cannot be loaded.
FcConfig* configuration() {
    static const std::unique_ptr<FcConfig, ConfigDeleter> loaded(FcInitLoadConfigAndFonts());
    return loaded.get();
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FcToLower(static_cast<FcChar8>(x)) == FcToLower(static_cast<FcChar8>(y));
           });
}

const FamilyRule* rule_for(std::string_view family) {
    auto found =
        std::find_if(FAMILY_RULES.begin(), FAMILY_RULES.end(),
                     [family](const FamilyRule& rule) { return same_name(rule.name, family); });
    return found == FAMILY_RULES.end() ? nullptr : &*found;
}

std::string fontconfig_family(std::string_view family) {
    const FamilyRule* rule = rule_for(family);
    return std::string(rule != nullptr ? rule->ask_for : family);
}

// The pattern after the configuration's substitutions and the defaults, ready to match.
Pattern substituted(Pattern pattern) {
    FcConfigSubstitute(configuration(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

Pattern family_pattern(const std::string& family) {
    Pattern pattern(FcPatternCreate());
    if (!family.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    return pattern;
}

Pattern best_match(const Pattern& pattern) {
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(configuration(), pattern.get(), &result));
    if (match == nullptr || result != FcResultMatch) return nullptr;
    return match;
}

std::string_view string_at(const FcPattern* pattern, const char* object, int at) {
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, object, at, &text) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(text);
}

bool font_has_family(const FcPattern* font, std::string_view family) {
    for (int at = 0;; ++at) {
        std::string_view name = string_at(font, FC_FAMILY, at);
        if (name.empty()) return false;
        if (same_name(name, family)) return true;
    }
}

// A substitute counts when the matched font's family entered the request's family list
// through a strong or same binding (an alias of the name), not a weak one (a fallback).
bool matched_through_alias(const FcPattern* request, const FcPattern* font) {
    std::string_view matched = string_at(font, FC_FAMILY, 0);
    FcValue value;
    FcValueBinding binding;
    for (int at = 0;
         FcPatternGetWithBinding(request, FC_FAMILY, at, &value, &binding) == FcResultMatch; ++at) {
        if (value.type != FcTypeString) continue;
        if (same_name(reinterpret_cast<const char*>(value.u.s), matched)) {
            return binding != FcValueBindingWeak;
        }
    }
    return false;
}

int fontconfig_weight(int32_t weight) {
    if (weight <= 0) return FC_WEIGHT_REGULAR;  // 0 asks for the default weight
    return FcWeightFromOpenType(std::min(weight, 1000));
}

int integer_at(const FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

}  // namespace

bool font_family_available(std::string_view family) {
    if (family.empty()) return false;
    const FamilyRule* rule = rule_for(family);
    std::string asked = fontconfig_family(family);
    Pattern request = substituted(family_pattern(asked));
    Pattern font = best_match(request);
    if (font == nullptr) return false;
    if (font_has_family(font.get(), asked)) return true;
    return rule != nullptr && rule->metric_substitute_counts &&
           matched_through_alias(request.get(), font.get());
}

std::optional<FontFileChoice> choose_font_file(const LOGFONTA& font) {
    std::string face_name(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    Pattern request = family_pattern(fontconfig_family(face_name));
    FcPatternAddInteger(request.get(), FC_WEIGHT, fontconfig_weight(font.lfWeight));
    FcPatternAddInteger(request.get(), FC_SLANT,
                        font.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    request = substituted(std::move(request));
    Pattern match = best_match(request);
    if (match == nullptr) return std::nullopt;
    std::string_view path = string_at(match.get(), FC_FILE, 0);
    if (path.empty()) return std::nullopt;
    FontFileChoice choice;
    choice.path = std::string(path);
    choice.index = integer_at(match.get(), FC_INDEX, 0);
    choice.bold_face = integer_at(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
    choice.italic_face = integer_at(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return choice;
}

}  // namespace platform::gdi
