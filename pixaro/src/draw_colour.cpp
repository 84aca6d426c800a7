// pixaro draw, colour model: how a colour argument becomes a platform colour, the
// default palette, loading whole palettes or single entries, and resolving the named
// colours for the open driver.
#include "draw_colour.h"

#include <algorithm>
#include <vector>

#include "named_colours.h"
#include "platform/gdi_pixels.h"

namespace pixaro {

namespace {

constexpr std::array<uint8_t, 16 * 3> STANDARD_COLOURS = {
    0,  0,   0,   0,   0,   168, 0,   168, 0,  0,   168, 168, 168, 0,   0,   168,
    0,  168, 168, 84,  0,   168, 168, 168, 84, 84,  84,  84,  84,  252, 84,  252,
    84, 84,  252, 252, 252, 84,  84,  252, 84, 252, 252, 252, 84,  252, 252, 252};
constexpr std::array<uint8_t, 16> GREY_LEVELS = {0,   20,  32,  44,  56,  68,  80,  96,
                                                 112, 128, 144, 160, 180, 200, 224, 252};
constexpr std::array<std::array<uint8_t, 5>, 9> RUN_LEVELS = {{{0, 64, 124, 188, 252},
                                                               {124, 156, 188, 220, 252},
                                                               {180, 196, 216, 232, 252},
                                                               {0, 28, 56, 84, 112},
                                                               {56, 68, 84, 96, 112},
                                                               {80, 88, 96, 104, 112},
                                                               {0, 16, 32, 48, 64},
                                                               {32, 40, 48, 56, 64},
                                                               {44, 48, 52, 60, 64}}};
// Level numbers (red, green, blue) of the 24 entries of a run: the colour wheel from blue.
constexpr std::array<std::array<uint8_t, 3>, 24> WHEEL = {
    {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
     {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
     {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}}};

constexpr std::array<uint32_t, 256> build_default_palette() {
    std::array<uint32_t, 256> table{};
    for (int i = 0; i < 16; ++i) {
        table[i] = gdi::rgb(STANDARD_COLOURS[3 * i], STANDARD_COLOURS[3 * i + 1],
                            STANDARD_COLOURS[3 * i + 2]);
        table[16 + i] = gdi::rgb(GREY_LEVELS[i], GREY_LEVELS[i], GREY_LEVELS[i]);
    }
    for (int run = 0; run < 9; ++run) {
        for (int step = 0; step < 24; ++step) {
            const auto& levels = RUN_LEVELS[run];
            const auto& wheel = WHEEL[step];
            table[32 + 24 * run + step] =
                gdi::rgb(levels[wheel[0]], levels[wheel[1]], levels[wheel[2]]);
        }
    }
    return table;  // entries 248 to 255 stay black
}

gdi::PALETTEENTRY palette_entry(uint32_t colour) {
    return {gdi::get_r_value(colour), gdi::get_g_value(colour), gdi::get_b_value(colour), 0};
}

gdi::RGBQUAD colour_quad(uint32_t colour) {
    return {gdi::get_b_value(colour), gdi::get_g_value(colour), gdi::get_r_value(colour), 0};
}

// The palette operations refuse a closed graph and the desktop driver.
bool begin_palette_operation() {
    if (!begin_open_operation()) return false;
    if (state.palette_mode) return true;
    set_result(GR_NO_PALETTE);
    return false;
}

void invalidate_window() {
    windowing::invalidate_rect(state.window_handle, nullptr, false);
}

bool same_quad(const gdi::RGBQUAD& a, const gdi::RGBQUAD& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// The colour table the named colours were last resolved against (empty when they were
// given RGB values) and the values they were given.
std::vector<gdi::RGBQUAD> resolved_table;
std::array<uint32_t, 256> resolved_values{};

bool resolved_values_kept() {
    for (std::size_t i = 0; i < named_colour_refs.size(); ++i) {
        if (*named_colour_refs[i] != resolved_values[i]) return false;
    }
    return true;
}

}  // namespace

const std::array<uint32_t, 256> DEFAULT_PALETTE = build_default_palette();

// Resolving searches the palette for each named colour. A palette loaded again unchanged
// (as gr_defaults loads the default one) resolves them to what they hold already, so the
// search is skipped while the colour table is the one they were resolved against and the
// variables still hold what they were given.
void resolve_named_colours() {
    bool same_table = state.palette_mode && resolved_table.size() == state.colour_table.size() &&
                      std::equal(resolved_table.begin(), resolved_table.end(),
                                 state.colour_table.begin(), same_quad);
    if (same_table && resolved_values_kept()) return;
    for (std::size_t i = 0; i < named_colour_refs.size(); ++i) {
        *named_colour_refs[i] = state.palette_mode ? gdi::get_nearest_palette_index(
                                                         state.palette_handle, NAMED_COLOUR_RGB[i])
                                                   : NAMED_COLOUR_RGB[i];
        resolved_values[i] = *named_colour_refs[i];
    }
    resolved_table = state.palette_mode ? state.colour_table : std::vector<gdi::RGBQUAD>{};
}

void gr_default_palette(PaletteRecord& record) {
    record.count = state.palette_mode ? state.colour_count : 256;
    std::copy_n(DEFAULT_PALETTE.begin(), record.count, record.entries.begin());
    if (state.driver == DRV_MONO) {
        record.entries[0] = gdi::rgb(0, 0, 0);
        record.entries[1] = gdi::rgb(255, 255, 255);
    }
}

void gr_set_all_palette(const PaletteRecord& record) {
    if (!begin_palette_operation()) return;
    // A palette of no entries would leave no entry 0 to repeat and no modulus for colours.
    if (record.count > state.colour_count || record.count == 0) {
        set_result(GR_BAD_PARAM);
        return;
    }
    std::vector<gdi::PALETTEENTRY> entries(record.count);
    for (uint16_t i = 0; i < record.count; ++i) {
        entries[i] = palette_entry(record.entries[i]);
    }
    bool recoloured = false;
    {
        // The window thread's repaint reads colour_table when it shows a page that is
        // not the active one.
        DrawLock lock(state.draw_lock);
        for (uint16_t i = 0; i < state.colour_count; ++i) {
            gdi::RGBQUAD quad = colour_quad(record.entries[i < record.count ? i : 0]);
            recoloured = recoloured || !same_quad(quad, state.colour_table[i]);
            state.colour_table[i] = quad;
        }
        gdi::resize_palette(state.palette_handle, record.count);
        gdi::set_palette_entries(state.palette_handle, 0, record.count, entries.data());
        gdi::set_dib_color_table(state.page_dc, 0, state.colour_count, state.colour_table.data());
        resolve_named_colours();
        realize_palette_everywhere();
    }
    // The window shows the pages through the colour table: unchanged, it needs no repaint.
    if (recoloured) invalidate_window();
    state.palette_size = record.count;
    recolour_fill_pattern();
}

void gr_set_rgb_palette(uint16_t index, uint16_t red, uint16_t green, uint16_t blue) {
    if (!begin_palette_operation()) return;
    if (index >= state.colour_count) {
        set_result(GR_BAD_PARAM);
        return;
    }
    uint32_t colour = gdi::rgb(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                               static_cast<uint8_t>(blue));
    gdi::PALETTEENTRY entry = palette_entry(colour);
    {
        DrawLock lock(state.draw_lock);
        state.colour_table[index] = colour_quad(colour);
        gdi::set_palette_entries(state.palette_handle, index, 1, &entry);
        gdi::set_dib_color_table(state.page_dc, index, 1, &state.colour_table[index]);
        realize_palette_everywhere();
    }
    invalidate_window();
    recolour_fill_pattern();
}

}  // namespace pixaro
