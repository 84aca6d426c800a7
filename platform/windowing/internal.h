// platform/windowing internals: the records behind classes, windows and message queues,
// and the one state record that holds them. Only files under platform/windowing include
// this.
//
// Locking: WindowingState::mutex guards every field marked "shared" below (the class
// table, the window list, each queue's contents and counters, each window's update
// region, visibility, title and surface lock). It is never held while a window
// procedure runs, while a surface lock is taken, or while the display is called, except
// for Display::wake. display_mutex serialises opening, closing and probing the display.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi.h"
#include "platform/threads.h"
#include "platform/windowing.h"
#include "windowing/display.h"

namespace platform::windowing {

struct WindowClass {
    std::string name;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    int windows = 0;  // shared: live windows of this class
};

// A posted message and whether it counts toward the handled-message tally (a WM_CHAR
// that translate_message inserts belongs to its key message instead).
struct QueuedMessage {
    MSG message;
    bool counted = true;
};

// The message queue of one thread. Windows keep it alive after the thread is gone.
struct MessageQueue {
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    std::thread::id owner = std::this_thread::get_id();
    std::deque<QueuedMessage> messages;  // shared: posted, oldest first
    std::vector<HWND> windows;           // shared: live windows created on the owner
    std::condition_variable wakeup;      // a message was posted or a window invalidated
    std::condition_variable progress;    // a message was handled, or the thread ended
    uint64_t wake_sequence = 0;          // shared: bumped with every wakeup
    uint64_t posted = 0;                 // shared: counted messages posted
    uint64_t handled = 0;                // shared: counted messages fully handled
    bool holding_counted = false;        // shared: the last message taken counts
    bool holding_paint = false;          // shared: the last message taken is WM_PAINT
    bool quit_pending = false;           // shared
    int quit_code = 0;                   // shared
    bool alive = true;                   // shared: false once the owner thread ended
    uint32_t last_present_tick = 0;      // owner thread only
};

struct Window {
    WindowClass* window_class = nullptr;
    std::shared_ptr<MessageQueue> queue;
    std::string title;  // shared
    uint32_t style = 0;
    int32_t client_width = 0;
    int32_t client_height = 0;
    gdi::Framebuffer* framebuffer = nullptr;
    gdi::HDC dc = nullptr;
    threads::CRITICAL_SECTION own_lock;                 // the surface lock by default
    threads::CRITICAL_SECTION* surface_lock = nullptr;  // shared
    NativeWindow* native = nullptr;
    bool visible = false;                       // shared: as the window's callers asked
    bool native_visible = false;                // shared: as the native window was last told
    bool raise_pending = false;                 // shared: set_foreground_window awaits the owner
    bool destroying = false;                    // shared: WM_DESTROY has been sent
    gdi::RECT update{};                         // shared: needs painting (empty when right <= left)
    bool erase_pending = false;                 // shared
    std::vector<gdi::COLORREF> present_buffer;  // owner thread only
    gdi::POINT seam_pointer{};                  // shared: where the headless seam's pointer is
    WPARAM seam_buttons = 0;                    // shared: MK_ bits the headless seam holds
};

struct WindowingState {
    std::mutex mutex;
    // Held by the headless seam while it reads a framebuffer, and by destroy_window while
    // it marks a window as going, so a surface lock is never used after WM_DESTROY.
    std::mutex seam_mutex;
    std::map<std::string, WindowClass, std::less<>> classes;  // shared
    std::vector<HWND> windows;                                // shared: live windows, oldest first
    std::mutex display_mutex;
    int display_users = 0;             // guarded by display_mutex: windows and creations
    const Display* display = nullptr;  // shared: the open display, or null
    std::thread::id display_thread;    // shared: the thread that opened it
    ScreenMetrics metrics;             // shared: read when the display opened
    std::map<gdi::HDC, gdi::Framebuffer*> desktop_dcs;  // shared
};

WindowingState& state();

// ---- Services shared between the core files -------------------------------------------
bool is_listed_locked(HWND window);  // in the window list (WM_DESTROY may be running)
bool is_live_locked(HWND window);    // in the window list and not being destroyed
bool has_update_locked(const Window& window);
bool queue_has_update_locked(const MessageQueue& queue);
std::shared_ptr<MessageQueue> current_queue();          // null when the thread has none
std::shared_ptr<MessageQueue> current_queue_or_make();  // makes one on first use
MSG make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);  // stamped now
// Appends a counted message to the window's queue and wakes its thread.
bool post_locked(HWND window, const MSG& message);
void wake_locked(MessageQueue& queue);
const Display* choose_display();  // by PIXARO_VIDEO; null for an unknown name
ScreenMetrics current_metrics();  // the open display's, or probed
// The thread's windows and the open display, copied under the windowing lock.
struct QueueWindows {
    std::vector<HWND> windows;
    const Display* display = nullptr;
};
QueueWindows windows_of(MessageQueue& queue);
// Applies show and raise requests from other threads; on the owner thread.
void sync_native_windows(MessageQueue& queue);
// The thread's windows' framebuffer changes, taken under each surface lock, presented.
void present_changes(MessageQueue& queue);
// The lock that guards the window's framebuffer: the caller's surface lock, or the
// window's own once the caller deleted theirs.
threads::CRITICAL_SECTION& surface_lock_of(Window& window);
// The window that the headless seam acts on: the newest live one, or null.
HWND latest_window_locked();

}  // namespace platform::windowing
