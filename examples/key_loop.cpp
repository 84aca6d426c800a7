// key_loop: reads keys and writes each one's name, as read_key delivers it: a character
// byte, or KEY_EXTENDED followed by the code of a key without a character. Escape or the
// window's close box ends it.
#include <pixaro/pixaro.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

using namespace pixaro;

namespace {

constexpr int16_t LEFT = 20;
constexpr int16_t FIRST_LINE = 50;

// A few of the extended codes by name; pixaro.h names them all.
constexpr std::array<std::pair<uint8_t, std::string_view>, 17> EXTENDED_NAMES{{
    {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},
    {KEY_LEFT, "Left"},
    {KEY_RIGHT, "Right"},
    {KEY_HOME, "Home"},
    {KEY_END, "End"},
    {KEY_PAGE_UP, "PgUp"},
    {KEY_PAGE_DOWN, "PgDn"},
    {KEY_INSERT, "Insert"},
    {KEY_DELETE, "Delete"},
    {KEY_F1, "F1"},
    {KEY_F2, "F2"},
    {KEY_F10, "F10"},
    {KEY_F12, "F12"},
    {KEY_CTRL_LEFT, "Ctrl+Left"},
    {KEY_ALT_X, "Alt+X"},
    {KEY_CLOSE, "close box (or Alt+F4)"},
}};

std::string extended_name(uint8_t code) {
    for (auto [known, name] : EXTENDED_NAMES)
        if (known == code) return std::string(name);
    return "extended code " + std::to_string(code);
}

std::string character_name(uint8_t byte) {
    switch (byte) {
        case KEY_ENTER:
            return "Enter";
        case KEY_ESCAPE:
            return "Escape";
        case KEY_TAB:
            return "Tab";
        case KEY_BACKSPACE:
            return "Backspace";
        case ' ':
            return "space";
        default:
            break;
    }
    if (byte >= 1 && byte <= 26) return std::string("Ctrl+") + char('A' + byte - 1);
    return std::string("'") + char(byte) + "' (" + std::to_string(byte) + ")";
}

}  // namespace

int main() {
    int16_t driver = DRV_256_COLORS, mode = MODE_640X480;
    gr_open(driver, mode, "pixaro key loop");
    if (gr_last_result() != GR_OK && gr_last_result() != GR_NO_OPENGL) {
        std::fprintf(stderr, "key_loop: %s\n",
                     std::string(gr_result_message(gr_last_result())).c_str());
        return 1;
    }
    gr_set_color(14);
    gr_out_text_xy(LEFT, 15, "Press keys; Escape ends.");
    gr_set_color(15);
    int16_t y = FIRST_LINE;
    for (;;) {
        uint8_t byte = read_key();
        bool extended = byte == KEY_EXTENDED;
        std::string name = extended ? extended_name(read_key()) : character_name(byte);
        if (y + gr_text_height(name) > gr_max_y()) {  // the page is full: start again
            gr_bar(0, FIRST_LINE, gr_max_x(), gr_max_y());
            y = FIRST_LINE;
        }
        gr_out_text_xy(LEFT, y, name);
        y = static_cast<int16_t>(y + gr_text_height(name) + 2);
        if ((!extended && byte == KEY_ESCAPE) || (extended && name.starts_with("close"))) break;
    }
    gr_close();
    return 0;
}
