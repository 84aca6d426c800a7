// platform/windowing: window classes, windows, the per-thread message queue and loop,
// update regions and painting, key state and screen metrics. A window's client area is
// a gdi framebuffer; the thread that created the window presents its changed parts to
// the display from inside get_message, no later than one frame after they were drawn.
//
// The display is chosen by PIXARO_VIDEO: "sdl" (the default, a real window) or
// "headless" (no output; driven by platform/headless.h). Nothing here names SDL.
// Windows, classes and queues are created and deleted explicitly and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi.h"
#include "platform/threads.h"

namespace platform::windowing {

struct Window;
using HWND = Window*;
using HINSTANCE = void*;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Messages --------------------------------------------------------------------
inline constexpr UINT WM_NULL = 0;
inline constexpr UINT WM_CREATE = 1;
inline constexpr UINT WM_DESTROY = 2;
inline constexpr UINT WM_PAINT = 15;
inline constexpr UINT WM_CLOSE = 16;
inline constexpr UINT WM_QUIT = 18;
inline constexpr UINT WM_ERASEBKGND = 20;
inline constexpr UINT WM_KEYDOWN = 256;
inline constexpr UINT WM_KEYUP = 257;
inline constexpr UINT WM_CHAR = 258;
inline constexpr UINT WM_SYSKEYDOWN = 260;
inline constexpr UINT WM_SYSKEYUP = 261;
inline constexpr UINT WM_SYSCHAR = 262;
inline constexpr UINT WM_MOUSEMOVE = 512;
inline constexpr UINT WM_LBUTTONDOWN = 513;
inline constexpr UINT WM_LBUTTONUP = 514;
inline constexpr UINT WM_RBUTTONDOWN = 516;
inline constexpr UINT WM_RBUTTONUP = 517;
inline constexpr UINT WM_MBUTTONDOWN = 519;
inline constexpr UINT WM_MBUTTONUP = 520;
inline constexpr UINT WM_MOUSEWHEEL = 522;
inline constexpr UINT WM_USER = 1024;

// Mouse messages: wParam holds the MK_ bits of the buttons held (and, for WM_MOUSEWHEEL,
// the wheel's turn in its high 16 bits, WHEEL_DELTA per notch, away from the user
// positive); lParam holds the pointer's client position, x in the low 16 bits and y in
// the high 16 bits, each signed.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr int16_t WHEEL_DELTA = 120;

constexpr LPARAM make_lparam(int32_t low, int32_t high) {
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
constexpr int16_t get_x_lparam(LPARAM lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>(lparam & 0xFFFF));
}
constexpr int16_t get_y_lparam(LPARAM lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>((lparam >> 16) & 0xFFFF));
}
constexpr int16_t get_wheel_delta_wparam(WPARAM wparam) {
    return static_cast<int16_t>(static_cast<uint16_t>((wparam >> 16) & 0xFFFF));
}

// Modifier keys that were down when a key message was produced (MSG::modifiers).
inline constexpr uint8_t MOD_SHIFT_DOWN = 1;
inline constexpr uint8_t MOD_CONTROL_DOWN = 2;
inline constexpr uint8_t MOD_ALT_DOWN = 4;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = WM_NULL;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
    uint8_t modifiers = 0;    // key messages: the modifier state that belongs to them
    int16_t typed_char = -1;  // WM_KEYDOWN: the WM_CHAR byte translate_message yields, or -1
};

// ---- Virtual keys ----------------------------------------------------------------
inline constexpr uint32_t VK_BACK = 8;
inline constexpr uint32_t VK_TAB = 9;
inline constexpr uint32_t VK_CLEAR = 12;
inline constexpr uint32_t VK_RETURN = 13;
inline constexpr uint32_t VK_SHIFT = 16;
inline constexpr uint32_t VK_CONTROL = 17;
inline constexpr uint32_t VK_MENU = 18;  // Alt
inline constexpr uint32_t VK_PAUSE = 19;
inline constexpr uint32_t VK_CAPITAL = 20;
inline constexpr uint32_t VK_ESCAPE = 27;
inline constexpr uint32_t VK_SPACE = 32;
inline constexpr uint32_t VK_PRIOR = 33;
inline constexpr uint32_t VK_NEXT = 34;
inline constexpr uint32_t VK_END = 35;
inline constexpr uint32_t VK_HOME = 36;
inline constexpr uint32_t VK_LEFT = 37;
inline constexpr uint32_t VK_UP = 38;
inline constexpr uint32_t VK_RIGHT = 39;
inline constexpr uint32_t VK_DOWN = 40;
inline constexpr uint32_t VK_SNAPSHOT = 44;
inline constexpr uint32_t VK_INSERT = 45;
inline constexpr uint32_t VK_DELETE = 46;
// '0'..'9' are 48..57 and 'A'..'Z' are 65..90.
inline constexpr uint32_t VK_LWIN = 91;
inline constexpr uint32_t VK_RWIN = 92;
inline constexpr uint32_t VK_APPS = 93;
inline constexpr uint32_t VK_NUMPAD0 = 96;  // ..VK_NUMPAD9 = 105
inline constexpr uint32_t VK_MULTIPLY = 106;
inline constexpr uint32_t VK_ADD = 107;
inline constexpr uint32_t VK_SEPARATOR = 108;
inline constexpr uint32_t VK_SUBTRACT = 109;
inline constexpr uint32_t VK_DECIMAL = 110;
inline constexpr uint32_t VK_DIVIDE = 111;
inline constexpr uint32_t VK_F1 = 112;  // ..VK_F24 = 135
inline constexpr uint32_t VK_NUMLOCK = 144;
inline constexpr uint32_t VK_SCROLL = 145;
inline constexpr uint32_t VK_OEM_1 = 186;       // ;:
inline constexpr uint32_t VK_OEM_PLUS = 187;    // =+
inline constexpr uint32_t VK_OEM_COMMA = 188;   // ,<
inline constexpr uint32_t VK_OEM_MINUS = 189;   // -_
inline constexpr uint32_t VK_OEM_PERIOD = 190;  // .>
inline constexpr uint32_t VK_OEM_2 = 191;       // /?
inline constexpr uint32_t VK_OEM_3 = 192;       // `~
inline constexpr uint32_t VK_OEM_4 = 219;       // [{
inline constexpr uint32_t VK_OEM_5 = 220;       // \|
inline constexpr uint32_t VK_OEM_6 = 221;       // ]}
inline constexpr uint32_t VK_OEM_7 = 222;       // '"
inline constexpr uint32_t VK_OEM_102 = 226;     // <> (the extra key beside left Shift)

// The WM_CHAR byte a key press yields on a US keyboard layout, or -1 for none (and
// always -1 while Alt is down, where the platform would produce WM_SYSCHAR).
int16_t us_layout_char(uint32_t vk, uint8_t modifiers);

// ---- Classes and windows -----------------------------------------------------------
// What a class gives its windows: their procedure. Every window has its own device
// context, and the default procedure leaves its background as it is: the owner paints it.
struct WNDCLASSA {
    WNDPROC lpfnWndProc = nullptr;
    HINSTANCE hInstance = nullptr;
    const char* lpszClassName = nullptr;
};
uint16_t register_class(const WNDCLASSA& window_class);             // 0 when the name is registered
bool unregister_class(const char* class_name, HINSTANCE instance);  // false while windows use it
std::size_t registered_classes();
HINSTANCE get_module_handle();

inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_EX_LEFT = 0;
inline constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000);

// Sends WM_CREATE to the class's procedure inside the call, on the calling thread, and
// returns null (destroying what it made) when the display cannot be opened or the
// procedure returns -1. A captioned window's client area is its outer size less the
// frame of get_system_metrics; a popup's is its outer size. The window is hidden until
// shown. The calling thread's message queue receives the window's messages.
HWND create_window_ex(uint32_t ex_style, const char* class_name, const char* title, uint32_t style,
                      int32_t x, int32_t y, int32_t width, int32_t height, HWND parent, void* menu,
                      HINSTANCE instance, void* parameter);
bool destroy_window(HWND window);    // sends WM_DESTROY inside the call
bool is_window_thread(HWND window);  // the calling thread created the window
std::size_t live_windows();
// A thread's queue is made by its first window (or post_quit_message) and ends with the
// thread; windows keep it until they are destroyed.
std::size_t live_message_queues();

// ---- Message queue and loop -------------------------------------------------------------
// 1 for a message, 0 for WM_QUIT, -1 on error (no queue). While waiting it presents
// the framebuffer changes of the thread's windows and turns display events into
// messages. WM_PAINT is produced when the queue is empty and an update region exists.
int get_message(MSG* message, HWND filter, UINT first, UINT last);
bool translate_message(const MSG* message);  // WM_KEYDOWN with a typed char -> WM_CHAR next
LRESULT dispatch_message(const MSG* message);
bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);  // any thread
void post_quit_message(int exit_code);
LRESULT def_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Negative (high bit set) when the key was down for the message being handled now, on
// this thread. Answers for VK_SHIFT, VK_CONTROL and VK_MENU.
int16_t get_key_state(uint32_t vk);

// ---- Synthesized input --------------------------------------------------------------------
// A keystroke as the keyboard produces it for the window, from any thread: the key-down
// message carrying the modifier state (with the WM_CHAR a US layout yields for it), then
// the key-up message. False when the window is gone.
bool send_keystroke(HWND window, uint32_t vk, uint8_t modifiers);
bool send_close_request(HWND window);  // WM_CLOSE, as from the caption's close box
// Waits until the window's thread has handled every message posted to the window's queue
// before the call and every repaint that was pending. False when timeout_ms passed first;
// true at once on the window's own thread (waiting there could never end) and for a
// window that is gone.
bool wait_for_input_idle(HWND window, uint32_t timeout_ms);

// ---- Painting ----------------------------------------------------------------------
struct PAINTSTRUCT {
    gdi::HDC hdc = nullptr;
    bool fErase = false;
    gdi::RECT rcPaint{};
};
bool get_client_rect(HWND window, gdi::RECT* rect);
gdi::HDC get_dc(HWND window);  // the window's own DC over its framebuffer, or the desktop's
int release_dc(HWND window, gdi::HDC dc);  // for the desktop DC; a window's own DC stays
// The lock that every drawing on the window's DC holds. Presentation takes it while it
// copies the changed area out. Without one, the window uses a lock of its own.
void set_surface_lock(HWND window, threads::CRITICAL_SECTION* lock);
bool invalidate_rect(HWND window, const gdi::RECT* rect, bool erase);  // null: whole client
bool get_update_rect(HWND window, gdi::RECT* rect, bool erase);  // false when nothing to paint
gdi::HDC begin_paint(HWND window, PAINTSTRUCT* paint);           // validates the update region
bool end_paint(HWND window, const PAINTSTRUCT* paint);

// ---- Showing and metrics --------------------------------------------------------------
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWDEFAULT = 10;
bool show_window(HWND window, int command);
bool set_foreground_window(HWND window);
int startup_show_command();  // the show command the process received at start

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
int get_system_metrics(int index);
HWND get_desktop_window();

// Why PIXARO_VIDEO names no display, as a sentence for the user; empty when it names one
// (or is unset). With such a value no window can be created.
std::string display_choice_error();

}  // namespace platform::windowing
