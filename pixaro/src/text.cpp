// pixaro text: the 15 font slots and their set-up at open, installing families, the text
// style (slot, weight, underline, italic, direction, size), alignment and spacing, text
// output at the current position, after which the current position follows the text,
// and the extent a text would cover.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "surfaces.h"

namespace pixaro {

namespace {

// font_slots_init installs these in order, each into the lowest free slot, so on a freshly cleared
// table the four land in slots 0 to 3 when all are found.
constexpr std::array<std::string_view, 4> DEFAULT_FONT_FAMILIES = {"Courier New", "MS Sans Serif",
                                                                   "Times New Roman", "Arial"};
// A 4-bit slot field holds 0 to 15; values below 15 index font_slots, while 15 names no face and
// gr_set_text_style answers GR_NO_FONT.
constexpr uint16_t NO_SLOT = 15;
// The only value the enumeration callback leaves in callback_scratch; gr_install_font zeroes it
// first, so anything else means no family matched.
constexpr int32_t FOUND = 1;

// Font code fields: bits 0-3 slot, 4-7 weight step, 8-11 underline, 12-15 italic.
struct FontCode {
    uint16_t slot;
    uint16_t weight_step;
    uint8_t underline;
    uint8_t italic;
};

// Example: font 0x1234 gives slot 4, weight step 3, underline 2, italic 1.
FontCode split_font_code(uint16_t font) {
    return {static_cast<uint16_t>(font & 0xF), static_cast<uint16_t>((font >> 4) & 0xF),
            static_cast<uint8_t>((font >> 8) & 0xF), static_cast<uint8_t>((font >> 12) & 0xF)};
}

// Only raises the flag gr_install_font reads after enum_font_families returns; the reported font's
// details are ignored.
int font_enum_callback(const gdi::LOGFONTA*, const gdi::TEXTMETRICA*, uint32_t, intptr_t) {
    state.callback_scratch = FOUND;
    return 0;  // the first font reported is enough
}

// The first free slot takes the name, cut to 31 bytes; -1 when all are taken.
int16_t store_in_free_slot(std::string_view name) {
    // Slots are scanned in index order and names are not compared, so installing the same family
    // twice uses two slots.
    for (std::size_t slot = 0; slot < state.font_slots.size(); ++slot) {
        if (!state.font_slots[slot].empty()) continue;
        state.font_slots[slot].assign(name.substr(0, FONT_NAME_LIMIT));
        return static_cast<int16_t>(slot);
    }
    return -1;
}

gdi::LOGFONTA describe_font(const FontCode& code, std::string_view face, uint16_t direction,
                            uint16_t size) {
    gdi::LOGFONTA font;
    // Sizes up to 5 are scaled by 8 (size 3 gives height 24, size 0 gives 0); from 6 up the size
    // is the height itself.
    font.lfHeight = size <= 5 ? size * 8 : size;
    font.lfWidth = 0;
    // Direction is in degrees and the fields take tenths: direction 90 gives 900.
    font.lfEscapement = int32_t{direction} * 10;
    font.lfOrientation = int32_t{direction} * 10;
    // Step 0 gives 400, step 1 gives 700, step 2 gives 1000.
    font.lfWeight = 400 + 300 * code.weight_step;
    font.lfItalic = code.italic;
    font.lfUnderline = code.underline;
    font.lfCharSet = gdi::DEFAULT_CHARSET;
    std::memcpy(font.lfFaceName, face.data(), face.size());
    return font;
}

// Anything but 0, 1 or 2 yields nullopt, which gr_set_text_justify reports as GR_BAD_PARAM.
std::optional<uint32_t> horizontal_alignment(int16_t code) {
    switch (code) {
        case 0:
            return gdi::TA_LEFT;
        case 1:
            return gdi::TA_CENTER;
        case 2:
            return gdi::TA_RIGHT;
        default:
            return std::nullopt;
    }
}

std::optional<uint32_t> vertical_alignment(int16_t code) {
    switch (code) {
        case 0:
            return gdi::TA_TOP;
        case 1:
            return gdi::TA_BOTTOM;
        case 2:
            return gdi::TA_BASELINE;
        default:
            return std::nullopt;
    }
}

// What gr_out_text would cover with the current font and spacing: along the baseline
// and across it. Zero on a closed graph.
gdi::SIZE text_extent(std::string_view text) {
    gdi::SIZE extent;
    if (!begin_open_operation()) return extent;
    // Cut exactly as gr_out_text cuts, so the measure matches what would be drawn.
    std::string_view shown = limit_text(text);
    // The window thread's repaint reselects pages into page_dc, so the measurement runs under
    // draw_lock.
    DrawLock lock(state.draw_lock);
    gdi::get_text_extent_point_32(state.page_dc, shown.data(), static_cast<int>(shown.size()),
                                  &extent);
    return extent;
}

}  // namespace

// Installs the default families through gr_install_font, which stores its own result.
int16_t font_slots_init() {
    // Clearing first frees every slot, so a reopen puts the defaults back in slots 0 to 3.
    for (std::string& slot : state.font_slots)
        slot.clear();
    for (std::string_view family : DEFAULT_FONT_FAMILIES) {
        gr_install_font(family);
        // The first family not found ends the loop; later families stay uninstalled and
        // GR_FONT_NOT_FOUND is returned.
        if (result() != GR_OK) return result();
    }
    return GR_OK;
}

int16_t gr_install_font(std::string_view name) {
    int16_t slot = -1;
    if (!begin_open_operation()) return slot;
    std::string family(limit_text(name));
    {
        DrawLock lock(state.draw_lock);
        // Zeroed under the lock, so a FOUND left by an earlier call cannot count.
        state.callback_scratch = 0;
        gdi::enum_font_families(state.window_dc, family.c_str(), font_enum_callback, 0);
        if (state.callback_scratch == FOUND) slot = store_in_free_slot(family);
    }
    // -1 here means either no matching family or every slot taken; both report GR_FONT_NOT_FOUND.
    if (slot == -1) set_result(GR_FONT_NOT_FOUND);
    return slot;
}

void gr_set_text_style(uint16_t font, uint16_t direction, uint16_t size) {
    if (!begin_open_operation()) return;
    FontCode code = split_font_code(font);
    std::string_view face =
        code.slot < NO_SLOT ? std::string_view(state.font_slots[code.slot]) : std::string_view();
    // An empty slot and slot 15 both end here, leaving the stored text style unchanged.
    if (face.empty()) {
        set_result(GR_NO_FONT);
        return;
    }
    gdi::LOGFONTA description = describe_font(code, face, direction, size);
    state.text.font = font;
    state.text.direction = direction;
    state.text.size = size;
    replace_object(gdi::create_font_indirect(description), state.font_handle);
}

void gr_set_text_justify(int16_t horizontal, int16_t vertical) {
    if (!begin_open_operation()) return;
    std::optional<uint32_t> across = horizontal_alignment(horizontal);
    // Vertical is checked only when horizontal is valid; either bad leaves both stored codes
    // unchanged.
    std::optional<uint32_t> down = across ? vertical_alignment(vertical) : std::nullopt;
    if (!across || !down) {
        set_result(GR_BAD_PARAM);
        return;
    }
    state.text.horizontal = horizontal;
    state.text.vertical = vertical;
    // TA_UPDATECP makes text_out draw at, and advance, each surface's current position, which is
    // why gr_out_text passes 0, 0.
    uint32_t align = *across | *down | gdi::TA_UPDATECP;
    apply_to_surfaces([&](gdi::HDC dc) { gdi::set_text_align(dc, align); });
}

void gr_set_text_spacing(uint16_t extra, uint16_t break_extra) {
    if (!begin_open_operation()) return;
    state.text.extra = extra;
    state.text.break_extra = break_extra;
    apply_to_surfaces([&](gdi::HDC dc) { gdi::set_text_character_extra(dc, extra); });
    apply_to_surfaces([&](gdi::HDC dc) { gdi::set_text_justification(dc, break_extra, 1); });
}

void gr_out_text(std::string_view text) {
    if (!begin_open_operation()) return;
    std::string_view shown = limit_text(text);
    int count = static_cast<int>(shown.size());
    draw_on_surfaces([&](gdi::HDC dc) { gdi::text_out(dc, 0, 0, shown.data(), count); },
                     Meets::overwrites);
    gdi::POINT position;
    // The advanced position is in device units; subtracting the origin gives the library's
    // coordinates. Example: origin (100, 50) and a text ending at (180, 50) move to (80, 0).
    gdi::get_current_position_ex(state.page_dc, &position);
    gr_move_to(static_cast<int16_t>(position.x - state.origin.x),
               static_cast<int16_t>(position.y - state.origin.y));
}

void gr_out_text_xy(int16_t x, int16_t y, std::string_view text) {
    gr_move_to(x, y);
    gr_out_text(text);
}

int16_t gr_text_width(std::string_view text) {
    // Clamped: an extent of 40000 returns 32767.
    return static_cast<int16_t>(std::min<int32_t>(text_extent(text).cx, INT16_MAX));
}

int16_t gr_text_height(std::string_view text) {
    return static_cast<int16_t>(std::min<int32_t>(text_extent(text).cy, INT16_MAX));
}

}  // namespace pixaro
