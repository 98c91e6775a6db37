#pragma once

#include "services/programs/MenuPath.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace tomelet {

// What became of a menu command sent to another program.
enum class MenuOutcome {
    // The item was found and told to run.
    Activated,
    // The program shows no menu bar on the accessibility bus.
    NoMenu,
    // The path's first element names no item of the menu bar: nothing is done.
    FirstNotFound,
    // A later element names no item of its menu.
    ItemNotFound,
    // The accessibility bus cannot be reached, or the item did not take the command; the
    // error says why.
    Failed,
};

struct MenuResult {
    MenuOutcome outcome = MenuOutcome::Failed;
    std::string error;
};

// Other programs' menus, as GTK and Qt programs publish them on the accessibility bus
// (AT-SPI). The implementation lives in a module loaded on the first menu command, so that
// the player does not load the accessibility libraries at start.
class ForeignMenus {
public:
    virtual ~ForeignMenus() = default;

    // Finds the menu bar of the program run by `processes` (a program and those it started),
    // walks `path` from it and runs the last item found. `found` is called once every element
    // was found, before the item runs (the program is brought to the front there).
    virtual MenuResult activate(const std::vector<pid_t>& processes,
                                const std::vector<MenuStep>& path, void (*found)(void*),
                                void* context) = 0;
};

// The module's one export: null, with the error set, when the accessibility bus cannot be
// reached.
using CreateForeignMenus = ForeignMenus* (*)(std::string& error);
inline constexpr const char* CreateForeignMenusSymbol = "tomelet_create_foreign_menus";

// Other programs' menus, the module loaded on the first call; null with a text that says why
// where they cannot be reached.
ForeignMenus* foreignMenus(std::string& error);

} // namespace tomelet
