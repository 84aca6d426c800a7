// pixaro state: GraphState, the library's one global state record, the small types
// its fields are made of, and the result-code helpers every operation uses. The record is zero at
// program start; its fields keep the documented order, each with its meaning.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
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
inline constexpr uint32_t POLL_MS = 10;             // a waiting loop's sleep before it looks again

struct Viewport {
    int16_t x1 = 0;  // surface coordinates, corners inclusive
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
    bool clip = false;
};

// A width and height in pixels.
struct Size {
    int32_t width = 0;
    int32_t height = 0;
};

// A point in pixels; what it is relative to is said where it is kept.
struct Position {
    int32_t x = 0;
    int32_t y = 0;
};

// Horizontal and vertical aspect factors; 10000 stands for 1.
struct AspectFactors {
    uint32_t x = 0;
    uint32_t y = 0;
};

// A platform object the library creates and deletes: reset() deletes the one held (and
// may take a new one), so a tear-down names only the order in which objects go. An
// object still selected into a device context cannot be deleted: select it out first.
template <typename Handle>
class Owned {
  public:
    Owned() = default;
    ~Owned() { reset(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    operator Handle() const { return handle_; }
    Handle get() const { return handle_; }
    void reset(Handle handle = nullptr) {
        if (handle_ != nullptr) destroy(handle_);
        handle_ = handle;
    }

  private:
    static void destroy(gdi::HDC dc) { gdi::delete_dc(dc); }
    template <typename Object>
    static void destroy(Object object) {
        gdi::delete_object(object);
    }

    Handle handle_ = nullptr;
};

// Everything the library keeps between calls, except two things with records of their
// own: the named colours are public variables (pixaro.h), and the key queue lives in
// keyboard.cpp. The queue is written by the window thread and read by the program's
// thread under a lock of its own (key_lock), never together with draw_lock, so no code
// that draws can reach it; it lives and dies with the window (its lock is made and
// deleted by the key hook at WM_CREATE and WM_DESTROY).
struct GraphState {
    WindowHook key_hook_slot = nullptr;    // keyboard hook the window procedure calls
    WindowHook mouse_hook_slot = nullptr;  // mouse hook the window procedure calls
    std::atomic<bool> is_open{false};      // window and surfaces exist
    bool palette_mode = false;             // pages are indexed and a logical palette exists
    Size screen;                           // primary screen, read at unit start-up
    int16_t driver = 0;                    // driver of the current or last open; -1 at start-up
    int16_t mode = 0;                      // mode of the current or last open
    std::atomic<int16_t> last_result{0};   // result code of the most recent operation
    Size custom_size;                      // client size for MODE_CUSTOM
    Size window_size;                      // outer size to create; 0: the system chooses
    uint32_t window_style = 0;             // style bits for window creation
    uint8_t bits_per_pixel = 0;            // colour depth of the pages
    uint16_t colour_count = 0;             // palette capacity, 2^bits_per_pixel (palette drivers)
    uint16_t palette_size = 0;             // entries last loaded into the palette
    windowing::HWND window_handle = nullptr;          // the graph window
    std::string window_title;                         // caption, at most 255 bytes
    threads::HTHREAD window_thread = nullptr;         // from gr_open until gr_close saw it end
    std::atomic<std::thread::id> window_thread_id{};  // set as the window thread starts
    Position surface_max;                             // last column and row: client size - 1
    Position origin;                                  // viewport origin, added to every coordinate
    Position cur;                                     // current position, viewport-relative
    AspectFactors aspect;                             // the factors arcs correct their radii by
    bool aspect_unity = false;                        // both factors are 10000
    gdi::HDC window_dc = nullptr;                     // the window's own device context
    Owned<gdi::HDC> page_dc;                // memory device context holding the active page
    Owned<gdi::HDC> pattern_dc;             // memory device context for the fill pattern
    Owned<gdi::HPALETTE> palette_handle;    // logical palette (palette drivers)
    gdi::HPALETTE stock_palette = nullptr;  // palette window_dc held when obtained
    Owned<gdi::HPEN> pen_handle;            // current pen
    gdi::HPEN stock_pen = nullptr;          // pen window_dc held when obtained
    Owned<gdi::HBRUSH> brush_handle;        // current fill brush
    gdi::HBRUSH stock_brush = nullptr;      // brush window_dc held when obtained
    Owned<gdi::HFONT> font_handle;          // current font
    gdi::HFONT stock_font = nullptr;        // font window_dc held when obtained
    Owned<gdi::HBITMAP> pattern_bitmap;     // 8x8 bitmap of the user fill pattern
    gdi::HBITMAP stock_bitmap = nullptr;    // bitmap page_dc held when created
    std::array<Owned<gdi::HBITMAP>, PAGE_COUNT> pages;  // the four page surfaces
    std::vector<gdi::RGBQUAD> colour_table;             // colour_count entries (palette drivers)
    threads::CRITICAL_SECTION draw_lock;  // orders drawing against the window's repaint
    bool draw_to_window = false;          // drawing goes to window_dc as well as page_dc
    uint16_t visual_page = 0;             // page shown in the window
    uint16_t active_page = 0;             // page drawing goes to
    std::array<std::string, FONT_SLOT_COUNT> font_slots;  // installed families, empty: free
    Owned<gdi::HRGN> clip_region;                         // region of the clipping viewport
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

// Sets the result code. The code and the open flag are whole and seen by every thread,
// with no locked instruction: release stores, acquire loads.
inline void set_result(int16_t code) {
    state.last_result.store(code, std::memory_order_release);
}
inline int16_t result() {
    return state.last_result.load(std::memory_order_acquire);
}

// Starts an operation that needs an open graph: GR_OK, or GR_NOT_OPEN and false.
inline bool begin_open_operation() {
    set_result(GR_OK);
    if (state.is_open.load(std::memory_order_acquire)) return true;
    set_result(GR_NOT_OPEN);
    return false;
}

// The first 255 bytes of a string argument.
inline std::string_view limit_text(std::string_view text) {
    return text.substr(0, TEXT_LIMIT);
}

// Module entry points shared inside the library.
void resolve_named_colours();  // draw
int16_t font_slots_init();     // text: GR_OK, or the code of the family that failed
int16_t gl_setup();            // window: GR_OK, or GR_NO_OPENGL
void gl_release();             // window
windowing::LRESULT graph_window_proc(windowing::HWND window, windowing::UINT message,
                                     windowing::WPARAM wparam, windowing::LPARAM lparam);
uint32_t window_thread_main(void* title);  // window
void graph_unit_start();                   // lifecycle
void graph_unit_end();                     // lifecycle
void key_unit_start();                     // keyboard
void mouse_unit_start();                   // mouse

}  // namespace pixaro
