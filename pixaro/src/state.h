// pixaro state: GraphState, the library's one global state record, and the small
// helpers every module uses to read it. The record is zero at program start; its
// fields keep the documented order, each with its meaning.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "pixaro/pixaro.h"
#include "platform/gdi.h"
#include "platform/gl.h"
#include "platform/threads.h"
#include "platform/windowing.h"

namespace pixaro {

namespace gdi = platform::gdi;
namespace gl = platform::gl;
namespace threads = platform::threads;
namespace windowing = platform::windowing;

using WindowHook = windowing::LRESULT (*)(windowing::HWND window, windowing::UINT message,
                                          windowing::WPARAM wparam, windowing::LPARAM lparam);

inline constexpr std::size_t TEXT_LIMIT = 255;      // bytes of a title, font name or text
inline constexpr std::size_t FONT_NAME_LIMIT = 31;  // bytes of a stored font family

struct Viewport {
    int16_t x1 = 0;  // surface coordinates, corners inclusive
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    bool clip = false;
};

// The named colours are public variables of their own (pixaro.h); everything else the
// library keeps between calls is here.
struct GraphState {
    WindowHook key_hook_slot = nullptr;    // keyboard hook the window procedure calls
    WindowHook mouse_hook_slot = nullptr;  // mouse hook the window procedure calls
    std::atomic<bool> is_open{false};      // window and surfaces exist
    bool palette_mode = false;             // pages are indexed and a logical palette exists
    int32_t screen_width = 0;              // primary screen, read at unit start-up
    int32_t screen_height = 0;
    int16_t driver = 0;                   // driver of the current or last open; -1 at start-up
    int16_t mode = 0;                     // mode of the current or last open
    std::atomic<int16_t> last_result{0};  // result code of the most recent operation
    int32_t custom_width = 0;             // client size for MODE_CUSTOM
    int32_t custom_height = 0;
    int32_t window_width = 0;  // outer size to create; 0: the system chooses
    int32_t window_height = 0;
    uint32_t window_style = 0;   // style bits for window creation
    uint8_t bits_per_pixel = 0;  // colour depth of the pages
    uint16_t colour_count = 0;   // palette capacity, 2^bits_per_pixel (palette drivers)
    uint16_t palette_size = 0;   // entries last loaded into the palette
    windowing::HWND window_handle = nullptr;   // the graph window
    std::string window_title;                  // caption, at most 255 bytes
    threads::HTHREAD window_thread = nullptr;  // from gr_open until gr_close saw it end
    int32_t surface_max_x = 0;                 // client width - 1
    int32_t surface_max_y = 0;                 // client height - 1
    int32_t origin_x = 0;                      // viewport origin, added to every coordinate
    int32_t origin_y = 0;
    int32_t cur_x = 0;  // current position, viewport-relative
    int32_t cur_y = 0;
    uint32_t aspect_x = 0;  // aspect factors, 10000 stands for 1
    uint32_t aspect_y = 0;
    bool aspect_unity = false;                     // both factors are 10000
    gdi::HDC window_dc = nullptr;                  // the window's own device context
    gdi::HDC page_dc = nullptr;                    // memory device context holding the active page
    gdi::HDC pattern_dc = nullptr;                 // memory device context for the fill pattern
    gdi::HPALETTE palette_handle = nullptr;        // logical palette (palette drivers)
    gdi::HPALETTE stock_palette = nullptr;         // palette window_dc held when obtained
    gdi::HPEN pen_handle = nullptr;                // current pen
    gdi::HPEN stock_pen = nullptr;                 // pen window_dc held when obtained
    gdi::HBRUSH brush_handle = nullptr;            // current fill brush
    gdi::HBRUSH stock_brush = nullptr;             // brush window_dc held when obtained
    gdi::HFONT font_handle = nullptr;              // current font
    gdi::HFONT stock_font = nullptr;               // font window_dc held when obtained
    gdi::HBITMAP pattern_bitmap = nullptr;         // 8x8 bitmap of the user fill pattern
    gdi::HBITMAP stock_bitmap = nullptr;           // bitmap page_dc held when created
    std::array<gdi::HBITMAP, PAGE_COUNT> pages{};  // the four page surfaces
    std::vector<gdi::RGBQUAD> colour_table;        // colour_count entries (palette drivers)
    threads::CRITICAL_SECTION draw_lock;           // orders drawing against the window's repaint
    bool draw_to_window = false;                   // drawing goes to window_dc as well as page_dc
    uint16_t visual_page = 0;                      // page shown in the window
    uint16_t active_page = 0;                      // page drawing goes to
    std::array<std::string, FONT_SLOT_COUNT> font_slots;  // installed families, empty: free
    gdi::HRGN clip_region = nullptr;                      // region of the clipping viewport
    uint32_t draw_colour = 0;                             // drawing colour as the program gave it
    uint32_t bk_colour = 0;                 // background colour as the program gave it
    int16_t line_style = 0;                 // line style code
    uint16_t line_pattern = 0;              // user line pattern bits
    int16_t line_thickness = 0;             // line thickness
    int16_t fill_style = 0;                 // fill style code
    uint32_t fill_colour = 0;               // fill colour
    Viewport viewport;                      // the viewport
    int16_t viewport_width = 0;             // x2 - x1
    int16_t viewport_height = 0;            // y2 - y1
    TextSettings text;                      // text style, justification and spacing as last set
    bool gl_available = false;              // both OpenGL contexts exist
    gl::HGLRC gl_window_context = nullptr;  // context on window_dc
    gl::HGLRC gl_page_context = nullptr;    // context on page_dc
    int32_t callback_scratch = 0;  // shared by the patterned-line and font-enumeration callbacks
};

extern GraphState state;

// Sets the result code.
inline void set_result(int16_t code) {
    state.last_result.store(code);
}
inline int16_t result() {
    return state.last_result.load();
}

// Starts an operation that needs an open graph: GR_OK, or GR_NOT_OPEN and false.
inline bool begin_open_operation() {
    set_result(GR_OK);
    if (state.is_open.load()) return true;
    set_result(GR_NOT_OPEN);
    return false;
}

// The first 255 bytes of a string argument.
inline std::string_view limit_text(std::string_view text) {
    return text.substr(0, TEXT_LIMIT);
}

// Module entry points shared inside the library.
uint32_t translate_colour(uint32_t colour);  // draw
void resolve_named_colours();                // draw
void font_slots_init();                      // text
void gl_setup();                             // window
void gl_release();                           // window
windowing::LRESULT graph_window_proc(windowing::HWND window, windowing::UINT message,
                                     windowing::WPARAM wparam, windowing::LPARAM lparam);
uint32_t window_thread_main(void* title);  // window
void graph_unit_start();                   // lifecycle
void graph_unit_end();                     // lifecycle
void key_unit_start();                     // keyboard
void mouse_unit_start();                   // mouse

}  // namespace pixaro
