/*
 * Binds the four menu-item commands to one shared routine: each command id is paired with a
 * MenuModel change, and each call looks up the item named by the script in whatever menus the
 * getter returns at that moment, then applies the change. [LastError] carries a message when no
 * item matches, and is cleared before a change is made.
 */
#include "shell/menus/MenuItemCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "messages/NamedMessage.h"
#include "shell/menus/MenuModel.h"

namespace tomelet {
namespace {

using MenuChange = void (*)(MenuModel&, TTomeletMenuItem&);

// The item named by the first argument changes; a name no item has is reported, and the
// script goes on.
void changeNamedItem(CommandCall& call, const std::function<MenuModel*()>& menus,
                     MenuChange change) {
    // The item name, matched case-insensitively by findItem.
    const std::string& name = call.arguments[1];
    // The getter is asked on every call, so the command acts on the menus of whichever publication
    // plays now.
    MenuModel* playing = menus();
    // With no menus the name counts as unknown and gets the same message.
    TTomeletMenuItem* item = playing ? playing->findItem(name) : nullptr;
    if (!item) {
        call.variables.SetLastError(namedMessage(name, MessageId::MenuItemDoesNotExist));
        return;
    }
    call.variables.SetLastError({});
    change(*playing, *item);
}

} // namespace

void bindMenuItemCommands(CommandRegistry& registry, std::function<MenuModel*()> menus) {
    // The lambdas capture nothing, so each converts to a plain MenuChange function pointer.
    const std::pair<CommandId, MenuChange> commands[] = {
        {CommandId::ShowMenuItem,
         [](MenuModel& all, TTomeletMenuItem& item) { all.setVisible(item, true); }},
        {CommandId::HideMenuItem,
         [](MenuModel& all, TTomeletMenuItem& item) { all.setVisible(item, false); }},
        {CommandId::EnableMenuItem,
         [](MenuModel& all, TTomeletMenuItem& item) { all.setEnabled(item, true); }},
        {CommandId::DisableMenuItem,
         [](MenuModel& all, TTomeletMenuItem& item) { all.setEnabled(item, false); }},
    };
    for (const auto& [id, change] : commands)
        registry.bind(id, [menus, change = change](CommandCall& call) {
            changeNamedItem(call, menus, change);
        });
}

} // namespace tomelet
