/*
 * Keeps a list's entries, its bound variable and its control in step. Items come from Txt(), with
 * variables expanded only when it contains '['. writeVariable stores the selection, joining
 * several items with "\r". readSelection turns line breaks into '|', splits on it, and selects
 * each part. Subclasses supply control() and showItems(), and their selection handlers call
 * userSelected so the variable and the change action follow.
 */
#include "objects/inputs/ItemListObject.h"

#include "engine/VariableStore.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

// Both "\r\n" and a lone "\r" become one bar: "a\r\nb\rc" gives "a|b|c". A lone "\n" is kept.
std::string lineBreaksAsBars(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\r') {
            text += '|';
            if (at + 1 < value.size() && value[at + 1] == '\n') ++at;
        } else {
            text += value[at];
        }
    }
    return text;
}

} // namespace

ItemListObject::ItemListObject(QWidget* parent, ObjectType type, ObjectEnvironment& environment)
    : TTomeletObj(parent, type, environment) {}

void ItemListObject::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    case PublicationKey::Action:
        changeAction_ = value;
        return;
    case PublicationKey::VariableType:
        // Values other than 0 or 1, or text that is not a number, leave the type unchanged.
        if (const auto type = readIntegerValue(value); type && (*type == 0 || *type == 1))
            variableType_ = static_cast<TTomeletListBoxVariableTypes>(*type);
        return;
    case PublicationKey::Sorted:
        entries_.setSorted(readBooleanValue(value));
        return;
    default:
        TTomeletObj::applyClassKey(key, value);
    }
}

bool ItemListObject::addItem(std::string_view text) {
    // With longestItem() at npos, substr keeps the whole text. An empty result from add means the
    // list took no item.
    return entries_.add(std::string(text.substr(0, longestItem()))).has_value();
}

bool ItemListObject::insertItem(std::size_t index, std::string_view text) {
    return entries_.insert(index, std::string(text.substr(0, longestItem())));
}

bool ItemListObject::setItemLines(std::string_view text) {
    entries_.clear();
    bool fitted = true;
    // fitted holds the result of the latest addItem, and that result is also handed back to
    // forEachLine.
    forEachLine(text, [&](std::string_view line) { return fitted = addItem(line); });
    return fitted;
}

void ItemListObject::itemsChanged(std::optional<std::size_t> from) {
    showItems(from);
}

void ItemListObject::loadItems() {
    const std::string& items = Txt();
    setItemLines(items.find('[') == std::string::npos
                     ? items
                     : environment().variables().ExpandVariables(items));
    itemsChanged();
}

std::string ItemListObject::selectionText(std::string_view separator) const {
    const auto itemText = [this](std::size_t index) {
        // Numbers are 1-based, so item 0 reads as "1".
        return variableType_ == TTomeletListBoxVariableTypes::vtIndex ? std::to_string(index + 1)
                                                                      : entries_.text(index);
    };
    std::string text;
    if (!MultiSelect()) {
        // A single-select list with nothing selected gives the empty text.
        if (const auto selected = entries_.firstSelected()) text = itemText(*selected);
        return text;
    }
    bool first = true;
    for (const std::size_t index : entries_.selectedItems()) {
        if (!first) text += separator;
        first = false;
        text += itemText(index);
    }
    return text;
}

bool ItemListObject::writeVariable() {
    if (varName().empty()) return false;
    const std::string value = selectionText("\r");
    // The current value is read through ExpandVariables. An unchanged value returns false, so no
    // change action runs.
    if (value == environment().variables().ExpandVariables(varName())) return false;
    environment().variables().SetVariable(varName(), value);
    return true;
}

void ItemListObject::selectPart(std::string_view part) {
    if (variableType_ == TTomeletListBoxVariableTypes::vtIndex) {
        const std::optional<std::int32_t> number = readIntegerValue(part);
        // Example: with 3 items, "3" selects index 2, while "0", "4" or a non-number selects
        // nothing.
        if (number && *number >= 1 && std::size_t(*number) <= entries_.count())
            entries_.select(std::size_t(*number) - 1, true);
        return;
    }
    // Items of the same text are taken in turn.
    for (auto found = entries_.find(part); found; found = entries_.find(part, *found + 1)) {
        if (entries_.selected(*found)) continue;
        entries_.select(*found, true);
        return;
    }
}

void ItemListObject::readSelection(std::string_view value) {
    if (!MultiSelect()) {
        const std::optional<std::size_t> current = entries_.firstSelected();
        // In text mode, a value equal to the current item, ignoring case, changes nothing and
        // repaints nothing. In index mode the selection is always set again.
        if (variableType_ == TTomeletListBoxVariableTypes::vtText && current &&
            equalsIgnoreCase(entries_.text(*current), value))
            return;
        entries_.clearSelection();
        // The empty text is what an unselected list writes; it selects nothing back.
        if (!value.empty()) selectPart(value);
        showItems();
        return;
    }
    const std::string parts = lineBreaksAsBars(value);
    // A value that already matches the selection joined by '|', ignoring case, leaves the list as
    // it is.
    if (equalsIgnoreCase(parts, selectionText("|"))) return;
    entries_.clearSelection();
    if (!parts.empty()) {
        std::size_t start = 0;
        // Example: "a|b" selects "a", then finds no later bar and selects the rest, "b", before
        // leaving the loop.
        for (std::size_t bar = parts.find('|');; bar = parts.find('|', start)) {
            selectPart(std::string_view(parts).substr(start, bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
    }
    showItems();
}

void ItemListObject::readSelectionFromVariable() {
    if (!varName().empty()) readSelection(environment().variables().ExpandVariables(varName()));
}

void ItemListObject::userSelected() {
    // The change action runs only when the variable actually changed.
    if (writeVariable()) runEventAction(changeAction_, ObjectSource::SelectionChanged);
}

void ItemListObject::runEventAction(const std::string& script, std::uint8_t source) {
    if (!EnabledState() || hoverSuppressed(false)) return;
    RunObjectAction(script, source, 0);
}

void ItemListObject::ObjInit() {
    TTomeletObj::ObjInit();
    // The items are loaded before the selection is read, because the selection refers to them.
    ObjLayout();
    loadItems();
    // On a chained start the variable is cleared first, so the list begins with nothing selected.
    if (environment().chainedStart() && !varName().empty())
        environment().variables().SetVariable(varName(), "");
    readSelectionFromVariable();
}

void ItemListObject::ObjLayout() {
    TTomeletObj::ObjLayout();
    // The Tab key passes over lists parked outside the page.
    control().setFocusPolicy(InVisibleArea() ? Qt::StrongFocus : Qt::ClickFocus);
}

void ItemListObject::ObjVarChanged(std::string_view bracketName,
                                   std::optional<std::string_view> value) {
    TTomeletObj::ObjVarChanged(bracketName, value);
    const bool bound = !varName().empty() && equalsIgnoreCase(bracketName, varName());
    // Items whose text mentions the variable are reloaded, and a reload clears the selection along
    // with the entries.
    if (containsIgnoreCase(Txt(), bracketName)) {
        loadItems();
        // The reloaded items show the selection the variable still holds.
        if (!bound) readSelectionFromVariable();
    }
    if (bound)
        readSelection(value ? std::string(*value)
                            : environment().variables().ExpandVariables(varName()));
}

void ItemListObject::ObjRepaint(const std::optional<QRect>& area) {
    // Only a repaint of the whole object rereads the selection; a repaint of an area does nothing.
    if (!area) readSelectionFromVariable();
}

std::optional<std::string> ItemListObject::scriptCaption() const {
    std::string caption;
    for (std::size_t index = 0; index < entries_.count(); ++index) {
        // The items are joined by '|', the same separator setScriptCaption splits on.
        if (index > 0) caption += '|';
        caption += entries_.text(index);
    }
    return caption;
}

bool ItemListObject::setScriptCaption(const std::string& caption) {
    entries_.clear();
    std::size_t start = 0;
    for (std::size_t bar = caption.find('|');; bar = caption.find('|', start)) {
        // Adding stops at the first item that does not fit; the caption is still reported as
        // taken.
        if (!addItem(std::string_view(caption).substr(start, bar - start))) break;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    itemsChanged();
    return true;
}

bool ItemListObject::takeHotKey() {
    control().setFocus(Qt::ShortcutFocusReason);
    return true;
}

void ItemListObject::focusByScript() {
    if (isVisible()) control().setFocus(Qt::OtherFocusReason);
}

} // namespace tomelet
