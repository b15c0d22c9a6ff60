// Prints the pointer's current cursor as the X server shows it: its size, hot spot and a
// checksum of its pixels, so that a test can tell the busy cursor from the arrow whatever
// cursor theme (or none) the program loads it from.
//   cursor-probe        (on $DISPLAY)

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("cursor-probe: no display\n", stderr);
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) {
        std::fputs("cursor-probe: no cursor image\n", stderr);
        return 2;
    }
    std::uint64_t sum = 1469598103934665603u;  // FNV-1a over the pixels
    for (int i = 0; i < image->width * image->height; ++i) {
        sum = (sum ^ static_cast<std::uint64_t>(image->pixels[i] & 0xFFFFFFFFu)) * 1099511628211u;
    }
    std::printf("%dx%d+%d+%d:%016llx\n", image->width, image->height, image->xhot, image->yhot,
                static_cast<unsigned long long>(sum));
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
