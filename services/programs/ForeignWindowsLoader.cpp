/*
 * Keeps one ForeignWindows object for the whole process, created from its module, and makes a new
 * one whenever the X server has gone or DISPLAY differs from the one it was made for.
 */
#include "platform/ProgramModuleEntry.h"
#include "services/programs/ForeignWindows.h"

#include <cstdlib>
#include <memory>

namespace tomelet {

ForeignWindows* foreignWindows(std::string& error) {
    static std::unique_ptr<ForeignWindows> windows;
    static std::string openedDisplay;
    const char* display = std::getenv("DISPLAY");
    const std::string wantedDisplay = display ? display : "";
    // The old object is dropped before a new one is made, so two connections are never open at
    // once.
    if (windows && windows->reachable() && openedDisplay == wantedDisplay) return windows.get();
    windows.reset();
    std::string reason;
    const auto create = reinterpret_cast<CreateForeignWindows>(
        programModuleEntry("libtomelet-xwindows.so", CreateForeignWindowsSymbol, reason));
    if (!create) {
        error = "Other programs' windows cannot be reached: " + reason;
        return nullptr;
    }
    // A display that could not be opened may be there on the next command.
    windows.reset(create(error));
    openedDisplay = wantedDisplay;
    return windows.get();
}

} // namespace tomelet
