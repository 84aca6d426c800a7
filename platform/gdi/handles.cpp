// platform/gdi handles: the typed forms of delete_object and get_current_object, for
// callers that see the handles but not the object records behind them.
#include "internal.h"

namespace platform::gdi {

// Each typed overload casts its handle up to HGDIOBJ and forwards it to the generic delete_object.
// Deleting through a typed handle therefore behaves just as deleting through the generic one, and
// returns its result.
bool delete_object(HPEN pen) {
    return delete_object(static_cast<HGDIOBJ>(pen));
}
bool delete_object(HBRUSH brush) {
    return delete_object(static_cast<HGDIOBJ>(brush));
}
bool delete_object(HFONT font) {
    return delete_object(static_cast<HGDIOBJ>(font));
}
bool delete_object(HRGN region) {
    return delete_object(static_cast<HGDIOBJ>(region));
}
bool delete_object(HBITMAP bitmap) {
    return delete_object(static_cast<HGDIOBJ>(bitmap));
}
bool delete_object(HPALETTE palette) {
    return delete_object(static_cast<HGDIOBJ>(palette));
}

// Each specialisation asks the generic get_current_object for the object kind that matches its
// handle type (OBJ_PEN for HPEN, OBJ_PAL for HPALETTE and so on). It then casts the returned
// HGDIOBJ down to that type.
template <>
HPEN get_current_object<HPEN>(HDC dc) {
    return static_cast<HPEN>(get_current_object(dc, OBJ_PEN));
}
template <>
HBRUSH get_current_object<HBRUSH>(HDC dc) {
    return static_cast<HBRUSH>(get_current_object(dc, OBJ_BRUSH));
}
template <>
HFONT get_current_object<HFONT>(HDC dc) {
    return static_cast<HFONT>(get_current_object(dc, OBJ_FONT));
}
template <>
HPALETTE get_current_object<HPALETTE>(HDC dc) {
    return static_cast<HPALETTE>(get_current_object(dc, OBJ_PAL));
}
template <>
HBITMAP get_current_object<HBITMAP>(HDC dc) {
    return static_cast<HBITMAP>(get_current_object(dc, OBJ_BITMAP));
}

}  // namespace platform::gdi
