// platform/gl loader: finds the software OpenGL library (OSMesa) without loading it,
// opens it with dlopen on first use and resolves the entry points the contexts need.
// Nothing is linked at build time, so a machine without the library still runs
// everything else; the loader never prints. Loading costs some 50 MB (the library's
// compiler back end), which is why it waits until OpenGL is really used.
//
// The library's rasteriser renders on the thread that draws and keeps no shader cache on
// disk: its thread pool and the cache's writer thread would otherwise live until the
// process ends, long after gr_close, and the pool synchronises in code the thread
// checker cannot see. Both are environment settings the library reads when it starts.
#include "gl/osmesa.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::gl {

namespace {

// The names the library is installed under, newest first.
constexpr std::array<const char*, 3> library_names = {"libOSMesa.so.8", "libOSMesa.so.6",
                                                      "libOSMesa.so"};

// Set before main, while the process has a single thread (setenv is not safe beside a
// getenv on another thread); a value the user set is kept.
void choose_rasteriser_settings() {
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}
[[maybe_unused]] const bool rasteriser_settings_chosen = (choose_rasteriser_settings(), true);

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

template <typename Function>
bool resolve_gl(const OsMesa& entry_points, const char* name, Function& target) {
    target = reinterpret_cast<Function>(gl_function(entry_points, name));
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

// ---- Finding the library without loading it ---------------------------------------------
// The dynamic linker looks in LD_LIBRARY_PATH, then in the system's library folders;
// the folders of the objects already loaded (the C library's among them) stand in for
// the latter, with the classic ones added.
bool has_library_file(std::string_view folder) {
    if (folder.empty()) return false;
    for (const char* name : library_names) {
        std::string path(folder);
        path += '/';
        path += name;
        if (access(path.c_str(), R_OK) == 0) return true;
    }
    return false;
}

bool in_search_path(const char* folders) {
    if (folders == nullptr) return false;
    std::string_view rest(folders);
    while (!rest.empty()) {
        std::size_t end = rest.find(':');
        if (has_library_file(rest.substr(0, end))) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

int check_loaded_object_folder(dl_phdr_info* info, std::size_t /*size*/, void* found) {
    std::string_view path(info->dlpi_name != nullptr ? info->dlpi_name : "");
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && has_library_file(path.substr(0, slash))) {
        *static_cast<bool*>(found) = true;
        return 1;
    }
    return 0;
}

bool in_loaded_object_folders() {
    bool found = false;
    dl_iterate_phdr(check_loaded_object_folder, &found);
    return found;
}

bool find_library() {
    if (opengl_disabled_by_environment()) return false;
    return in_search_path(std::getenv("LD_LIBRARY_PATH")) || in_loaded_object_folders() ||
           in_search_path("/usr/local/lib:/usr/lib:/lib");
}

}  // namespace

bool library_present() {
    static const bool present = find_library();
    return present;
}

OsMesaProc gl_function(const OsMesa& entry_points, const char* name) {
    if (void* address = dlsym(entry_points.library, name)) {
        return reinterpret_cast<OsMesaProc>(address);
    }
    return entry_points.get_proc_address(name);
}

const OsMesa* osmesa() {
    static const OsMesa* const loaded = load();
    return loaded;
}

}  // namespace platform::gl
