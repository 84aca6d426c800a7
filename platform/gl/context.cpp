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
//
// Contexts are realised lazily: loading the library and creating its context costs
// some 60 MB and a pool of rendering threads, which a program that never draws with
// OpenGL should not pay. Until the process first asks for an OpenGL function, a context
// is a record of its DC and thread only; create_context checks that the library is
// there without loading it. The first get_proc_address loads the library and realises
// the context current on the calling thread; from then on make_current realises each
// context as it is made current. A program can only draw with OpenGL through functions
// it asked for, so whatever it draws meets a real context. (A thread that made a
// context current before another thread's first lookup gets it realised at its own next
// lookup or make_current.)
#include <fenv.h>  // fegetmode and fesetmode are not in <cfenv>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "gdi/gl_surface.h"
#include "gl/osmesa.h"
#include "leak_checks.h"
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
    OSMesaContext handle = nullptr;    // the library's context, once realised
    int pixel_format = 0;              // that of the DC it was created on
    std::thread::id current_thread;    // none while not current; guarded by claims_mutex
    gdi::HDC bound_dc = nullptr;       // the DC rendered into while current
    bool rendering = false;            // current in the library over bound_dc's pixels
    std::vector<uint32_t> own_pixels;  // RGBA buffer for an indexed bitmap, row-major
    bool alpha_masked = false;         // the alpha byte's write mask is off
};

namespace {

std::atomic<std::size_t> context_count{0};
std::atomic<bool> opengl_in_use{false};  // some thread asked for an OpenGL function
std::mutex claims_mutex;
thread_local Context* current_context = nullptr;

// ---- Process exit ------------------------------------------------------------------------
// The library stops its rendering threads from an exit handler of its own, registered
// when it creates its first context. A context still alive then (a program that ends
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

// Keeps the calling thread's floating-point control modes (rounding, exception masks,
// denormal handling) across the library's loading and set-up, which may change them,
// and drops the exceptions it left pending.
class FloatingPointModesGuard {
  public:
    FloatingPointModesGuard() { fegetmode(&saved_); }
    ~FloatingPointModesGuard() {
        feclearexcept(FE_ALL_EXCEPT);
        fesetmode(&saved_);
    }
    FloatingPointModesGuard(const FloatingPointModesGuard&) = delete;
    FloatingPointModesGuard& operator=(const FloatingPointModesGuard&) = delete;

  private:
    femode_t saved_;
};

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
bool renders_on(gdi::HDC dc, const Context& context) {
    gdi::SurfacePixels pixels;
    return gdi::surface_pixels(dc, pixels) && gdi::pixel_format(dc) == context.pixel_format;
}

void* buffer_for(Context& context, const gdi::SurfacePixels& pixels) {
    if (pixels.words != nullptr) return pixels.words;
    context.own_pixels.resize(static_cast<std::size_t>(pixels.width) *
                              static_cast<std::size_t>(pixels.height));
    return context.own_pixels.data();
}

// Makes the context current in the library on this thread over its DC's pixels, top row
// first.
bool bind(const OsMesa& library, Context& context) {
    gdi::SurfacePixels pixels;
    if (!gdi::surface_pixels(context.bound_dc, pixels)) return false;
    if (library.make_current(context.handle, buffer_for(context, pixels), GL_UNSIGNED_BYTE,
                             pixels.width, pixels.height) != GL_TRUE) {
        return false;
    }
    library.pixel_store(OSMESA_Y_UP, 0);
    if (!context.alpha_masked) {
        library.color_mask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        context.alpha_masked = true;
    }
    context.rendering = true;
    return true;
}

// Gives the context the library's own, once, and binds it to its DC.
bool realise(Context& context) {
    const OsMesa* library = osmesa();
    if (library == nullptr || !library_usable()) return false;
    if (context.handle == nullptr) {
        // The first context also creates the library's screen and rendering threads,
        // which it keeps for the life of the process.
        context.handle = keeping_for_the_process([library] {
            return library->create_context_ext(GL_RGBA, DEPTH_BITS, STENCIL_BITS, 0, nullptr);
        });
        if (context.handle == nullptr) return false;
        watch_for_process_exit();
    }
    return bind(*library, context);
}

// Waits for the context's rendering to reach its buffer, has a window present it, and
// lets go of the library's context on this thread.
void stop_rendering(Context& context) {
    if (library_usable()) osmesa()->finish();
    gdi::mark_surface_changed(context.bound_dc);
    if (library_usable()) osmesa()->make_current(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    context.rendering = false;
}

void release_current_context() {
    if (current_context == nullptr) return;
    Context& context = *current_context;
    if (context.rendering) stop_rendering(context);
    context.bound_dc = nullptr;
    unclaim(context);
    current_context = nullptr;
}

// The context current on this thread is made real now, when OpenGL is in use.
bool realise_current_context() {
    if (current_context == nullptr || current_context->rendering) return true;
    FloatingPointModesGuard modes;
    if (realise(*current_context)) return true;
    release_current_context();
    return false;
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
    int current = gdi::pixel_format(dc);
    if (current != 0) return current == format;
    gdi::set_pixel_format_value(dc, format);
    return true;
}

// ---- Contexts ------------------------------------------------------------------------------
HGLRC create_context(gdi::HDC dc) {
    int format = gdi::pixel_format(dc);
    if (format == 0 || !library_present() || !library_usable()) return nullptr;
    auto* context = new Context;
    context->pixel_format = format;
    ++context_count;
    return context;
}

// Whatever happens, the context current on this thread before the call is released
// first; on failure none is current afterwards.
bool make_current(gdi::HDC dc, HGLRC context) {
    release_current_context();
    if (context == nullptr) return true;
    if (!renders_on(dc, *context) || !library_usable()) return false;
    if (!claim_for_this_thread(*context)) return false;
    context->bound_dc = dc;
    current_context = context;
    return !opengl_in_use.load() || realise_current_context();
}

// A context current on another thread is not deleted.
bool delete_context(HGLRC context) {
    if (context == nullptr) return false;
    if (context == current_context) release_current_context();
    if (current_on_any_thread(*context)) return false;
    if (context->handle != nullptr && library_usable()) {
        osmesa()->destroy_context(context->handle);
    }
    delete context;
    --context_count;
    return true;
}

std::size_t live_contexts() {
    return context_count.load();
}

Proc get_proc_address(const char* name) {
    if (name == nullptr || !library_present()) return nullptr;
    const OsMesa* library = nullptr;
    {
        FloatingPointModesGuard modes;
        library = osmesa();
    }
    if (library == nullptr) return nullptr;
    opengl_in_use.store(true);
    realise_current_context();
    return gl_function(*library, name);
}

}  // namespace platform::gl
