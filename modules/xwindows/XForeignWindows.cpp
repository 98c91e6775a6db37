#include "modules/xwindows/XFileDrop.h"
#include "modules/xwindows/XKeyTyper.h"
#include "services/programs/ForeignWindows.h"
#include "services/programs/MonitorWorkArea.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

namespace tomelet {
namespace {

constexpr auto FocusWait = std::chrono::milliseconds(500);
// The longest wait for a window manager to let go of a window taken into the page.
constexpr auto ReleaseWait = std::chrono::milliseconds(1000);

// Xlib ends the process on an error it is not told to expect; a foreign window can vanish
// between any two requests, so each use of one runs with errors noted instead.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        XSync(display_, False);
        failed_ = false;
        previous_ = XSetErrorHandler(&ErrorTrap::note);
    }
    ~ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed() {
        XSync(display_, False);
        return failed_;
    }

private:
    static int note(Display*, XErrorEvent*) {
        failed_ = true;
        return 0;
    }

    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
    static inline bool failed_ = false;
};

class XForeignWindows final : public ForeignWindows {
public:
    explicit XForeignWindows(Display* display)
        : display_(display), root_(DefaultRootWindow(display)), keys_(display) {
        // Xlib ends the process when a server goes away; the player outlives this one.
        ownDisplay = display_;
        previousLostHandler = XSetIOErrorHandler(&XForeignWindows::connectionLost);
        XSetIOErrorExitHandler(
            display_,
            [](Display*, void* self) { static_cast<XForeignWindows*>(self)->lost_ = true; }, this);
    }
    ~XForeignWindows() override {
        XCloseDisplay(display_);
        XSetIOErrorHandler(previousLostHandler);
        ownDisplay = nullptr;
    }

    bool reachable() const override { return !lost_; }

    ForeignWindow mainWindow(const std::vector<pid_t>& processes,
                             std::string_view fileName) override {
        const ErrorTrap trap(display_);
        ForeignWindow best = 0;
        int bestRank = -1;
        for (const Window window : clientWindows()) {
            const std::optional<long> pid = cardinal(window, atom("_NET_WM_PID"));
            const bool theirs =
                pid ? std::find(processes.begin(), processes.end(), pid_t(*pid)) != processes.end()
                    : classNamed(window, fileName);
            if (!theirs) continue;
            const int rank = (viewable(window) ? 2 : 0) + (acceptsDrops(window) ? 1 : 0);
            if (rank > bestRank) {
                best = window;
                bestRank = rank;
            }
        }
        return best;
    }

    bool showsWindow(const std::vector<pid_t>& processes, std::string_view fileName) override {
        const ForeignWindow window = mainWindow(processes, fileName);
        const ErrorTrap trap(display_);
        return window != 0 && viewable(Window(window));
    }

    std::optional<WindowGeometry> geometry(ForeignWindow window) override {
        const ErrorTrap trap(display_);
        XWindowAttributes attributes{};
        int x = 0;
        int y = 0;
        Window child = 0;
        if (!XGetWindowAttributes(display_, Window(window), &attributes) ||
            !XTranslateCoordinates(display_, Window(window), root_, 0, 0, &x, &y, &child))
            return std::nullopt;
        const std::vector<long> frame = cardinals(Window(window), atom("_NET_FRAME_EXTENTS"));
        const long left = frame.size() == 4 ? frame[0] : 0;
        const long right = frame.size() == 4 ? frame[1] : 0;
        const long top = frame.size() == 4 ? frame[2] : 0;
        const long bottom = frame.size() == 4 ? frame[3] : 0;
        return WindowGeometry{int(x - left), int(y - top), int(attributes.width + left + right),
                              int(attributes.height + top + bottom)};
    }

    WindowGeometry workArea(ForeignWindow window) override {
        const ErrorTrap trap(display_);
        WindowGeometry area;
        const std::vector<long> desktop = cardinals(root_, atom("_NET_WORKAREA"));
        if (desktop.size() >= 4) {
            area = {int(desktop[0]), int(desktop[1]), int(desktop[2]), int(desktop[3])};
        } else {
            XWindowAttributes screen{};
            XGetWindowAttributes(display_, root_, &screen);
            area = {0, 0, screen.width, screen.height};
        }
        // The window manager tells one work area for the whole desktop.
        const std::optional<WindowGeometry> frame = geometry(window);
        return frame ? monitorWorkArea(area, monitors(), *frame) : area;
    }

    void place(ForeignWindow window, const WindowGeometry& geometry) override {
        const ErrorTrap trap(display_);
        const std::vector<long> frame = cardinals(Window(window), atom("_NET_FRAME_EXTENTS"));
        const long across = frame.size() == 4 ? frame[0] + frame[1] : 0;
        const long down = frame.size() == 4 ? frame[2] + frame[3] : 0;
        // A window manager places the frame's corner where the client asks to be.
        XMoveResizeWindow(display_, Window(window), geometry.x, geometry.y,
                          unsigned(std::max(1L, geometry.width - across)),
                          unsigned(std::max(1L, geometry.height - down)));
    }

    void show(ForeignWindow window, ShowState state) override {
        const ErrorTrap trap(display_);
        const int screen = DefaultScreen(display_);
        if (state == ShowState::Hidden) {
            XWithdrawWindow(display_, Window(window), screen);
        } else if (state == ShowState::Minimized) {
            // Without a window manager nobody keeps an icon: the window is simply not shown.
            if (windowManagerRuns())
                XIconifyWindow(display_, Window(window), screen);
            else
                XUnmapWindow(display_, Window(window));
        }
    }

    bool embed(ForeignWindow window, ForeignWindow host, const WindowGeometry& placement) override {
        ErrorTrap trap(display_);
        if (topLevel(Window(window)) != Window(window)) {
            // A window manager that still frames the window would take it back; once the
            // window is withdrawn it hands it back to the root.
            XWithdrawWindow(display_, Window(window), DefaultScreen(display_));
            XSync(display_, False);
            const auto until = std::chrono::steady_clock::now() + ReleaseWait;
            while (topLevel(Window(window)) != Window(window) &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XReparentWindow(display_, Window(window), Window(host), placement.x, placement.y);
        XMoveResizeWindow(display_, Window(window), placement.x, placement.y,
                          unsigned(std::max(1, placement.width)),
                          unsigned(std::max(1, placement.height)));
        XMapWindow(display_, Window(window));
        return !trap.failed();
    }

    void fit(ForeignWindow window, const WindowGeometry& placement) override {
        const ErrorTrap trap(display_);
        XMoveResizeWindow(display_, Window(window), placement.x, placement.y,
                          unsigned(std::max(1, placement.width)),
                          unsigned(std::max(1, placement.height)));
    }

    void bringToFront(ForeignWindow window) override {
        {
            const ErrorTrap trap(display_);
            if (!viewable(Window(window))) XMapWindow(display_, Window(window));
            if (windowManagerRuns()) {
                sendToRoot(Window(window), atom("_NET_ACTIVE_WINDOW"), {2, CurrentTime, 0});
            } else {
                XRaiseWindow(display_, topLevel(Window(window)));
            }
        }
        // Without a window manager nobody hands the keyboard over; with one, it may take a
        // moment.
        const auto until = std::chrono::steady_clock::now() + FocusWait;
        while (!hasFocus(Window(window)) && std::chrono::steady_clock::now() < until) {
            if (!windowManagerRuns()) {
                const ErrorTrap trap(display_);
                if (viewable(Window(window)))
                    XSetInputFocus(display_, Window(window), RevertToParent, CurrentTime);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void sendToBack(ForeignWindow window) override {
        const ErrorTrap trap(display_);
        XLowerWindow(display_, topLevel(Window(window)));
    }

    void setEnabled(ForeignWindow window, bool enabled) override {
        const ErrorTrap trap(display_);
        const auto blocker = blockers_.find(Window(window));
        if (enabled) {
            if (blocker == blockers_.end()) return;
            XDestroyWindow(display_, blocker->second.cover);
            XSelectInput(display_, Window(window), NoEventMask);
            restoreInputHint(Window(window), blocker->second);
            blockers_.erase(blocker);
            return;
        }
        if (blocker != blockers_.end()) return;
        Blocker added;
        // X windows have no disabled state: a transparent child over the whole window takes
        // its pointer input, and the keys typed over it while the keyboard follows the pointer,
        // which then go nowhere. It goes with the window it covers.
        XSetWindowAttributes attributes{};
        attributes.event_mask =
            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask;
        added.cover = XCreateWindow(display_, Window(window), 0, 0, 32767, 32767, 0, 0, InputOnly,
                                    CopyFromParent, CWEventMask, &attributes);
        XMapRaised(display_, added.cover);
        // The keyboard: window managers are told not to give it to the window, and whatever
        // gives it all the same (the program itself, a click before the cover was there) is
        // undone as soon as it is told.
        added.hints = takeInputHint(Window(window));
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        added.previousFocus = focus;
        blockers_[Window(window)] = added;
        XSelectInput(display_, Window(window), FocusChangeMask);
        if (hasFocus(Window(window))) giveFocusBack(added);
    }

    bool enabled(ForeignWindow window) override {
        handleEvents();
        const auto blocker = blockers_.find(Window(window));
        if (blocker == blockers_.end()) return true;
        const ErrorTrap trap(display_);
        XWindowAttributes attributes{};
        // The window closed and took its cover with it.
        if (!XGetWindowAttributes(display_, blocker->second.cover, &attributes)) {
            blockers_.erase(blocker);
            return true;
        }
        return false;
    }

    int connection() override { return ConnectionNumber(display_); }

    bool handleEvents() override {
        const ErrorTrap trap(display_);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != FocusIn || event.xfocus.detail == NotifyPointer) continue;
            const auto blocker = blockers_.find(event.xfocus.window);
            if (blocker != blockers_.end() && hasFocus(blocker->first))
                giveFocusBack(blocker->second);
        }
        return !blockers_.empty();
    }

    bool requestClose(ForeignWindow window) override {
        ErrorTrap trap(display_);
        Atom* protocols = nullptr;
        int count = 0;
        bool deletes = false;
        if (XGetWMProtocols(display_, Window(window), &protocols, &count)) {
            deletes = std::find(protocols, protocols + count, atom("WM_DELETE_WINDOW")) !=
                      protocols + count;
            XFree(protocols);
        }
        if (deletes) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = Window(window);
            event.xclient.message_type = atom("WM_PROTOCOLS");
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display_, Window(window), False, NoEventMask, &event);
            return !trap.failed();
        }
        if (!windowManagerRuns()) return false;
        sendToRoot(Window(window), atom("_NET_CLOSE_WINDOW"), {CurrentTime, 2, 0});
        return !trap.failed();
    }

    bool acceptsDrops(ForeignWindow window) override {
        const ErrorTrap trap(display_);
        return hasProperty(Window(window), atom("XdndAware"));
    }

    std::string dropFiles(ForeignWindow window, const std::vector<std::string>& paths) override {
        const ErrorTrap trap(display_);
        return tomelet::dropFiles(display_, Window(window), paths);
    }

    std::string typeKeys(const std::vector<KeyStroke>& strokes) override {
        const ErrorTrap trap(display_);
        return keys_.type(strokes);
    }

private:
    // Says nothing and returns for this module's connection; other connections get what
    // they had.
    static int connectionLost(Display* display) {
        if (display == ownDisplay) return 0;
        return previousLostHandler ? previousLostHandler(display) : 0;
    }
    static inline Display* ownDisplay = nullptr;
    static inline XIOErrorHandler previousLostHandler = nullptr;

    Atom atom(const char* name) {
        const auto known = atoms_.find(name);
        if (known != atoms_.end()) return known->second;
        const Atom created = XInternAtom(display_, name, False);
        atoms_[name] = created;
        return created;
    }

    bool hasProperty(Window window, Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool read =
            XGetWindowProperty(display_, window, property, 0, 0, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success;
        if (data) XFree(data);
        return read && type != None;
    }

    std::vector<long> cardinals(Window window, Atom property) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(display_, window, property, 0, 64, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands 32-bit items over as longs.
            const long* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + items);
        }
        if (data) XFree(data);
        return values;
    }

    std::optional<long> cardinal(Window window, Atom property) {
        const std::vector<long> values = cardinals(window, property);
        if (values.empty()) return std::nullopt;
        return values.front();
    }

    std::vector<Window> children(Window window) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        if (XQueryTree(display_, window, &rootReturn, &parent, &list, &count) && list)
            result.assign(list, list + count);
        if (list) XFree(list);
        return result;
    }

    // Whether the window's class (its instance or class name) is the program's file name,
    // or that name without its extension.
    bool classNamed(Window window, std::string_view fileName) {
        if (fileName.empty()) return false;
        const std::string_view stem = fileName.substr(0, fileName.rfind('.'));
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) return false;
        const auto same = [](const char* name, std::string_view wanted) {
            if (!name || std::string_view(name).size() != wanted.size()) return false;
            return std::equal(wanted.begin(), wanted.end(), name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            });
        };
        const bool named = same(hint.res_name, fileName) || same(hint.res_name, stem) ||
                           same(hint.res_class, fileName) || same(hint.res_class, stem);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        return named;
    }

    bool isClient(Window window) {
        return hasProperty(window, atom("_NET_WM_PID")) || hasProperty(window, atom("WM_STATE")) ||
               hasProperty(window, XA_WM_CLASS);
    }

    bool overrideRedirect(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) && attributes.override_redirect;
    }

    // The programs' own top-level windows, bottom to top: the root's children, or inside
    // the frames a window manager puts around them. Menus and tips (windows that bypass the
    // window manager) are none.
    std::vector<Window> clientWindows() {
        std::vector<Window> clients;
        for (const Window child : children(root_)) {
            if (isClient(child)) {
                if (!overrideRedirect(child)) clients.push_back(child);
                continue;
            }
            for (const Window inner : children(child))
                if (isClient(inner) && !overrideRedirect(inner)) clients.push_back(inner);
        }
        return clients;
    }

    bool viewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The window itself, or the window manager's frame around it.
    Window topLevel(Window window) {
        Window current = window;
        for (;;) {
            Window rootReturn = 0;
            Window parent = 0;
            Window* list = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, current, &rootReturn, &parent, &list, &count)) return window;
            if (list) XFree(list);
            if (parent == root_ || parent == 0) return current;
            current = parent;
        }
    }

    // The monitors the server tells of; none without its RandR extension.
    std::vector<WindowGeometry> monitors() {
        int eventBase = 0;
        int errorBase = 0;
        if (!XRRQueryExtension(display_, &eventBase, &errorBase)) return {};
        int count = 0;
        XRRMonitorInfo* list = XRRGetMonitors(display_, root_, True, &count);
        std::vector<WindowGeometry> result;
        for (int index = 0; index < count; ++index)
            result.push_back({list[index].x, list[index].y, list[index].width, list[index].height});
        if (list) XRRFreeMonitors(list);
        return result;
    }

    bool windowManagerRuns() { return hasProperty(root_, atom("_NET_SUPPORTING_WM_CHECK")); }

    bool hasFocus(Window window) {
        const ErrorTrap trap(display_);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus != PointerRoot && contains(window, focus);
    }

    void sendToRoot(Window window, Atom message, std::initializer_list<long> data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        int index = 0;
        for (const long value : data)
            event.xclient.data.l[index++] = value;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    }

    struct Blocker {
        Window cover = 0;
        // Where the keyboard was when the window was disabled.
        Window previousFocus = None;
        // The window's own hints, to be put back; none when it had none.
        std::optional<XWMHints> hints;
    };

    // Where the keyboard was before, while that window is still shown and not itself
    // disabled; else it follows the pointer, and the covers take what is typed over them.
    void giveFocusBack(const Blocker& blocker) {
        Window target = blocker.previousFocus;
        const bool usable =
            target != None && target != PointerRoot && viewable(target) &&
            std::none_of(blockers_.begin(), blockers_.end(),
                         [&](const auto& entry) { return contains(entry.first, target); });
        XSetInputFocus(display_, usable ? target : PointerRoot, RevertToPointerRoot, CurrentTime);
    }

    // Whether `inner` is `outer` or inside it; never for the root or no window.
    bool contains(Window outer, Window inner) {
        for (Window current = inner; current != 0 && current != root_;) {
            if (current == outer) return true;
            Window rootReturn = 0;
            Window parent = 0;
            Window* list = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, current, &rootReturn, &parent, &list, &count)) return false;
            if (list) XFree(list);
            current = parent;
        }
        return false;
    }

    std::optional<XWMHints> takeInputHint(Window window) {
        std::optional<XWMHints> kept;
        XWMHints changed{};
        if (XWMHints* hints = XGetWMHints(display_, window)) {
            kept = *hints;
            changed = *hints;
            XFree(hints);
        }
        changed.flags |= InputHint;
        changed.input = False;
        XSetWMHints(display_, window, &changed);
        return kept;
    }

    void restoreInputHint(Window window, Blocker& blocker) {
        if (blocker.hints) {
            XSetWMHints(display_, window, &*blocker.hints);
            return;
        }
        XDeleteProperty(display_, window, XA_WM_HINTS);
    }

    Display* display_;
    Window root_;
    XKeyTyper keys_;
    std::map<std::string, Atom> atoms_;
    std::map<Window, Blocker> blockers_;
    bool lost_ = false;
};

} // namespace
} // namespace tomelet

extern "C" __attribute__((visibility("default"))) tomelet::ForeignWindows*
tomelet_create_foreign_windows(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "Other programs' windows can only be reached on an X display, and none could "
                "be opened (DISPLAY is \"" +
                std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + "\").";
        return nullptr;
    }
    return new tomelet::XForeignWindows(display);
}
