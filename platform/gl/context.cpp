// platform/gl contexts: the pixel format of a device context, OpenGL contexts over the
// loaded library, and which context is current on which thread, rendering into what.
//
// While current, a context renders into the DC's 32-bit surface words (a window
// framebuffer or a 32-bit bitmap) in place, rows top-down as the surface keeps them, or
// for an indexed bitmap into an RGBA buffer of its own of the bitmap's size. The
// buffer is chosen again at every make_current, since a DC's bitmap can change between
// them. Rendering is finished when a context stops being current on its thread, and a
// window framebuffer is then marked changed so that the window presents it. A DC must
// outlive the time a context is current on it.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "gdi/internal.h"
#include "gl/osmesa.h"
#include "platform/gl.h"

namespace platform::gl {

// ---- Pixel format ------------------------------------------------------------------------
// The one format offered: 8-bit red, green, blue in COLORREF byte order with the fourth
// byte never written (no alpha channel, as in a 24-bit format), 24-bit depth and 8-bit
// stencil buffers.
constexpr int RGBA_FORMAT = 1;
constexpr GLint DEPTH_BITS = 24;
constexpr GLint STENCIL_BITS = 8;

struct Context {
    OSMesaContext handle = nullptr;
    int pixel_format = 0;              // that of the DC it was created on
    std::thread::id current_thread;    // none while not current; guarded by claims_mutex
    gdi::HDC bound_dc = nullptr;       // the DC rendered into while current
    std::vector<uint32_t> own_pixels;  // RGBA buffer for an indexed bitmap, row-major
    bool alpha_masked = false;         // the alpha byte's write mask is off
};

namespace {

std::atomic<std::size_t> context_count{0};
std::mutex claims_mutex;
thread_local Context* current_context = nullptr;

// ---- Process exit ------------------------------------------------------------------------
// The library stops its rendering threads from an exit handler of its own, registered
// when the first context is created. A context still alive then (a program that ends
// with its graph open, closed from a static destructor) can no longer be finished or
// destroyed through the library: after our handler, which runs before the library's,
// contexts are only forgotten.
std::atomic<bool> process_ending{false};

void note_process_ending() {
    process_ending.store(true);
}

void watch_for_process_exit() {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(note_process_ending); });
}

bool library_usable() {
    return !process_ending.load();
}

// ---- Which thread a context is current on ----------------------------------------------
// False when the context is current on another thread.
bool claim_for_this_thread(Context& context) {
    std::lock_guard lock(claims_mutex);
    std::thread::id self = std::this_thread::get_id();
    if (context.current_thread != std::thread::id{} && context.current_thread != self) {
        return false;
    }
    context.current_thread = self;
    return true;
}

void unclaim(Context& context) {
    std::lock_guard lock(claims_mutex);
    context.current_thread = std::thread::id{};
}

bool current_on_any_thread(Context& context) {
    std::lock_guard lock(claims_mutex);
    return context.current_thread != std::thread::id{};
}

// ---- Binding to a DC's pixels --------------------------------------------------------------
bool renders_on(const gdi::DeviceContext& dc, const Context& context) {
    return dc.surface != nullptr && dc.pixel_format == context.pixel_format;
}

void* pixels_for(Context& context, gdi::Surface& surface) {
    if (!surface.indexed()) return surface.words.data();
    context.own_pixels.resize(static_cast<std::size_t>(surface.width) *
                              static_cast<std::size_t>(surface.height));
    return context.own_pixels.data();
}

// Makes the context current on this thread over the DC's pixels, top row first.
bool bind(Context& context, gdi::DeviceContext& dc) {
    const OsMesa& library = *osmesa();
    gdi::Surface& surface = *dc.surface;
    if (library.make_current(context.handle, pixels_for(context, surface), GL_UNSIGNED_BYTE,
                             surface.width, surface.height) != GL_TRUE) {
        return false;
    }
    library.pixel_store(OSMESA_Y_UP, 0);
    if (!context.alpha_masked) {
        library.color_mask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        context.alpha_masked = true;
    }
    context.bound_dc = &dc;
    return true;
}

// Waits for the context's rendering to reach its buffer, and has a window present it.
void finish_rendering(Context& context) {
    if (library_usable()) osmesa()->finish();
    gdi::DeviceContext& dc = *context.bound_dc;
    gdi::mark_changed(dc, 0, 0, dc.surface->width, dc.surface->height);
}

void release_current_context() {
    if (current_context == nullptr) return;
    Context& context = *current_context;
    finish_rendering(context);
    if (library_usable()) osmesa()->make_current(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    context.bound_dc = nullptr;
    unclaim(context);
    current_context = nullptr;
}

}  // namespace

// ---- Pixel formats ---------------------------------------------------------------------
int choose_pixel_format(gdi::HDC dc, const PIXELFORMATDESCRIPTOR& request) {
    if (dc == nullptr) return 0;
    bool opengl = (request.dwFlags & PFD_SUPPORT_OPENGL) != 0;
    bool rgba = request.iPixelType == PFD_TYPE_RGBA;
    return opengl && rgba ? RGBA_FORMAT : 0;
}

// A DC's pixel format is set once; setting the same one again succeeds.
bool set_pixel_format(gdi::HDC dc, int format, const PIXELFORMATDESCRIPTOR& /*request*/) {
    if (dc == nullptr || format != RGBA_FORMAT) return false;
    if (dc->pixel_format != 0) return dc->pixel_format == format;
    dc->pixel_format = format;
    return true;
}

// ---- Contexts ------------------------------------------------------------------------------
HGLRC create_context(gdi::HDC dc) {
    const OsMesa* library = osmesa();
    if (library == nullptr || dc == nullptr || dc->pixel_format == 0 || !library_usable()) {
        return nullptr;
    }
    OSMesaContext handle =
        library->create_context_ext(GL_RGBA, DEPTH_BITS, STENCIL_BITS, 0, nullptr);
    if (handle == nullptr) return nullptr;
    watch_for_process_exit();
    auto* context = new Context;
    context->handle = handle;
    context->pixel_format = dc->pixel_format;
    ++context_count;
    return context;
}

// Whatever happens, the context current on this thread before the call is released
// first; on failure none is current afterwards.
bool make_current(gdi::HDC dc, HGLRC context) {
    release_current_context();
    if (context == nullptr) return true;
    if (dc == nullptr || !renders_on(*dc, *context) || !library_usable()) return false;
    if (!claim_for_this_thread(*context)) return false;
    if (!bind(*context, *dc)) {
        unclaim(*context);
        return false;
    }
    current_context = context;
    return true;
}

// A context current on another thread is not deleted.
bool delete_context(HGLRC context) {
    if (context == nullptr) return false;
    if (context == current_context) release_current_context();
    if (current_on_any_thread(*context)) return false;
    if (library_usable()) osmesa()->destroy_context(context->handle);
    delete context;
    --context_count;
    return true;
}

std::size_t live_contexts() {
    return context_count.load();
}

}  // namespace platform::gl
