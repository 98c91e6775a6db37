/*
 * Carries out the ListBox script commands on an item list object. Each handler reads its arguments
 * from the CommandCall, then edits or reads the list's ListEntries and writes results or errors to
 * the variable store. ListBoxRows maps each command id to its handler, and listBoxCommands builds
 * the family from that table once. Handlers that change the items end with settle, which reports
 * the changed items, rewrites the object's variable and, for list boxes, reads the selection back
 * from it. A dynamic_cast to TTomeletListBox chooses the behaviour only list boxes get: adding
 * "ALL" parts and switching the sorted mode.
 */
#include "objects/inputs/ListBoxCommands.h"

#include "engine/BooleanWords.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "objects/inputs/ItemListObject.h"
#include "objects/inputs/TTomeletListBox.h"
#include "package/PublicationValues.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

// The 0-based index of a 1-based item number; nothing for numbers out of range and for
// texts that are no integer.
std::optional<std::size_t> validItem(const ItemListObject& list, std::string_view text) {
    // Example: on a list of 5 items, "3" gives index 2, while "0", "6" and "x" give nothing.
    const std::optional<std::int32_t> number = readIntegerValue(text);
    if (!number || *number < 1 || std::size_t(*number) > list.entries().count())
        return std::nullopt;
    return std::size_t(*number) - 1;
}

bool isAll(std::string_view text) {
    return equalsIgnoreCase(text, "ALL");
}

// After an edit of the items, the variable follows the selection; a list box then shows the
// selection the variable holds.
void settle(ItemListObject& list, bool rereadSelection,
            std::optional<std::size_t> from = std::nullopt) {
    // The view learns of the change before the variable is written, and the selection is read back
    // only after it is written, so a list box shows exactly what the variable holds.
    list.itemsChanged(from);
    list.writeVariable();
    if (rereadSelection && dynamic_cast<TTomeletListBox*>(&list)) list.readSelectionFromVariable();
}

void reportFull(CommandCall& call) {
    call.variables.SetLastError(listFullMessage());
}

// Each part of `text` between line breaks and "|" becomes an item; false when some did not
// fit.
bool addParts(ItemListObject& list, std::string_view text) {
    bool fitted = true;
    // The assignment keeps the last addItem result and also returns it, so forEachPart stops at
    // the first item that does not fit and `fitted` stays false.
    forEachPart(text, "|\r\n", [&](std::string_view part) { return fitted = list.addItem(part); });
    return fitted;
}

void getItem(CommandCall& call, ItemListObject& list) {
    const ListEntries& entries = list.entries();
    std::string value;
    // "ALL" writes every item followed by "|": items "a" and "b" give "a|b|". A number out of
    // range writes an empty value.
    if (isAll(call.arguments[2])) {
        for (std::size_t index = 0; index < entries.count(); ++index)
            value += entries.text(index) + "|";
    } else if (const auto item = validItem(list, call.arguments[2])) {
        value = entries.text(*item);
    }
    call.variables.SetVariable(call.arguments[3], value);
}

void addItem(CommandCall& call, ItemListObject& list) {
    const std::string& text = call.arguments[3];
    bool fitted = true;
    const auto item = validItem(list, call.arguments[2]);
    // Appended items leave those before them in place.
    const std::optional<std::size_t> from = item ? item
                                            : list.entries().sorted()
                                                ? std::nullopt
                                                : std::optional(list.entries().count());
    // A valid number inserts before that item. "ALL" on a list box adds each part of the text.
    // Anything else, including "ALL" on a combo box, appends the text as one item.
    if (item)
        fitted = list.insertItem(*item, text);
    else if (isAll(call.arguments[2]) && dynamic_cast<TTomeletListBox*>(&list))
        fitted = addParts(list, text);
    else
        fitted = list.addItem(text);
    // The error is set, but settle still runs, since parts added before the list filled up must be
    // shown.
    if (!fitted) reportFull(call);
    settle(list, true, from);
}

void deleteItem(CommandCall& call, ItemListObject& list) {
    ListEntries& entries = list.entries();
    const std::string& which = call.arguments[2];
    if (const auto item = validItem(list, which)) {
        entries.remove(*item);
    } else if (isAll(which)) {
        entries.clear();
    } else if (equalsIgnoreCase(which, "SELECTED") && list.MultiSelect()) {
        const std::vector<std::size_t> selected = entries.selectedItems();
        // Removing from the highest index down keeps the lower indexes in `selected` pointing at
        // the same items.
        for (auto index = selected.rbegin(); index != selected.rend(); ++index)
            entries.remove(*index);
    } else {
        // An unknown selector returns before settle, so the variable is not rewritten.
        return;
    }
    settle(list, true);
}

void changeItem(CommandCall& call, ItemListObject& list) {
    const auto item = validItem(list, call.arguments[2]);
    if (!item) return;
    list.entries().change(*item, call.arguments[3]);
    settle(list, true);
}

void moveItem(CommandCall& call, ItemListObject& list) {
    const auto from = validItem(list, call.arguments[2]);
    const auto to = validItem(list, call.arguments[3]);
    // Both numbers must name existing items; moving an item onto itself does nothing.
    if (!from || !to || *from == *to) return;
    list.entries().move(*from, *to);
    // No reread: move carries the selection flags with their items.
    settle(list, false);
}

void findItem(CommandCall& call, ItemListObject& list) {
    const std::optional<std::size_t> found = list.entries().find(call.arguments[2]);
    // The answer is 1-based, and 0 means not found. An item found at index 2 gives "3".
    call.variables.SetVariable(call.arguments[3], std::to_string(found ? *found + 1 : 0));
}

void sortItems(CommandCall& call, ItemListObject& list) {
    ListEntries& entries = list.entries();
    // With the argument on a list box, the word only switches the sorted mode, and a word
    // parseBooleanWord rejects changes nothing. Combo boxes, and calls without the argument, sort
    // once and leave the mode as it is.
    if (call.arguments.count >= 2 && dynamic_cast<TTomeletListBox*>(&list)) {
        if (const std::optional<bool> sorted = parseBooleanWord(call.arguments[2]))
            entries.setSorted(*sorted);
    } else {
        entries.sort();
    }
    settle(list, false);
}

void listSize(CommandCall& call, ItemListObject& list) {
    call.variables.SetVariable(call.arguments[2], std::to_string(list.entries().count()));
}

constexpr ObjectCommandRow<ItemListObject> ListBoxRows[] = {
    {CommandId::ListBoxGetItem, getItem},       {CommandId::ListBoxAddItem, addItem},
    {CommandId::ListBoxDeleteItem, deleteItem}, {CommandId::ListBoxChangeItem, changeItem},
    {CommandId::ListBoxMoveItem, moveItem},     {CommandId::ListBoxSize, listSize},
    {CommandId::ListBoxFindItem, findItem},     {CommandId::ListBoxSort, sortItems},
};

} // namespace

std::string listFullMessage() {
    return "The list is full: it holds at most " + std::to_string(ListEntries::MaximumItems) +
           " items.";
}

const ObjectCommandFamily& listBoxCommands() {
    // The family is built at compile time and shared by every call.
    static constexpr ObjectCommandFamily family = familyOf<ListBoxRows>();
    return family;
}

} // namespace tomelet
