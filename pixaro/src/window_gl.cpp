// pixaro window, OpenGL: the two rendering contexts of an open graph (one on the window's
// device context, one on the page's), the switch between them, their release, and the
// OpenGL functions a program draws with, taken from the library the platform loads.
#include "surfaces.h"

namespace pixaro {

namespace {

gl::PIXELFORMATDESCRIPTOR window_pixel_format_request() {
    gl::PIXELFORMATDESCRIPTOR request;
    request.nSize = 40;
    request.nVersion = 1;
    request.dwFlags = gl::PFD_DRAW_TO_WINDOW | gl::PFD_SUPPORT_OPENGL | gl::PFD_DOUBLEBUFFER;
    request.iPixelType = gl::PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    request.iLayerType = gl::PFD_MAIN_PLANE;
    return request;
}

// The page's request is the window's with the colour depth and the flags of a bitmap.
void make_page_pixel_format_request(gl::PIXELFORMATDESCRIPTOR& request) {
    request.cColorBits = state.bits_per_pixel;
    request.dwFlags = gl::PFD_DRAW_TO_BITMAP | gl::PFD_SUPPORT_GDI | gl::PFD_SUPPORT_OPENGL;
}

// Only the context decides; the format calls' results are not examined.
gl::HGLRC create_context_on(gdi::HDC dc, const gl::PIXELFORMATDESCRIPTOR& request) {
    gl::set_pixel_format(dc, gl::choose_pixel_format(dc, request), request);
    return gl::create_context(dc);
}

void create_contexts() {
    gl::PIXELFORMATDESCRIPTOR request = window_pixel_format_request();
    state.gl_window_context = create_context_on(state.window_dc, request);
    make_page_pixel_format_request(request);
    state.gl_page_context = create_context_on(state.page_dc, request);
}

}  // namespace

int16_t gl_setup() {
    create_contexts();
    state.gl_available = state.gl_window_context != nullptr && state.gl_page_context != nullptr;
    if (!state.gl_available) return GR_NO_OPENGL;
    gr_set_opengl_target(false);
    return GR_OK;
}

// Runs while the window and draw_lock still exist. The lock is held because releasing
// the window's context finishes its rendering into the window's framebuffer, which the
// window thread presents. gl_available drops with the contexts, so nothing can reach
// them once they are deleted.
void gl_release() {
    DrawLock lock(state.draw_lock);
    gl::make_current(nullptr, nullptr);
    gl::delete_context(state.gl_window_context);
    gl::delete_context(state.gl_page_context);
    state.gl_window_context = nullptr;
    state.gl_page_context = nullptr;
    state.gl_available = false;
}

void gr_set_opengl_target(bool to_window) {
    // The contexts and draw_lock are gone once the graph is closed.
    if (!state.is_open.load(std::memory_order_acquire)) {
        set_result(GR_NOT_OPEN);
        return;
    }
    if (!state.gl_available) {
        set_result(GR_NO_OPENGL);
        return;
    }
    // Held across both viewport calls, so no repaint runs while the clip is off.
    DrawLock lock(state.draw_lock);
    Viewport saved = state.viewport;
    gr_set_viewport(0, 0, gr_max_x(), gr_max_y(), false);
    if (to_window) {
        gl::make_current(state.window_dc, state.gl_window_context);
    } else {
        gl::make_current(state.page_dc, state.gl_page_context);
    }
    gr_set_viewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

GlFunction gl_proc_address(const char* name) {
    if (name == nullptr) return nullptr;
    return gl::get_proc_address(name);
}

}  // namespace pixaro
