#pragma once

#include "services/programs/KeySequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tomelet {

// A window of another program, as the window system numbers it; 0 for none.
using ForeignWindow = std::uint64_t;

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How a started program's window is first shown.
enum class ShowState { Normal, Minimized, Hidden };

// Other programs' windows: finding a program's main window and acting on it. The player
// reaches them through the X server; the implementation lives in a module loaded on the
// first command that needs it.
class ForeignWindows {
public:
    virtual ~ForeignWindows() = default;

    // False once the X server has gone away.
    virtual bool reachable() const = 0;

    // The main window of the processes (a program and those it started): among their
    // top-level windows a shown one before a hidden one, one that accepts dropped files
    // before one that does not, and otherwise the first; 0 when they have none. A window
    // that does not tell its process is theirs when its class is the program's `fileName`
    // (with or without extension).
    virtual ForeignWindow mainWindow(const std::vector<pid_t>& processes,
                                     std::string_view fileName) = 0;
    // Whether the program shows a top-level window.
    virtual bool showsWindow(const std::vector<pid_t>& processes, std::string_view fileName) = 0;

    // The outer frame on the screen, decorations included where a window manager adds them.
    virtual std::optional<WindowGeometry> geometry(ForeignWindow window) = 0;
    // The part of the screen a window may take on the monitor that holds the window.
    virtual WindowGeometry workArea(ForeignWindow window) = 0;
    // Moves and sizes the window without raising or activating it.
    virtual void place(ForeignWindow window, const WindowGeometry& geometry) = 0;

    // Minimises or hides the window without activating it; nothing for Normal.
    virtual void show(ForeignWindow window, ShowState state) = 0;
    // Takes the window out of the desktop into `host` (a window of the player's), at
    // `placement` in the host's coordinates. False when the window could not be moved there.
    virtual bool embed(ForeignWindow window, ForeignWindow host,
                       const WindowGeometry& placement) = 0;
    // Moves and sizes an embedded window inside its host.
    virtual void fit(ForeignWindow window, const WindowGeometry& placement) = 0;

    // Shows it if it was minimised, raises it and gives it the keyboard.
    virtual void bringToFront(ForeignWindow window) = 0;
    virtual void sendToBack(ForeignWindow window) = 0;
    // A disabled window takes no pointer input, and no keys: the keyboard is taken back from it
    // whenever it gets it (handleEvents).
    virtual void setEnabled(ForeignWindow window, bool enabled) = 0;
    virtual bool enabled(ForeignWindow window) = 0;
    // The connection to the window system, readable when it has news for handleEvents.
    virtual int connection() = 0;
    // Handles what the window system told: the keyboard given to a disabled window goes back
    // where it was. True while a window is disabled, so that the caller keeps listening.
    virtual bool handleEvents() = 0;
    // Asks the program to close the window, as its close button would.
    // False when the window takes no such request.
    virtual bool requestClose(ForeignWindow window) = 0;
    virtual bool acceptsDrops(ForeignWindow window) = 0;
    // Drops the files (native absolute paths) as one drop on the window's top-left corner; an
    // error text when the window does not take them.
    virtual std::string dropFiles(ForeignWindow window, const std::vector<std::string>& paths) = 0;

    // Types the strokes into whatever window has the keyboard; an error text when they
    // cannot be typed.
    virtual std::string typeKeys(const std::vector<KeyStroke>& strokes) = 0;
};

// The module's one export: null, with the error set, when there is no X server to reach.
using CreateForeignWindows = ForeignWindows* (*)(std::string& error);
inline constexpr const char* CreateForeignWindowsSymbol = "tomelet_create_foreign_windows";

// The window system's other programs, the module loaded on the first call; null with a text
// that says why where they cannot be reached (no X server, the module missing).
ForeignWindows* foreignWindows(std::string& error);

} // namespace tomelet
