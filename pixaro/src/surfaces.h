// pixaro surfaces: the dual-target rule, in one place. An open graph draws on two
// device contexts: page_dc, the memory context holding the active page, and window_dc,
// the window's own context. Drawing goes to page_dc always, and to window_dc as well
// while the active page is the visual one, under draw_lock: the window thread's repaint
// copies the visual page into window_dc and must not interleave with a drawing call.
// Settings (colours, current position, raster operation, background mix, text
// alignment and spacing, pens, brushes, fonts, palette, clip) go to both contexts
// whatever page is active, so switching pages re-applies nothing. A plain setting may
// touch window_dc without draw_lock: the repaint copies pixels with its own raster
// operation and reads none of those settings, and settings are made only on the
// program's thread. Two kinds of change take the lock even so: the clip region, which
// the repaint lifts and puts back, and replacing a selected object, so the repaint never
// meets a context holding an object already deleted.
#pragma once

#include "state.h"

namespace pixaro {

// Holds draw_lock for one scope.
using DrawLock = threads::SectionGuard;

// Adds the viewport origin to a coordinate, as a 16-bit signed value.
inline int16_t to_surface_x(int16_t x) {
    return static_cast<int16_t>(x + state.origin.x);
}
inline int16_t to_surface_y(int16_t y) {
    return static_cast<int16_t>(y + state.origin.y);
}

// How a drawing call meets the pixels already on the surface: it overwrites them, or
// combines with them (the pen's raster operations other than a copy, image blocks put
// with XOR, OR, AND or NOT).
enum class Meets { overwrites, combines };
Meets pen_meets();  // as the current write mode makes the pen meet them

// Copies an area of the active page (the visual one) to window_dc, through the page's
// colour table, as a repaint copies it. Call with draw_lock held.
void show_page_area(const gdi::RECT& area);

// For one scope, the area that drawing on page_dc changes.
class PageChanges {
  public:
    PageChanges() { gdi::record_changes(state.page_dc, &area_); }
    ~PageChanges() { gdi::record_changes(state.page_dc, nullptr); }
    PageChanges(const PageChanges&) = delete;
    PageChanges& operator=(const PageChanges&) = delete;
    const gdi::RECT& area() const { return area_; }

  private:
    gdi::RECT area_{};
};

// Applies a drawing call to page_dc and shows the area it changed in the window, while
// the visual page is active. Call with draw_lock held.
template <typename Call>
void draw_on_page_and_show(Call&& call) {
    if (!state.draw_to_window) {
        call(state.page_dc);
        return;
    }
    PageChanges changes;
    call(state.page_dc);
    show_page_area(changes.area());
}

// Applies a drawing call to window_dc (while the visual page is active) and then to
// page_dc, under draw_lock. In the palette drivers the window holds RGB words and the
// page palette indices, so a call that combines with the pixels there would compute
// other colours on the window than on the page: it draws on the page alone, and the
// window then shows what the page holds.
template <typename Call>
void draw_on_surfaces(Call&& call, Meets meets) {
    DrawLock lock(state.draw_lock);
    if (meets == Meets::combines && state.palette_mode) {
        draw_on_page_and_show(call);
        return;
    }
    if (state.draw_to_window) call(state.window_dc);
    call(state.page_dc);
}

// Applies a setting to both surfaces, whatever page is active.
template <typename Call>
void apply_to_surfaces(Call&& call) {
    call(state.window_dc);
    call(state.page_dc);
}

// Selects a new pen, brush or font into both surfaces, under draw_lock, and then deletes
// the library's one it replaces (the stock object window_dc came with is never owned).
template <typename Handle>
void replace_object(Handle created, Owned<Handle>& current) {
    DrawLock lock(state.draw_lock);
    gdi::select_object(state.window_dc, created);
    gdi::select_object(state.page_dc, created);
    current.reset(created);
}

// At tear-down: selects the stock object back into both surfaces and deletes the
// library's own.
template <typename Handle>
void restore_stock(Handle stock, Owned<Handle>& own) {
    gdi::select_object(state.window_dc, stock);
    gdi::select_object(state.page_dc, stock);
    own.reset();
}

// The palette is selected into, and realised on, the pattern context as well: the
// fill pattern is painted in palette indices too.
void select_palette_everywhere(gdi::HPALETTE palette);
void realize_palette_everywhere();
// After the palette changed: the fill pattern, whose bitmap holds palette indices, takes
// the current colours, so that pattern fills show them as every other fill does.
void recolour_fill_pattern();

// The viewport clip: made from the viewport's corners (inclusive) and selected into
// both surfaces, or taken off both and deleted. Call with draw_lock held.
void set_clip_region(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void remove_clip_region();

// The repaint copies the whole update rectangle: it lifts the viewport clip off
// window_dc for the copy and puts it back. Call with draw_lock held.
void lift_window_clip();
void restore_window_clip();

}  // namespace pixaro
