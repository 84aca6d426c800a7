// Device contexts: creating them with their own stock objects, selecting objects into
// them, the drawable area, and deleting them with what they own.
#include "gdi/internal.h"

namespace platform::gdi {

namespace {

// Takes a selection on next (never null) in slot and releases the one on the object it
// replaces, which is returned.
template <typename Object>
Object* swap_selection(Object*& slot, Object* next) {
    Object* previous = slot;
    ++next->selections;
    slot = next;
    if (previous != nullptr) {
        --previous->selections;
        previous->orphaned = false;  // returned to the caller, who now answers for it
    }
    return previous;
}

// Drops a deleted DC's selection; an orphaned stock object goes with its last holder.
void release_selection(GdiObject* object) {
    if (object == nullptr) return;
    --object->selections;
    if (object->orphaned && object->selections == 0) delete object;
}

// A DC's stock object dies with it, unless another DC still holds it: then it stays
// alive as an ordinary object until that DC lets it go.
void delete_stock_object(GdiObject* object) {
    if (object == nullptr) return;
    if (object->selections == 0) {
        delete object;
        return;
    }
    object->stock = false;
    object->orphaned = true;
}

template <typename Object>
Object* make_stock() {
    auto* object = new Object;
    object->stock = true;
    return object;
}

void give_stock_objects(DeviceContext& dc) {
    dc.stock_pen = make_stock<Pen>();
    dc.stock_pen->description = LOGPEN{PS_SOLID, POINT{1, 0}, rgb(0, 0, 0)};
    dc.stock_brush = make_stock<Brush>();
    dc.stock_brush->description = LOGBRUSH{BS_SOLID, rgb(255, 255, 255), 0, nullptr};
    dc.stock_font = make_stock<Font>();
    dc.stock_palette = make_stock<Palette>();
    dc.stock_palette->entries.assign(1, PALETTEENTRY{});
    swap_selection(dc.pen, dc.stock_pen);
    swap_selection(dc.brush, dc.stock_brush);
    swap_selection(dc.font, dc.stock_font);
    swap_selection(dc.palette, dc.stock_palette);
}

// The 1x1 monochrome bitmap a memory DC holds until a bitmap is selected into it.
HBITMAP make_stock_bitmap() {
    auto* bitmap = make_stock<Bitmap>();
    bitmap->surface.reset(1, 1, 1);
    bitmap->surface.colour_table[1] = RGBQUAD{255, 255, 255, 0};
    return bitmap;
}

HDC make_dc() {
    count_created(ObjectKind::dc);
    auto* dc = new DeviceContext;
    give_stock_objects(*dc);
    return dc;
}

}  // namespace

void DeviceContext::update_clip() {
    clip = RECT{};
    if (surface == nullptr) return;
    clip = RECT{0, 0, surface->width, surface->height};
    if (!has_clip) return;
    clip.left = std::max(clip.left, clip_region.left);
    clip.top = std::max(clip.top, clip_region.top);
    clip.right = std::min(clip.right, clip_region.right);
    clip.bottom = std::min(clip.bottom, clip_region.bottom);
    if (clip.left >= clip.right || clip.top >= clip.bottom) clip = RECT{};
}

HDC create_compatible_dc(HDC /*like*/) {
    HDC dc = make_dc();
    dc->stock_bitmap = make_stock_bitmap();
    swap_selection(dc->bitmap, dc->stock_bitmap);
    dc->surface = &dc->bitmap->surface;
    dc->update_clip();
    return dc;
}

HDC create_framebuffer_dc(Framebuffer* framebuffer) {
    if (framebuffer == nullptr || framebuffer->released) return nullptr;
    HDC dc = make_dc();
    dc->framebuffer = framebuffer;
    dc->changes = &framebuffer->changed;
    ++framebuffer->device_contexts;
    dc->surface = &framebuffer->surface;
    dc->update_clip();
    return dc;
}

bool record_changes(HDC dc, RECT* into) {
    if (dc == nullptr || dc->framebuffer != nullptr) return false;
    dc->changes = into;
    return true;
}

bool delete_dc(HDC dc) {
    if (dc == nullptr) return false;
    release_selection(dc->pen);
    release_selection(dc->brush);
    release_selection(dc->font);
    release_selection(dc->palette);
    release_selection(dc->bitmap);
    delete_stock_object(dc->stock_pen);
    delete_stock_object(dc->stock_brush);
    delete_stock_object(dc->stock_font);
    delete_stock_object(dc->stock_palette);
    delete_stock_object(dc->stock_bitmap);
    if (dc->framebuffer != nullptr) detach_framebuffer_dc(dc->framebuffer);
    delete dc;
    count_deleted(ObjectKind::dc);
    return true;
}

int get_device_caps(HDC dc, int index) {
    if (dc == nullptr || index != BITSPIXEL || dc->surface == nullptr) return 0;
    return dc->surface->bits_per_pixel;
}

HGDIOBJ get_current_object(HDC dc, uint32_t kind) {
    if (dc == nullptr) return nullptr;
    switch (kind) {
        case OBJ_PEN:
            return dc->pen;
        case OBJ_BRUSH:
            return dc->brush;
        case OBJ_PAL:
            return dc->palette;
        case OBJ_FONT:
            return dc->font;
        case OBJ_BITMAP:
            return dc->bitmap;
        default:
            return nullptr;
    }
}

HPEN select_object(HDC dc, HPEN pen) {
    if (dc == nullptr || pen == nullptr) return nullptr;
    return swap_selection(dc->pen, pen);
}

HBRUSH select_object(HDC dc, HBRUSH brush) {
    if (dc == nullptr || brush == nullptr) return nullptr;
    return swap_selection(dc->brush, brush);
}

HFONT select_object(HDC dc, HFONT font) {
    if (dc == nullptr || font == nullptr) return nullptr;
    return swap_selection(dc->font, font);
}

// A window's DC draws on its framebuffer and takes no bitmap.
HBITMAP select_object(HDC dc, HBITMAP bitmap) {
    if (dc == nullptr || bitmap == nullptr || dc->framebuffer != nullptr) return nullptr;
    HBITMAP previous = swap_selection(dc->bitmap, bitmap);
    dc->surface = &bitmap->surface;
    dc->update_clip();
    colours_changed();
    return previous;
}

HPALETTE select_palette(HDC dc, HPALETTE palette, bool /*force_background*/) {
    if (dc == nullptr || palette == nullptr) return nullptr;
    HPALETTE previous = swap_selection(dc->palette, palette);
    colours_changed();
    return previous;
}

}  // namespace platform::gdi
