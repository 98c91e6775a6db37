#include "platform/DynamicLibrary.h"
#include "platform/ProgramModules.h"
#include "services/programs/ForeignWindows.h"

#include <cstdlib>
#include <memory>

namespace tomelet {
namespace {

std::string modulePath() {
    return findProgramModule("libtomelet-xwindows.so");
}

} // namespace

ForeignWindows* foreignWindows(std::string& error) {
    static std::unique_ptr<DynamicLibrary> library;
    static std::unique_ptr<ForeignWindows> windows;
    static std::string openedDisplay;
    const char* display = std::getenv("DISPLAY");
    const std::string wantedDisplay = display ? display : "";
    if (windows && windows->reachable() && openedDisplay == wantedDisplay) return windows.get();
    windows.reset();
    if (!library) {
        auto loaded = std::make_unique<DynamicLibrary>(modulePath());
        if (!loaded->loaded()) {
            error = "Other programs' windows cannot be reached: " + loaded->error();
            return nullptr;
        }
        library = std::move(loaded);
    }
    const auto create =
        reinterpret_cast<CreateForeignWindows>(library->symbol(CreateForeignWindowsSymbol));
    if (!create) {
        error = "Other programs' windows cannot be reached: the module " + modulePath() +
                " is not the player's.";
        return nullptr;
    }
    // A display that could not be opened may be there on the next command.
    windows.reset(create(error));
    openedDisplay = wantedDisplay;
    return windows.get();
}

} // namespace tomelet
