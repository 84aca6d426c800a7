// pixaro window: the window thread and its message loop, the window procedure with its
// message table and hook slots, surface set-up and tear-down, the repaint from the
// visual page, and the choice of the active and the visual page.
#include "surfaces.h"

namespace pixaro {

namespace {

constexpr const char* CLASS_NAME = "PixaroClass";

using windowing::HWND;
using windowing::LPARAM;
using windowing::LRESULT;
using windowing::UINT;
using windowing::WPARAM;

windowing::WNDCLASSA graph_window_class() {
    windowing::WNDCLASSA window_class;
    window_class.lpfnWndProc = graph_window_proc;
    window_class.hInstance = windowing::get_module_handle();
    window_class.lpszClassName = CLASS_NAME;
    return window_class;
}

struct WindowRect {
    int32_t x, y, width, height;
};

// Centres a window of the resolved size on the screen; size 0 lets the system choose.
WindowRect window_rect() {
    if (state.window_size.width == 0) {
        return {windowing::CW_USEDEFAULT, windowing::CW_USEDEFAULT, windowing::CW_USEDEFAULT,
                windowing::CW_USEDEFAULT};
    }
    return {(state.screen.width - state.window_size.width) / 2,
            (state.screen.height - state.window_size.height) / 2, state.window_size.width,
            state.window_size.height};
}

LRESULT call_hook(WindowHook hook, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return hook != nullptr ? hook(window, message, wparam, lparam) : 0;
}

void call_both_hooks(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    call_hook(state.mouse_hook_slot, window, message, wparam, lparam);
    call_hook(state.key_hook_slot, window, message, wparam, lparam);
}

void record_stock_objects() {
    state.stock_palette = gdi::get_current_object<gdi::HPALETTE>(state.window_dc);
    state.stock_pen = gdi::get_current_object<gdi::HPEN>(state.window_dc);
    state.stock_brush = gdi::get_current_object<gdi::HBRUSH>(state.window_dc);
    state.stock_font = gdi::get_current_object<gdi::HFONT>(state.window_dc);
    state.stock_bitmap = gdi::get_current_object<gdi::HBITMAP>(state.page_dc);
}

void create_logical_palette() {
    std::vector<gdi::PALETTEENTRY> entries(state.colour_count);
    state.palette_handle.reset(gdi::create_palette(gdi::PALETTE_VERSION, entries));
    select_palette_everywhere(state.palette_handle);
}

void create_pages() {
    gdi::BITMAPINFOHEADER header;
    header.biWidth = state.surface_max.x + 1;
    header.biHeight = state.surface_max.y + 1;
    header.biBitCount = state.bits_per_pixel;
    std::vector<gdi::RGBQUAD> zero_table(state.palette_mode ? state.colour_count : 0);
    for (Owned<gdi::HBITMAP>& page : state.pages) {
        page.reset(
            gdi::create_dib_section(state.window_dc, header, gdi::DIB_RGB_COLORS, zero_table));
    }
    state.colour_table = zero_table;
}

void set_up_surfaces(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    state.window_handle = window;
    gdi::RECT client;
    windowing::get_client_rect(window, &client);
    state.surface_max.x = client.right - 1;
    state.surface_max.y = client.bottom - 1;
    state.window_dc = windowing::get_dc(window);
    state.page_dc.reset(gdi::create_compatible_dc(nullptr));
    state.pattern_dc.reset(gdi::create_compatible_dc(nullptr));
    record_stock_objects();
    if (state.palette_mode) create_logical_palette();
    create_pages();
    threads::initialize_critical_section(state.draw_lock);
    windowing::set_surface_lock(window, &state.draw_lock);
    call_both_hooks(window, message, wparam, lparam);
    state.is_open.store(true, std::memory_order_release);
}

void tear_down_surfaces(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    call_both_hooks(window, message, wparam, lparam);
    windowing::set_surface_lock(window, nullptr);
    threads::delete_critical_section(state.draw_lock);
    state.pattern_bitmap.reset();
    gdi::select_object(state.page_dc, state.stock_bitmap);
    for (Owned<gdi::HBITMAP>& page : state.pages)
        page.reset();
    state.colour_table.clear();
    if (state.palette_mode) {
        select_palette_everywhere(state.stock_palette);
        state.palette_handle.reset();
        state.palette_mode = false;
    }
    restore_stock(state.stock_font, state.font_handle);
    restore_stock(state.stock_brush, state.brush_handle);
    restore_stock(state.stock_pen, state.pen_handle);
    remove_clip_region();
    state.page_dc.reset();
    state.pattern_dc.reset();
    state.window_dc = nullptr;
    windowing::post_quit_message(0);
}

// Selects a page into page_dc and gives it the current colour table: palette changes
// reach only the page that page_dc holds at the time.
gdi::HBITMAP select_page(uint16_t page) {
    gdi::HBITMAP previous = gdi::select_object(state.page_dc, state.pages[page]);
    if (state.palette_mode) {
        gdi::set_dib_color_table(state.page_dc, 0, state.colour_count, state.colour_table.data());
    }
    return previous;
}

// Copies the update rectangle, widened by one column and one row, from the visual page.
// Call with draw_lock held.
void copy_visual_page(const gdi::RECT& update) {
    int32_t width = update.right - update.left + 1;
    int32_t height = update.bottom - update.top + 1;
    auto blit = [&] {
        gdi::bit_blt(state.window_dc, update.left, update.top, width, height, state.page_dc,
                     update.left, update.top, gdi::SRCCOPY);
    };
    if (state.active_page == state.visual_page) {
        blit();
        return;
    }
    gdi::HBITMAP active = select_page(state.visual_page);
    blit();
    gdi::select_object(state.page_dc, active);
}

// The page rule: 0 to 3 select that page; anything else (negative, or 4 and more) is 0.
uint16_t page_number(int16_t page) {
    uint16_t number = static_cast<uint16_t>(page);
    return number < PAGE_COUNT ? number : 0;
}

// Copies what begin_paint took as the update rectangle: an expose that arrives while the
// repaint waits for draw_lock widens it, and begin_paint validates the widened one.
LRESULT repaint(HWND window) {
    if (!windowing::get_update_rect(window, nullptr, false)) return 0;
    DrawLock lock(state.draw_lock);
    lift_window_clip();
    windowing::PAINTSTRUCT paint;
    if (windowing::begin_paint(window, &paint) != nullptr) copy_visual_page(paint.rcPaint);
    windowing::end_paint(window, &paint);
    restore_window_clip();
    return 0;
}

}  // namespace

uint32_t window_thread_main(void* title) {
    state.window_thread_id.store(std::this_thread::get_id());
    const char* caption = title != nullptr ? static_cast<const char*>(title) : "";
    windowing::WNDCLASSA window_class = graph_window_class();
    if (windowing::register_class(window_class) == 0) {
        set_result(GR_NO_WINDOW);
        return 0;
    }
    WindowRect rect = window_rect();
    HWND window = windowing::create_window_ex(
        windowing::WS_EX_LEFT, CLASS_NAME, caption, state.window_style, rect.x, rect.y, rect.width,
        rect.height, nullptr, nullptr, window_class.hInstance, nullptr);
    if (window == nullptr) {
        windowing::unregister_class(CLASS_NAME, window_class.hInstance);
        set_result(GR_NO_WINDOW);
        return 0;
    }
    // window_handle already holds the window: WM_CREATE recorded it before raising
    // is_open, and the program's thread may be reading it by now.
    windowing::MSG message;
    int got = 0;
    while ((got = windowing::get_message(&message, nullptr, 0, 0)) == 1) {
        windowing::translate_message(&message);
        windowing::dispatch_message(&message);
    }
    set_result(got == 0 ? static_cast<int16_t>(message.wParam) : GR_OK);
    windowing::unregister_class(CLASS_NAME, window_class.hInstance);
    return 0;
}

LRESULT graph_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case windowing::WM_CREATE:
            set_up_surfaces(window, message, wparam, lparam);
            return windowing::def_window_proc(window, message, wparam, lparam);
        case windowing::WM_DESTROY:
            tear_down_surfaces(window, message, wparam, lparam);
            return 0;
        case windowing::WM_PAINT:
            return repaint(window);
        case windowing::WM_ERASEBKGND:
            if (state.is_open.load(std::memory_order_acquire)) return 1;
            return windowing::def_window_proc(window, message, wparam, lparam);
        case windowing::WM_CLOSE:
        case windowing::WM_KEYDOWN:
        case windowing::WM_CHAR:
        case windowing::WM_SYSKEYDOWN:
            return call_hook(state.key_hook_slot, window, message, wparam, lparam);
        case windowing::WM_SYSCHAR:
            return 0;
        case windowing::WM_MOUSEMOVE:
        case windowing::WM_LBUTTONDOWN:
        case windowing::WM_LBUTTONUP:
        case windowing::WM_RBUTTONDOWN:
        case windowing::WM_RBUTTONUP:
        case windowing::WM_MBUTTONDOWN:
        case windowing::WM_MBUTTONUP:
        case windowing::WM_MOUSEWHEEL:
            return call_hook(state.mouse_hook_slot, window, message, wparam, lparam);
        case windowing::WM_USER:
            windowing::destroy_window(window);
            return 0;
        default:
            return windowing::def_window_proc(window, message, wparam, lparam);
    }
}

void gr_set_active_page(int16_t page) {
    if (!begin_open_operation()) return;
    // A repaint reads active_page to know which page page_dc holds, so both change
    // together under the lock.
    DrawLock lock(state.draw_lock);
    state.active_page = page_number(page);
    select_page(state.active_page);
    state.draw_to_window = state.active_page == state.visual_page;
}

// The whole page is copied into the window's framebuffer under draw_lock, and the
// window thread presents the framebuffer's changes under the same lock: what it shows
// next is the new page entire, never part of each.
void gr_set_visual_page(int16_t page) {
    if (!begin_open_operation()) return;
    DrawLock lock(state.draw_lock);
    state.visual_page = page_number(page);
    state.draw_to_window = state.active_page == state.visual_page;
    lift_window_clip();
    copy_visual_page(gdi::RECT{0, 0, state.surface_max.x, state.surface_max.y});
    restore_window_clip();
}

uint16_t gr_get_visual_page() {
    if (!begin_open_operation()) return 0;
    return state.visual_page;
}

uint16_t gr_get_active_page() {
    if (!begin_open_operation()) return 0;
    return state.active_page;
}

}  // namespace pixaro
