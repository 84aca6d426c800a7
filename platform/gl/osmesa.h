// platform/gl internals: the entry points of the software OpenGL library (OSMesa) that
// the contexts use, loaded once at run time. Only files under platform/gl include this.
#pragma once

#include <cstdint>

namespace platform::gl {

// ---- Values of the library's interface -----------------------------------------------
struct OsMesaContextRecord;  // opaque, owned by the library
using OSMesaContext = OsMesaContextRecord*;
using GLenum = uint32_t;
using GLint = int32_t;
using GLboolean = uint8_t;
using OsMesaProc = void (*)();

inline constexpr GLenum GL_RGBA = 0x1908;  // OSMesa's RGBA: bytes R, G, B, A in memory
inline constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
inline constexpr GLboolean GL_TRUE = 1;
inline constexpr GLboolean GL_FALSE = 0;
inline constexpr GLint OSMESA_Y_UP = 0x11;

// ---- The loaded library ------------------------------------------------------------------
struct OsMesa {
    OSMesaContext (*create_context_ext)(GLenum format, GLint depth_bits, GLint stencil_bits,
                                        GLint accum_bits, OSMesaContext share_list);
    GLboolean (*make_current)(OSMesaContext context, void* buffer, GLenum type, GLint width,
                              GLint height);
    void (*destroy_context)(OSMesaContext context);
    void (*pixel_store)(GLint name, GLint value);
    OsMesaProc (*get_proc_address)(const char* name);
    void (*finish)();
    void (*color_mask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void* library;  // the dlopen handle, kept for the life of the process
};

// Whether a file of the library is where the dynamic linker would find it, decided
// without loading it. False when PIXARO_NO_OPENGL=1 is set.
bool library_present();

// The library's entry points, loaded on the first call. Null when PIXARO_NO_OPENGL=1 is
// set, or when no library could be loaded or an entry point is missing.
const OsMesa* osmesa();

// An OpenGL function: exported by the library, or known to its own lookup (extensions).
OsMesaProc gl_function(const OsMesa& entry_points, const char* name);

}  // namespace platform::gl
