#include "platform/DynamicLibrary.h"
#include "platform/ProgramModules.h"
#include "services/programs/ForeignMenus.h"

#include <memory>

namespace tomelet {
namespace {

std::string modulePath() {
    return findProgramModule("libtomelet-menus.so");
}

} // namespace

ForeignMenus* foreignMenus(std::string& error) {
    static std::unique_ptr<DynamicLibrary> library;
    static std::unique_ptr<ForeignMenus> menus;
    if (menus) return menus.get();
    if (!library) {
        auto loaded = std::make_unique<DynamicLibrary>(modulePath());
        if (!loaded->loaded()) {
            error = "Other programs' menus cannot be reached: " + loaded->error();
            return nullptr;
        }
        library = std::move(loaded);
    }
    const auto create =
        reinterpret_cast<CreateForeignMenus>(library->symbol(CreateForeignMenusSymbol));
    if (!create) {
        error = "Other programs' menus cannot be reached: the module " + modulePath() +
                " is not the player's.";
        return nullptr;
    }
    // A bus that could not be reached may be there on the next command.
    menus.reset(create(error));
    return menus.get();
}

} // namespace tomelet
