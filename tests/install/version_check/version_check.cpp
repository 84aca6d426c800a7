// Prints the installed header's version macros as "STRING MAJOR MINOR PATCH"; linking the
// library as well shows that the package's link line is complete.
#include <cstdio>

#include <pixaro/pixaro.h>

int main() {
    std::printf("%s %d %d %d\n", PIXARO_VERSION_STRING, PIXARO_VERSION_MAJOR, PIXARO_VERSION_MINOR,
                PIXARO_VERSION_PATCH);
    return pixaro::gr_is_open() ? 1 : 0;
}
