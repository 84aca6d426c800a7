// pixaro window, OpenGL: the two rendering contexts of an open graph (one on the window's
// device context, one on the page's), the switch between them, and their release.
#include <cfenv>

#include "state.h"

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

gl::HGLRC create_context_on(gdi::HDC dc, const gl::PIXELFORMATDESCRIPTOR& request) {
    gl::set_pixel_format(dc, gl::choose_pixel_format(dc, request), request);
    return gl::create_context(dc);
}

}  // namespace

void gl_setup() {
    gl::PIXELFORMATDESCRIPTOR request = window_pixel_format_request();
    std::fenv_t saved_environment;
    std::fegetenv(&saved_environment);
    state.gl_window_context = create_context_on(state.window_dc, request);
    request.cColorBits = state.bits_per_pixel;
    request.dwFlags = gl::PFD_DRAW_TO_BITMAP | gl::PFD_SUPPORT_GDI | gl::PFD_SUPPORT_OPENGL;
    state.gl_page_context = create_context_on(state.page_dc, request);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(&saved_environment);
    if (state.gl_window_context != nullptr && state.gl_page_context != nullptr) {
        state.gl_available = true;
        gr_set_opengl_target(false);
    } else {
        state.gl_available = false;
        set_result(GR_NO_OPENGL);
    }
}

void gl_release() {
    gl::make_current(nullptr, nullptr);
    gl::delete_context(state.gl_window_context);
    gl::delete_context(state.gl_page_context);
    state.gl_window_context = nullptr;
    state.gl_page_context = nullptr;
}

void gr_set_opengl_target(bool to_window) {
    // The contexts and draw_lock are gone once the graph is closed.
    if (!state.is_open.load()) {
        set_result(GR_NOT_OPEN);
        return;
    }
    if (!state.gl_available) {
        set_result(GR_NO_OPENGL);
        return;
    }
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

}  // namespace pixaro
