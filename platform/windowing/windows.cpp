// platform/windowing windows: window classes, creating and destroying windows (with
// their framebuffer, device context, surface lock and native window), showing them,
// their client rectangles and device contexts, and the desktop window.
#include <algorithm>
#include <limits>
#include <optional>

#include "windowing/internal.h"

namespace platform::windowing {

namespace {

// Client size that CW_USEDEFAULT asks for, when the screen has room for it.
constexpr int32_t DEFAULT_CLIENT_WIDTH = 800;
constexpr int32_t DEFAULT_CLIENT_HEIGHT = 600;

// Stands for the whole screen; never in the window list.
Window desktop_window_record;

struct Geometry {
    int32_t x = 0;  // outer top-left corner
    int32_t y = 0;
    int32_t client_width = 0;
    int32_t client_height = 0;
};

bool is_popup(uint32_t style) {
    return (style & WS_POPUP) != 0;
}

// The frame a window of this style gets around its client area, both sides together.
gdi::POINT frame_size(uint32_t style, const ScreenMetrics& metrics) {
    if (is_popup(style)) return {0, 0};
    return {2 * metrics.frame_x, 2 * metrics.frame_y + metrics.caption};
}

// An outer size less the frame, in 64 bits so that a size near the integer limits
// cannot wrap around; 0 when nothing, or more than an int32_t, is left.
int32_t client_extent(int32_t outer, int32_t frame) {
    int64_t extent = int64_t{outer} - frame;
    return extent < 1 || extent > std::numeric_limits<int32_t>::max()
               ? 0
               : static_cast<int32_t>(extent);
}

std::optional<Geometry> window_geometry(uint32_t style, int32_t x, int32_t y, int32_t width,
                                        int32_t height, const ScreenMetrics& metrics) {
    gdi::POINT frame = frame_size(style, metrics);
    Geometry geometry;
    if (width == CW_USEDEFAULT) {
        geometry.client_width = std::min(DEFAULT_CLIENT_WIDTH, metrics.width - frame.x);
        geometry.client_height = std::min(DEFAULT_CLIENT_HEIGHT, metrics.height - frame.y);
    } else {
        geometry.client_width = client_extent(width, frame.x);
        geometry.client_height = client_extent(height, frame.y);
    }
    if (geometry.client_width < 1 || geometry.client_height < 1) return std::nullopt;
    if (x == CW_USEDEFAULT) {
        geometry.x = std::max(0, (metrics.width - geometry.client_width - frame.x) / 2);
        geometry.y = std::max(0, (metrics.height - geometry.client_height - frame.y) / 2);
    } else {
        geometry.x = x;
        geometry.y = y;
    }
    return geometry;
}

WindowClass* find_class_locked(const char* name) {
    if (name == nullptr) return nullptr;
    auto found = state().classes.find(std::string_view(name));
    return found == state().classes.end() ? nullptr : &found->second;
}

// Opens the display on this thread if none is open. Each success is one display user,
// given back with release_display.
bool acquire_display() {
    WindowingState& s = state();
    std::lock_guard display_lock(s.display_mutex);
    {
        std::lock_guard lock(s.mutex);
        if (s.display != nullptr) {
            bool pumped_elsewhere =
                s.display->wait_events != nullptr && s.display_thread != std::this_thread::get_id();
            if (pumped_elsewhere) return false;  // its events reach one thread only
            ++s.display_users;
            return true;
        }
    }
    const Display* chosen = choose_display();
    ScreenMetrics metrics;
    if (chosen == nullptr || !chosen->open(&metrics)) return false;
    std::lock_guard lock(s.mutex);
    s.display = chosen;
    s.display_thread = std::this_thread::get_id();
    s.metrics = metrics;
    ++s.display_users;
    return true;
}

void release_display() {
    WindowingState& s = state();
    std::lock_guard display_lock(s.display_mutex);
    if (--s.display_users > 0) return;
    const Display* closing = nullptr;
    {
        std::lock_guard lock(s.mutex);
        closing = s.display;
        s.display = nullptr;
    }
    if (closing != nullptr) closing->close();
}

void free_window_resources(Window* window) {
    if (window->native != nullptr) state().display->destroy_window(window->native);
    if (window->dc != nullptr) gdi::delete_dc(window->dc);
    if (window->framebuffer != nullptr) gdi::delete_framebuffer(window->framebuffer);
    if (threads::critical_section_exists(window->own_lock)) {
        threads::delete_critical_section(window->own_lock);
    }
    delete window;
}

// Builds the window's surface and native window; null (with nothing left) on failure.
Window* make_window(WindowClass* window_class, const char* title, uint32_t style,
                    const Geometry& geometry) {
    auto* window = new Window;
    window->window_class = window_class;
    window->queue = current_queue_or_make();
    window->title = title != nullptr ? title : "";
    window->style = style;
    window->client_width = geometry.client_width;
    window->client_height = geometry.client_height;
    threads::initialize_critical_section(window->own_lock);
    window->surface_lock = &window->own_lock;
    // The framebuffer refuses sizes no surface can hold, so the presentation buffer of
    // the same size is only made once the framebuffer exists.
    window->framebuffer = gdi::create_framebuffer(geometry.client_width, geometry.client_height);
    if (window->framebuffer != nullptr) {
        window->present_buffer.resize(static_cast<std::size_t>(geometry.client_width) *
                                      static_cast<std::size_t>(geometry.client_height));
        window->dc = gdi::create_framebuffer_dc(window->framebuffer);
    }
    if (window->dc != nullptr) {
        NativeWindowShape shape{
            window->title.c_str(),  geometry.x,     geometry.y, geometry.client_width,
            geometry.client_height, is_popup(style)};
        window->native = state().display->create_window(window, shape);
    }
    if (window->native == nullptr) {
        free_window_resources(window);
        return nullptr;
    }
    return window;
}

void add_window_locked(Window* window) {
    state().windows.push_back(window);
    window->queue->windows.push_back(window);
}

// Takes the window out of every list; its queued messages count as handled.
void remove_window_locked(Window* window) {
    WindowingState& s = state();
    std::erase(s.windows, window);
    MessageQueue& queue = *window->queue;
    std::erase(queue.windows, window);
    auto removed = std::erase_if(queue.messages, [&](const QueuedMessage& q) {
        return q.message.hwnd == window && q.counted;
    });
    std::erase_if(queue.messages, [&](const QueuedMessage& q) { return q.message.hwnd == window; });
    queue.handled += removed;
    queue.progress.notify_all();
    --window->window_class->windows;
}

// Applies visibility and raise requests made on other threads to the native window.
void sync_native_window(Window* window, const Display& display) {
    bool visible = false;
    bool raise = false;
    {
        std::lock_guard lock(state().mutex);
        if (window->visible == window->native_visible && !window->raise_pending) return;
        visible = window->visible;
        raise = window->raise_pending;
        window->native_visible = visible;
        window->raise_pending = false;
    }
    display.show(window->native, visible);
    if (raise) display.raise(window->native);
}

bool on_owner_thread(const Window* window) {
    return window->queue->owner == std::this_thread::get_id();
}

}  // namespace

// ---- Classes ---------------------------------------------------------------------------
uint16_t register_class(const WNDCLASSA& window_class) {
    if (window_class.lpszClassName == nullptr || window_class.lpszClassName[0] == '\0' ||
        window_class.lpfnWndProc == nullptr) {
        return 0;
    }
    std::lock_guard lock(state().mutex);
    auto [entry, added] = state().classes.try_emplace(window_class.lpszClassName);
    if (!added) return 0;
    entry->second.name = window_class.lpszClassName;
    entry->second.procedure = window_class.lpfnWndProc;
    entry->second.instance = window_class.hInstance;
    // An atom: any non-zero value that stays distinct while the class lives.
    return static_cast<uint16_t>(0xC000 | (state().classes.size() & 0x3FFF));
}

bool unregister_class(const char* class_name, HINSTANCE) {
    std::lock_guard lock(state().mutex);
    WindowClass* window_class = find_class_locked(class_name);
    if (window_class == nullptr || window_class->windows > 0) return false;
    state().classes.erase(window_class->name);
    return true;
}

std::size_t registered_classes() {
    std::lock_guard lock(state().mutex);
    return state().classes.size();
}

HINSTANCE get_module_handle() {
    static char module_marker;
    return &module_marker;
}

// ---- Windows -------------------------------------------------------------------------
// WM_CREATE carries the creation parameter itself as its lParam.
HWND create_window_ex(uint32_t, const char* class_name, const char* title, uint32_t style,
                      int32_t x, int32_t y, int32_t width, int32_t height, HWND, void*, HINSTANCE,
                      void* parameter) {
    WindowClass* window_class = nullptr;
    {
        std::lock_guard lock(state().mutex);
        window_class = find_class_locked(class_name);
        if (window_class == nullptr) return nullptr;
        ++window_class->windows;  // keeps the class while the window is made
    }
    auto give_up = [&](bool display_held) {
        {
            std::lock_guard lock(state().mutex);
            --window_class->windows;
        }
        if (display_held) release_display();
        return nullptr;
    };
    if (!acquire_display()) return give_up(false);
    std::optional<Geometry> geometry =
        window_geometry(style, x, y, width, height, current_metrics());
    if (!geometry) return give_up(true);
    Window* window = make_window(window_class, title, style, *geometry);
    if (window == nullptr) return give_up(true);
    {
        std::lock_guard lock(state().mutex);
        add_window_locked(window);
    }
    if (window_class->procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(parameter)) == -1) {
        {
            std::lock_guard lock(state().mutex);
            remove_window_locked(window);
        }
        free_window_resources(window);
        release_display();
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0) show_window(window, SW_SHOWNORMAL);
    return window;
}

bool destroy_window(HWND window) {
    WindowingState& s = state();
    bool shown = false;
    {
        std::lock_guard seam_lock(s.seam_mutex);
        std::lock_guard lock(s.mutex);
        if (!is_live_locked(window) || !on_owner_thread(window)) return false;
        window->destroying = true;
        shown = window->visible;
    }
    if (shown) save_screenshot(window);  // while WM_DESTROY has not yet taken the surface
    window->window_class->procedure(window, WM_DESTROY, 0, 0);
    {
        std::lock_guard lock(s.mutex);
        remove_window_locked(window);
    }
    free_window_resources(window);
    release_display();
    return true;
}

std::size_t live_windows() {
    std::lock_guard lock(state().mutex);
    return state().windows.size();
}

bool is_window_thread(HWND window) {
    std::lock_guard lock(state().mutex);
    return is_listed_locked(window) && window->queue->owner == std::this_thread::get_id();
}

bool is_listed_locked(HWND window) {
    const std::vector<HWND>& windows = state().windows;
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}

bool is_live_locked(HWND window) {
    return is_listed_locked(window) && !window->destroying;
}

HWND latest_window_locked() {
    const std::vector<HWND>& windows = state().windows;
    auto found = std::find_if(windows.rbegin(), windows.rend(),
                              [](HWND window) { return !window->destroying; });
    return found == windows.rend() ? nullptr : *found;
}

QueueWindows windows_of(MessageQueue& queue) {
    std::lock_guard lock(state().mutex);
    return QueueWindows{queue.windows, state().display};
}

void sync_native_windows(MessageQueue& queue) {
    QueueWindows listed = windows_of(queue);
    for (HWND window : listed.windows)
        sync_native_window(window, *listed.display);
}

// ---- Showing ---------------------------------------------------------------------------
// Returns whether the window was visible before. Another thread's request reaches the
// native window when the window's thread next looks at its queue.
bool show_window(HWND window, int command) {
    bool was_visible = false;
    {
        std::lock_guard lock(state().mutex);
        if (!is_live_locked(window)) return false;
        was_visible = window->visible;
        window->visible = command != SW_HIDE;
        wake_locked(*window->queue);
    }
    if (on_owner_thread(window)) sync_native_window(window, *state().display);
    return was_visible;
}

bool set_foreground_window(HWND window) {
    {
        std::lock_guard lock(state().mutex);
        if (!is_live_locked(window)) return false;
        window->raise_pending = true;
        wake_locked(*window->queue);
    }
    if (on_owner_thread(window)) sync_native_window(window, *state().display);
    return true;
}

int startup_show_command() {
    return SW_SHOWDEFAULT;
}

HWND get_desktop_window() {
    return &desktop_window_record;
}

// ---- Client area and device contexts ---------------------------------------------------
bool get_client_rect(HWND window, gdi::RECT* rect) {
    if (rect == nullptr) return false;
    if (window == get_desktop_window()) {
        ScreenMetrics metrics = current_metrics();
        *rect = gdi::RECT{0, 0, metrics.width, metrics.height};
        return true;
    }
    std::lock_guard lock(state().mutex);
    if (!is_live_locked(window)) return false;
    *rect = gdi::RECT{0, 0, window->client_width, window->client_height};
    return true;
}

// The desktop's DC is a fresh 32-bit surface of one pixel: callers only ask it about
// the screen's colour depth, and release it again.
gdi::HDC get_dc(HWND window) {
    if (window == nullptr || window == get_desktop_window()) {
        gdi::Framebuffer* framebuffer = gdi::create_framebuffer(1, 1);
        if (framebuffer == nullptr) return nullptr;
        gdi::HDC dc = gdi::create_framebuffer_dc(framebuffer);
        if (dc == nullptr) {
            gdi::delete_framebuffer(framebuffer);
            return nullptr;
        }
        std::lock_guard lock(state().mutex);
        state().desktop_dcs.emplace(dc, framebuffer);
        return dc;
    }
    std::lock_guard lock(state().mutex);
    return is_live_locked(window) ? window->dc : nullptr;
}

int release_dc(HWND, gdi::HDC dc) {
    gdi::Framebuffer* framebuffer = nullptr;
    {
        std::lock_guard lock(state().mutex);
        auto found = state().desktop_dcs.find(dc);
        if (found == state().desktop_dcs.end()) {
            return std::any_of(state().windows.begin(), state().windows.end(),
                               [&](HWND window) { return window->dc == dc; })
                       ? 1
                       : 0;
        }
        framebuffer = found->second;
        state().desktop_dcs.erase(found);
    }
    gdi::delete_dc(dc);
    gdi::delete_framebuffer(framebuffer);
    return 1;
}

// Also while WM_DESTROY runs, so that a procedure can hand back its lock before deleting it.
void set_surface_lock(HWND window, threads::CRITICAL_SECTION* lock) {
    std::lock_guard guard(state().mutex);
    if (!is_listed_locked(window)) return;
    window->surface_lock = lock != nullptr ? lock : &window->own_lock;
}

}  // namespace platform::windowing
