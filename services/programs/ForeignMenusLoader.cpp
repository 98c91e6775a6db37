#include "platform/ProgramModuleEntry.h"
#include "services/programs/ForeignMenus.h"

#include <memory>

namespace tomelet {

ForeignMenus* foreignMenus(std::string& error) {
    static std::unique_ptr<ForeignMenus> menus;
    if (menus) return menus.get();
    std::string reason;
    const auto create = reinterpret_cast<CreateForeignMenus>(
        programModuleEntry("libtomelet-menus.so", CreateForeignMenusSymbol, reason));
    if (!create) {
        error = "Other programs' menus cannot be reached: " + reason;
        return nullptr;
    }
    // A bus that could not be reached may be there on the next command.
    menus.reset(create(error));
    return menus.get();
}

} // namespace tomelet
