#pragma once

#include <functional>

namespace tomelet {

class CommandRegistry;
class MenuModel;

// ShowMenuItem, HideMenuItem, EnableMenuItem and DisableMenuItem on the menus `menus` gives
// (none while no publication plays).
void bindMenuItemCommands(CommandRegistry& registry, std::function<MenuModel*()> menus);

} // namespace tomelet
