/*
 * Reads the bytes as a tray publication, builds a MenuModel over the result and walks its items
 * through checkLevel, which numbers main items from zero and tray items after them, so one index
 * sequence covers both lists. Each item is then looked up by name, clicked, hidden and disabled in
 * turn, with the change listener counting the notifications.
 */
#include "engine/VariableStore.h"
#include "package/PublicationTextReader.h"
#include "platform/CodePage.h"
#include "shell/menus/MenuModel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Every item sits under its parent, counted once, in depth-first order.
std::size_t checkLevel(const MenuModel& menus, const MenuModel::Items& items,
                       const TTomeletMenuItem* parent, std::size_t next) {
    for (const auto& item : items) {
        check(item->parent() == parent && item->index() == next);
        check(&menus.item(next) == item.get());
        check(item->captionHasVariables() || item->rawCaption().empty());
        // The recursion returns the index after the item's last descendant, so a sibling follows
        // its whole subtree: an item at 0 with children at 1 and 2 puts its next sibling at 3.
        next = checkLevel(menus, item->children(), item.get(), next + 1);
    }
    return next;
}

} // namespace

// Any bytes are a publication text: its menus are built, looked up, clicked and told of the
// changes of the variables they name, and stay consistent throughout.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MemoryInputStream stream(text);
    PublicationReadOptions options;
    options.trayPublication = true;
    const PublicationReadResult read = readPublicationText(stream, options);
    if (!read.success) {
        check(!read.errorMessage.empty());
        return 0;
    }
    VariableStore variables;
    MenuModel menus(read.model, variables);
    std::size_t changes = 0;
    menus.setChangeListener([&changes](const TTomeletMenuItem&, unsigned) { ++changes; });
    // The input's length parity picks the flag, so both settings are reached without spending a
    // byte of the text.
    menus.prepare(size % 2 == 0);
    const std::size_t mainCount = checkLevel(menus, menus.mainItems(), nullptr, 0);
    // Tray items continue the main items' numbering, so their walk must start at mainCount and end
    // exactly at itemCount, which proves every item was reached once.
    check(checkLevel(menus, menus.trayItems(), nullptr, mainCount) == menus.itemCount());
    for (std::size_t index = 0; index < menus.itemCount(); ++index) {
        TTomeletMenuItem& item = menus.item(index);
        const TTomeletMenuItem* found = menus.findItem(item.name());
        // findItem may return an earlier item whose name matches ignoring case, hence at or before
        // this index rather than equal to it.
        check(found != nullptr && found->index() <= index &&
              equalsIgnoreCase(found->name(), item.name()));
        menus.click(item);
        if (!item.checkVariable.empty()) variables.SetVariable(item.checkVariable, "1+x");
        menus.setVisible(item, false);
        menus.setEnabled(item, false);
        // Separators are exempt from the check that hiding and disabling took effect.
        check(item.isSeparator() || (!item.visible && !item.enabled));
    }
    menus.evaluateCaptions();
    return 0;
}
