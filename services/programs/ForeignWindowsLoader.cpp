#include "platform/DynamicLibrary.h"
#include "services/programs/ForeignWindows.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>
#include <memory>

namespace tomelet {
namespace {

std::string modulePath() {
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/libtomelet-xwindows.so");
    // An installed player keeps the module beside it; tests and benchmarks find it where the
    // build put it.
    return QFile::exists(beside) ? beside.toStdString() : std::string(TOMELET_XWINDOWS_MODULE);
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
