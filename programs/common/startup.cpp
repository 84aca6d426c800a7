// Snow programs, start-up: the failure messages for each result code of gr_open.
#include "startup.h"

#include <cctype>
#include <cstdio>

#include "pixaro/pixaro.h"

namespace snow {

namespace {

// The library's sentence for a result, as part of a line: lower-case start, no full stop.
std::string lowered(std::string_view sentence) {
    // The last character is dropped as the full stop. For an empty sentence, size() - 1 wraps to
    // the largest size_t, and substr then returns the empty text.
    std::string part(sentence.substr(0, sentence.size() - 1));
    if (!part.empty())
        part[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(part[0])));
    return part;
}

std::string no_window_message(const std::string& known_reason) {
    // An empty reason means the library named none, so the message falls back to the display hint.
    if (!known_reason.empty()) return "cannot open a window: " + known_reason;
    return "cannot open a window: no display could be reached (set DISPLAY to a running X "
           "server or WAYLAND_DISPLAY to a Wayland one, or run the program under xvfb-run)";
}

}  // namespace

std::string open_failure_message(int16_t result) {
    // An empty message means the open counts as a success. GR_NO_OPENGL is one such success.
    switch (result) {
        case pixaro::GR_OK:
        case pixaro::GR_NO_OPENGL:  // the programs draw no OpenGL
            return "";
        case pixaro::GR_NO_WINDOW:
            return no_window_message(pixaro::gr_window_failure());
        case pixaro::GR_FONT_NOT_FOUND:
        case pixaro::GR_NO_FONT:
            return "cannot open the graph: the fonts it needs are missing (install the "
                   "fonts-liberation2 package)";
        case pixaro::GR_BAD_MODE:
            return "cannot open the graph: the screen is too small for the window (use a "
                   "larger screen resolution)";
        case pixaro::GR_BAD_PARAM:
            return "cannot open the graph: PIXARO_KEYS holds a bad item (named on the line "
                   "above); fix or unset it";
        // Any other code, for example one the library adds later, still gets its number and the
        // library's own sentence.
        default:
            return "cannot open the graph: error " + std::to_string(result) + ", " +
                   lowered(pixaro::gr_result_message(result)) +
                   " (a fault in the program: please report it)";
    }
}

bool open_graph(int16_t driver, int16_t mode, const char* title) {
    pixaro::gr_open(driver, mode, title);
    // Success or failure is read from gr_last_result, not from what gr_open returns.
    std::string message = open_failure_message(pixaro::gr_last_result());
    if (message.empty()) return true;
    std::fprintf(stderr, "%s\n", message.c_str());
    // The graph is closed here on failure before false is returned. On success the caller keeps it
    // open.
    pixaro::gr_close();
    return false;
}

}  // namespace snow
