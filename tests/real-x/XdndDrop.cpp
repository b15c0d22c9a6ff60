// Drops files on a window as a file manager does, by the X drag-and-drop protocol (XDND,
// version 5): enter with text/uri-list, a position over the window's middle, and the drop once
// the window has said it takes it; the files are handed over through the XdndSelection.
//   xdnd-drop WINDOW FILE...   (on $DISPLAY; WINDOW in decimal or 0x hex, as xdotool gives it)
// Exit 0 when the window took the drop, 1 when it refused it, 2 when nothing answered.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// main fills this by position, so the order of the names here must match the order of its
// XInternAtom calls.
struct Atoms {
    Atom aware, selection, enter, position, status, drop, finished, leave, copy, uriList;
};

// Sends one client message of five 32-bit items, which Xlib holds in longs whatever their size.
// With an empty event mask the server delivers it to the client that created the target window.
// The flush matters for the leave message: main returns right after it, and a message still in
// Xlib's buffer would be lost.
void Send(Display* display, Window target, Atom type, const long (&data)[5]) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) {
        event.xclient.data.l[i] = data[i];
    }
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The URI of each file, one a line, as text/uri-list has them.
std::string UriList(int count, char** files) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += "file://";
        for (const char* c = files[i]; *c != '\0'; ++c) {
            // isalnum is undefined for negative values, which a plain char gives for bytes of 0x80
            // and above.
            const auto byte = static_cast<unsigned char>(*c);
            if (std::isalnum(byte) || std::string("/-._~").find(*c) != std::string::npos) {
                list += *c;
            } else {
                // Room for the percent sign, two hex digits and the closing NUL.
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
                list += escaped;
            }
        }
        list += "\r\n";
    }
    return list;
}

// The window of `window`'s tree that says it takes drops, itself or a child of it (a window
// manager's frame holds the program's window), and the protocol's version it speaks.
Window AwareWindow(Display* display, Window window, Atom aware, long& version) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, with no items, so the item count decides. Xlib
    // hands items of format 32 over as longs, hence the cast below to unsigned long.
    if (XGetWindowProperty(display, window, aware, 0, 1, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data != nullptr) {
        const bool found = items != 0;
        if (found) {
            version = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
        }
        XFree(data);
        if (found) {
            return window;
        }
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        // Searches depth first and stops at the first window found, so version belongs to the
        // window returned and stays untouched when there is none.
        for (unsigned int i = 0; i < count && found == None; ++i) {
            found = AwareWindow(display, children[i], aware, version);
        }
        XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: xdnd-drop WINDOW FILE...\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("xdnd-drop: no display\n", stderr);
        return 2;
    }
    const Atoms atoms{XInternAtom(display, "XdndAware", False),
                      XInternAtom(display, "XdndSelection", False),
                      XInternAtom(display, "XdndEnter", False),
                      XInternAtom(display, "XdndPosition", False),
                      XInternAtom(display, "XdndStatus", False),
                      XInternAtom(display, "XdndDrop", False),
                      XInternAtom(display, "XdndFinished", False),
                      XInternAtom(display, "XdndLeave", False),
                      XInternAtom(display, "XdndActionCopy", False),
                      XInternAtom(display, "text/uri-list", False)};
    const Window given = std::strtoul(argv[1], nullptr, 0);
    long version = 0;
    const Window target = AwareWindow(display, given, atoms.aware, version);
    if (target == None) {
        std::fputs("xdnd-drop: the window takes no drops\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // This window is never mapped. It only gives the drag a source whose id goes into each
    // message, and the selection an owner.
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    // Ownership comes before the first message, because the target may ask for the files as soon
    // as it hears of the drag, and the server sends that request to the owner.
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    const std::string list = UriList(argc - 2, argv + 2);

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, target, &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    // The position message wants root coordinates: a 400 by 300 window whose corner is at (100,
    // 50) on the root gives (300, 200).
    XTranslateCoordinates(display, target, root, attributes.width / 2, attributes.height / 2, &x,
                          &y, &child);
    const long self = static_cast<long>(source);
    // The version goes into the top byte, the lower of the target's and 5, so 5 is sent as
    // 0x05000000. The lowest bit stays clear, which says that the types offered are all in this
    // message.
    Send(display, target, atoms.enter,
         {self, std::min(version, 5L) << 24, static_cast<long>(atoms.uriList), 0, 0});
    // x and y share one item, x in the upper 16 bits: (300, 200) is sent as 0x012C00C8.
    Send(display, target, atoms.position,
         {self, 0, (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(atoms.copy)});

    // One limit of ten seconds covers the whole exchange; it does not start again with each
    // answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool dropped = false;
    while (std::chrono::steady_clock::now() < deadline) {
        // XNextEvent blocks while the queue is empty, which would keep the loop from seeing its
        // deadline.
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            // Bit 0 of the status says whether the target would take the drop. A refusal is
            // answered with a leave, so that the target can end its side of the drag.
            if ((event.xclient.data.l[1] & 1) == 0) {
                Send(display, target, atoms.leave, {self, 0, 0, 0, 0});
                std::fputs("xdnd-drop: the window refused the drop\n", stderr);
                return 1;
            }
            Send(display, target, atoms.drop, {self, 0, CurrentTime, 0, 0});
            // A target may send more than one status; from here on they are passed over, so the
            // drop is sent once.
            dropped = true;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = display;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None tells the requestor that it gets nothing. It stays so for any type other than
            // the URI list, but the reply is sent in either case, as the requestor waits for it.
            reply.xselection.property = None;
            if (request.target == atoms.uriList && request.property != None) {
                XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            // The program has to stay connected until this message: its window, and with it the
            // selection, goes when the connection closes.
            return 0;
        }
    }
    std::fputs(dropped ? "xdnd-drop: the drop was never finished\n"
                       : "xdnd-drop: the window never answered\n",
               stderr);
    return 2;
}
