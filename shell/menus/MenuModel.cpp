/*
 * Builds the item trees of the main and tray menus, with a flat depth-first list that gives each
 * item its index, and subscribes to the variable store so that check states and variable-based
 * captions follow variable changes. While it builds, it records which items each bracketed
 * variable name concerns, so a change finds its items without a scan. Setters act only on a real
 * difference and report it through the change listener. The subscription holds `this`, which is
 * why the destructor must unsubscribe.
 */
#include "shell/menus/MenuModel.h"

#include "engine/BooleanWords.h"
#include "engine/VariableExpansion.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

namespace tomelet {
namespace {

constexpr std::string_view CheckedValue = "Checked";

// The MENUSTATE= bits.
constexpr std::int32_t VisibleBit = 1;
// Example: state 13 = 1 + 4 + 8 gives an item that is visible, disabled, checkable and checked.
constexpr std::int32_t EnabledBit = 2;
constexpr std::int32_t CheckedBit = 4;
constexpr std::int32_t CheckableBit = 8;

} // namespace

MenuModel::MenuModel(const PublicationModel& model, VariableStore& variables)
    : variables_(variables) {
    // The main menu is built first, so its items take the low indices.
    build(model.mainMenu, MenuKind::Main, nullptr, main_);
    build(model.trayMenu, MenuKind::Tray, nullptr, tray_);
    subscription_ =
        variables_.subscribe([this](std::string_view name, std::optional<std::string_view> value) {
            variableChanged(name, value);
        });
}

MenuModel::~MenuModel() {
    variables_.unsubscribe(subscription_);
}

void MenuModel::build(const std::vector<MenuItemDefinition>& definitions, MenuKind kind,
                      TTomeletMenuItem* parent, Items& topLevel) {
    for (const MenuItemDefinition& definition : definitions) {
        // The index is the size of all_ before the push, which keeps item(i).index() == i.
        auto created =
            std::make_unique<TTomeletMenuItem>(definition.name, kind, all_.size(), parent);
        TTomeletMenuItem& item = *created;
        if (parent)
            parent->addChild(std::move(created));
        else
            topLevel.push_back(std::move(created));
        // Listed before its children are built, which gives the depth-first pre-order.
        all_.push_back(&item);
        // Only a caption that refers to variables keeps its raw text for later re-expansion.
        if (containsVariableReference(definition.caption)) {
            item.setRawCaption(definition.caption);
            item.setCaption(variables_.ExpandVariables(definition.caption));
        } else {
            item.setCaption(definition.caption);
        }
        item.action = definition.action;
        // Compared with the bracketed names that variable changes announce.
        item.checkVariable = BracketName(definition.checkVariable);
        item.imageFile = definition.imageFile;
        item.imageTransparentColour = definition.imageTransparentColour;
        item.shortcut = static_cast<std::uint16_t>(definition.shortcut);
        item.visible = (definition.state & VisibleBit) != 0;
        item.enabled = (definition.state & EnabledBit) != 0;
        item.checkable = (definition.state & CheckableBit) != 0;
        // A checked bit without the checkable bit leaves the item unchecked: state 4 alone gives
        // checked == false.
        item.checked = item.checkable && (definition.state & CheckedBit) != 0;
        // Pushed once, even when the item has both a check variable and a variable caption.
        if (!item.checkVariable.empty() || item.captionHasVariables()) following_.push_back(&item);
        if (!item.checkVariable.empty()) follow(item, upper(item.checkVariable));
        const std::string& raw = item.upperRawCaption();
        // Each "[" up to the next "]" is one name: "[A [B]" yields "[A [B]", then "[B]". An
        // unclosed "[" ends the scan.
        for (std::size_t open = raw.find('['); open != std::string::npos;
             open = raw.find('[', open + 1)) {
            const std::size_t close = raw.find(']', open);
            if (close == std::string::npos) break;
            follow(item, raw.substr(open, close - open + 1));
        }
        // Children are handed `parent`, so topLevel is used only by the top level.
        build(definition.children, kind, &item, topLevel);
    }
}

void MenuModel::follow(TTomeletMenuItem& item, std::string bracketName) {
    std::vector<TTomeletMenuItem*>& items = followingByName_[std::move(bracketName)];
    // All follow calls for one item come before those of the next item, so comparing with the last
    // entry alone is enough to drop duplicates.
    if (items.empty() || items.back() != &item) items.push_back(&item);
}

void MenuModel::prepare(bool chained) {
    for (TTomeletMenuItem* item : all_) {
        if (item->checkVariable.empty() || !item->checkable) continue;
        if (item->checked)
            variables_.SetVariable(item->checkVariable, CheckedValue);
        else if (chained)
            variables_.SetVariable(item->checkVariable, {});
    }
}

void MenuModel::evaluateCaptions() {
    for (TTomeletMenuItem* item : following_)
        if (item->captionHasVariables()) refreshCaption(*item);
}

TTomeletMenuItem* MenuModel::findItem(std::string_view name) const {
    for (TTomeletMenuItem* item : all_)
        if (equalsIgnoreCase(item->name(), name)) return item;
    return nullptr;
}

void MenuModel::click(TTomeletMenuItem& item) {
    if (item.checkable) setChecked(item, !item.checked);
    if (!item.checkVariable.empty())
        variables_.SetVariable(item.checkVariable, item.checked ? CheckedValue : "");
    if (item.action.empty() || !runScript_) return;
    // Copies: the script may free the item.
    const std::string script = item.action;
    const std::string name = item.name();
    const ScriptRunner runner = runScript_;
    runner(script, name, item.actionSource());
}

void MenuModel::setVisible(TTomeletMenuItem& item, bool visible) {
    if (item.isSeparator() || item.visible == visible) return;
    item.visible = visible;
    announce(item, MenuItemChange::Visible);
}

void MenuModel::setEnabled(TTomeletMenuItem& item, bool enabled) {
    if (item.isSeparator() || item.enabled == enabled) return;
    item.enabled = enabled;
    announce(item, MenuItemChange::Enabled);
}

void MenuModel::variableChanged(std::string_view bracketName,
                                std::optional<std::string_view> value) {
    // Example: "[X]" is looked up directly; "[A]B]" or "X" fails the test and is matched against
    // every following item.
    const std::string name = upper(bracketName);
    const bool bracketsAtEndsOnly =
        name.size() >= 2 && name.front() == '[' && name.find(']') == name.size() - 1;
    if (!bracketsAtEndsOnly) {
        for (TTomeletMenuItem* item : following_)
            variableChanged(*item, name, value);
        return;
    }
    const auto found = followingByName_.find(name);
    if (found == followingByName_.end()) return;
    for (TTomeletMenuItem* item : found->second)
        variableChanged(*item, name, value);
}

void MenuModel::variableChanged(TTomeletMenuItem& item, std::string_view bracketName,
                                std::optional<std::string_view> value) {
    if (!item.checkVariable.empty() && equalsIgnoreCase(item.checkVariable, bracketName)) {
        // The brackets are stripped for lookup: "[FLAG]" becomes "FLAG"; a name shorter than two
        // characters gives an empty name.
        const std::string_view name =
            bracketName.substr(1, bracketName.size() >= 2 ? bracketName.size() - 2 : 0);
        // When no value is announced, the current value is read from the store.
        setChecked(item, isTrueWord(value ? *value : variables_.LookupVariable(name)));
    }
    // A plain substring test on the upper-cased raw caption.
    if (item.captionHasVariables() && item.upperRawCaption().find(bracketName) != std::string::npos)
        refreshCaption(item);
}

void MenuModel::setChecked(TTomeletMenuItem& item, bool checked) {
    if (item.checked == checked) return;
    item.checked = checked;
    announce(item, MenuItemChange::Checked);
}

void MenuModel::refreshCaption(TTomeletMenuItem& item) {
    std::string caption = variables_.ExpandVariables(item.rawCaption());
    // An unchanged expansion is not announced.
    if (caption == item.caption()) return;
    item.setCaption(std::move(caption));
    announce(item, MenuItemChange::Caption);
}

void MenuModel::announce(const TTomeletMenuItem& item, unsigned changes) const {
    // With no listener set, changes are dropped.
    if (changed_) changed_(item, changes);
}

} // namespace tomelet
