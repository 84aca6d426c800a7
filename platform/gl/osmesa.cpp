// platform/gl loader: opens the software OpenGL library (OSMesa) with dlopen on first
// use and resolves the entry points the contexts need. Nothing is linked at build time,
// so a machine without the library still runs everything else; the loader never prints.
#include "gl/osmesa.h"

#include "platform/gl.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform::gl {

namespace {

// The names the library is installed under, newest first.
constexpr std::array<const char*, 3> library_names = {"libOSMesa.so.8", "libOSMesa.so.6",
                                                      "libOSMesa.so"};

bool opengl_disabled_by_environment() {
    const char* value = std::getenv("PIXARO_NO_OPENGL");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void* open_library() {
    for (const char* name : library_names) {
        if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
    }
    return nullptr;
}

// Stores the symbol's address in target; false when the library lacks it.
template <typename Function>
bool resolve(void* library, const char* name, Function& target) {
    void* address = dlsym(library, name);
    target = reinterpret_cast<Function>(address);
    return address != nullptr;
}

// An OpenGL function: exported by the library, or known to its own lookup (extensions).
OsMesaProc find_gl_function(const OsMesa& entry_points, const char* name) {
    if (void* address = dlsym(entry_points.library, name)) {
        return reinterpret_cast<OsMesaProc>(address);
    }
    return entry_points.get_proc_address(name);
}

template <typename Function>
bool resolve_gl(const OsMesa& entry_points, const char* name, Function& target) {
    target = reinterpret_cast<Function>(find_gl_function(entry_points, name));
    return target != nullptr;
}

bool resolve_all(OsMesa& entry_points) {
    void* library = entry_points.library;
    return resolve(library, "OSMesaCreateContextExt", entry_points.create_context_ext) &&
           resolve(library, "OSMesaMakeCurrent", entry_points.make_current) &&
           resolve(library, "OSMesaDestroyContext", entry_points.destroy_context) &&
           resolve(library, "OSMesaPixelStore", entry_points.pixel_store) &&
           resolve(library, "OSMesaGetProcAddress", entry_points.get_proc_address) &&
           resolve_gl(entry_points, "glFinish", entry_points.finish) &&
           resolve_gl(entry_points, "glColorMask", entry_points.color_mask);
}

// Null when disabled or not loadable. The library stays open for the life of the
// process: unloading a GL implementation with threads of its own is not safe.
const OsMesa* load() {
    static OsMesa entry_points{};
    if (opengl_disabled_by_environment()) return nullptr;
    entry_points.library = open_library();
    if (entry_points.library == nullptr) return nullptr;
    if (!resolve_all(entry_points)) {
        dlclose(entry_points.library);
        return nullptr;
    }
    return &entry_points;
}

}  // namespace

const OsMesa* osmesa() {
    static const OsMesa* const loaded = load();
    return loaded;
}

Proc get_proc_address(const char* name) {
    const OsMesa* entry_points = osmesa();
    if (entry_points == nullptr || name == nullptr) return nullptr;
    return find_gl_function(*entry_points, name);
}

}  // namespace platform::gl
