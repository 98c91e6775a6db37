#include "modules/xwindows/XFileDrop.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <chrono>
#include <poll.h>

namespace tomelet {
namespace {

// The newest protocol version spoken here.
constexpr long ProtocolVersion = 5;
// How long the target gets to answer each step.
constexpr auto AnswerTime = std::chrono::seconds(3);

std::string fileAddress(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-_.~").find(c) != std::string_view::npos) {
            address += c;
        } else {
            address += '%';
            address += hex[byte >> 4];
            address += hex[byte & 15];
        }
    }
    return address;
}

class Drag {
public:
    Drag(Display* display, Window target) : display_(display), target_(target) {
        source_ =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
    }
    ~Drag() { XDestroyWindow(display_, source_); }
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;

    std::string drop(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            list_ += fileAddress(path) + "\r\n";
        const long version = std::min(ProtocolVersion, targetVersion());
        if (version < 0) return "The window does not take dropped files.";
        XSetSelectionOwner(display_, atom("XdndSelection"), source_, CurrentTime);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, target_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        send("XdndEnter", {long(source_), version << 24, long(atom("text/uri-list")), 0, 0});
        send("XdndPosition", {long(source_), 0, (long(x) << 16) | (long(y) & 0xFFFF), CurrentTime,
                              long(atom("XdndActionCopy"))});
        const XEvent* status = await("XdndStatus");
        if (!status || !(status->xclient.data.l[1] & 1)) {
            send("XdndLeave", {long(source_), 0, 0, 0, 0});
            XFlush(display_);
            return status ? "The window refused the dropped files."
                          : "The window did not answer the drop.";
        }
        send("XdndDrop", {long(source_), 0, CurrentTime, 0, 0});
        // The target fetches the list, then says it is done.
        if (!await("XdndFinished")) return "The window did not take the dropped files.";
        return {};
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    long targetVersion() {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long version = -1;
        if (XGetWindowProperty(display_, target_, atom("XdndAware"), 0, 1, False, XA_ATOM, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1)
            version = *reinterpret_cast<const long*>(data);
        if (data) XFree(data);
        return version;
    }

    void send(const char* message, std::initializer_list<long> data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = atom(message);
        event.xclient.format = 32;
        int index = 0;
        for (const long value : data)
            event.xclient.data.l[index++] = value;
        XSendEvent(display_, target_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Answers the target's requests for the list until the message comes; null when it does
    // not come in time.
    const XEvent* await(const char* message) {
        const Atom wanted = atom(message);
        const auto until = std::chrono::steady_clock::now() + AnswerTime;
        while (std::chrono::steady_clock::now() < until) {
            while (XPending(display_)) {
                XNextEvent(display_, &event_);
                if (event_.type == SelectionRequest)
                    answer(event_.xselectionrequest);
                else if (event_.type == ClientMessage && event_.xclient.window == source_ &&
                         event_.xclient.message_type == wanted)
                    return &event_;
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&connection, 1, 20);
        }
        return nullptr;
    }

    void answer(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        if (request.selection == atom("XdndSelection") && request.target == atom("text/uri-list")) {
            const Atom property = request.property != None ? request.property : request.target;
            XChangeProperty(display_, request.requestor, property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(list_.data()),
                            int(list_.size()));
            reply.xselection.property = property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Display* display_;
    Window target_;
    Window source_ = 0;
    std::string list_;
    XEvent event_{};
};

} // namespace

std::string dropFiles(Display* display, Window target, const std::vector<std::string>& paths) {
    Drag drag(display, target);
    return drag.drop(paths);
}

} // namespace tomelet
