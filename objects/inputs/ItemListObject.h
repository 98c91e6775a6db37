#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/inputs/ListEntries.h"

namespace tomelet {

namespace ObjectSource {
inline constexpr std::uint8_t SelectionChanged = 18;
inline constexpr std::uint8_t DoubleClick = 25;
} // namespace ObjectSource

// What the variable of a list box or combo box holds: item texts or 1-based item numbers.
enum class TTomeletListBoxVariableTypes { vtText, vtIndex };

// The common part of list boxes and combo boxes: items from the publication's text (which may
// show variables), the selection as the variable holds it, and the edits of the list commands.
class ItemListObject : public TTomeletObj {
public:
    ItemListObject(QWidget* parent, ObjectType type, ObjectEnvironment& environment);

    ListEntries& entries() { return entries_; }
    const ListEntries& entries() const { return entries_; }
    virtual bool MultiSelect() const { return false; }
    TTomeletListBoxVariableTypes VariableType() const { return variableType_; }
    // How long an added item may be; the rest is cut.
    virtual std::size_t longestItem() const { return std::string::npos; }

    // Adds an item as the list commands and the publication do: cut to longestItem(), in
    // its sorted place when sorted. False when the list is full.
    bool addItem(std::string_view text);
    bool insertItem(std::size_t index, std::string_view text);
    // Replaces every item by the lines of `text`; false when some did not fit.
    bool setItemLines(std::string_view text);
    // The entries changed, from item `from` on (all of them without): the control shows them
    // anew.
    void itemsChanged(std::optional<std::size_t> from = std::nullopt);

    // The variable from the selection; true when its value changed. No change action runs.
    bool writeVariable();
    // The selection from a value of the variable.
    void readSelection(std::string_view value);
    void readSelectionFromVariable();
    // Selects item `index` alone, as the user's click would: the variable follows and, when it
    // changed, the change action runs.
    virtual void pickItem(std::size_t index) = 0;

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void ObjRepaint(const std::optional<QRect>& area) override;
    void ObjLayout() override;
    std::optional<std::string> scriptCaption() const override;
    bool setScriptCaption(const std::string& caption) override;
    bool takeHotKey() override;
    void refreshByScript() override { update(); }
    void focusByScript() override;

    // The control that shows the items.
    virtual QWidget& control() = 0;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    // The control shows the entries as they are now; those before `from` are as they were.
    virtual void showItems(std::optional<std::size_t> from = std::nullopt) = 0;
    // After the user changed the selection: the variable follows and, when it changed, the
    // change action runs.
    void userSelected();
    // Deferred, only while enabled and not while loading or closing.
    void runEventAction(const std::string& script, std::uint8_t source);

private:
    // The selection as text: item texts or numbers, joined by `separator` for several.
    std::string selectionText(std::string_view separator) const;
    void selectPart(std::string_view part);
    void loadItems();

    ListEntries entries_;
    TTomeletListBoxVariableTypes variableType_ = TTomeletListBoxVariableTypes::vtText;
    std::string changeAction_;
};

} // namespace tomelet
