// pixaro result messages: one sentence for each result code, for programs to show.
#include "pixaro/pixaro.h"

namespace pixaro {

// Maps a result code to a fixed sentence. Each returned view points at a string literal, so it
// stays valid for the whole program and the caller frees nothing.
std::string_view gr_result_message(int16_t code) {
    switch (code) {
        case GR_OK:
            return "The operation succeeded.";
        case GR_NOT_OPEN:
            return "The graph is not open.";
        case GR_BAD_DRIVER:
            return "The driver code is not one of the drivers.";
        case GR_BAD_MODE:
            // One code covers two different failures, so the sentence names both and cannot tell
            // the program which one happened.
            return "The mode code is unknown, or its window does not fit on the screen.";
        case GR_NO_WINDOW:
            return "No window could be created: no display could be reached.";
        case GR_FONT_NOT_FOUND:
            return "The font family is not available, or every font slot is taken.";
        case GR_NO_FONT:
            return "The font code names no installed font slot.";
        case GR_BAD_PARAM:
            return "An argument is outside the values the operation accepts.";
        case GR_NO_PALETTE:
            return "The desktop driver has no palette.";
        case GR_NO_OPENGL:
            return "OpenGL is not available; everything else works.";
        case GR_ALREADY_OPEN:
            return "The graph is already open.";
        // Any value not matched above gets this catch-all sentence, so the result is never an
        // empty view.
        default:
            return "The result code is not one the library gives.";
    }
}

}  // namespace pixaro
