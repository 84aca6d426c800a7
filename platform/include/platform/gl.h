// platform/gl: OpenGL rendering contexts on device contexts, over a software OpenGL
// loaded at run time. A context on a window's DC renders into the window's framebuffer;
// a context on a memory DC renders into its 32-bit bitmap, or into a buffer of its own of
// the bitmap's size otherwise. A context is current on the calling thread only. When the
// library cannot be found, or PIXARO_NO_OPENGL=1 is set, create_context returns null.
// The library is loaded, and contexts get their rendering state, only once the process
// asks for an OpenGL function: a program that never does pays neither the memory nor
// the rendering threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi.h"

namespace platform::gl {

inline constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
inline constexpr uint32_t PFD_SUPPORT_GDI = 0x00000010;
inline constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr uint8_t PFD_TYPE_RGBA = 0;
inline constexpr uint8_t PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
    uint16_t nSize = 40;
    uint16_t nVersion = 1;
    uint32_t dwFlags = 0;
    uint8_t iPixelType = PFD_TYPE_RGBA;
    uint8_t cColorBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t iLayerType = PFD_MAIN_PLANE;
};

struct Context;
using HGLRC = Context*;

int choose_pixel_format(gdi::HDC dc, const PIXELFORMATDESCRIPTOR& request);  // 0: none
bool set_pixel_format(gdi::HDC dc, int format, const PIXELFORMATDESCRIPTOR& request);
HGLRC create_context(gdi::HDC dc);
bool make_current(gdi::HDC dc, HGLRC context);  // null, null releases the thread's context
bool delete_context(HGLRC context);             // null does nothing
std::size_t live_contexts();

// An OpenGL function of the loaded library (cast it to its type), or null when OpenGL is
// unavailable or the name is unknown. The first call loads the library; every call makes
// the context current on the calling thread ready to render.
using Proc = void (*)();
Proc get_proc_address(const char* name);

}  // namespace platform::gl
