/*
 * Puts a TSpecialListBox over the entries of ItemListObject and wires its callbacks: a user's
 * selection goes to userSelected, and double and right clicks run their own actions. The list
 * fills the inside of the border and takes the fill and font colours. setLook re-places it as well
 * as re-colouring it, because the border width is part of the look, and resizes re-place it too.
 * Picking an item and showing changed entries are passed straight on to the list.
 */
#include "objects/inputs/TTomeletListBox.h"

#include "objects/inputs/TSpecialListBox.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

namespace tomelet {

TTomeletListBox::TTomeletListBox(QWidget* parent, ObjectEnvironment& environment)
    : ItemListObject(parent, ObjectType::ListBox, environment),
      list_(new TSpecialListBox(this, entries())) {
    list_->setFocusPolicy(Qt::ClickFocus);
    // The lambda asks the environment each time the list needs it, so the focus rectangle follows
    // the current marquee setting.
    list_->setShowsFocusRect([this] { return this->environment().showMarquee(); });
    list_->onUserSelected = [this] { userSelected(); };
    list_->onDoubleClicked = [this] {
        runEventAction(doubleClickAction_, ObjectSource::DoubleClick);
    };
    list_->onRightClicked = [this] { runEventAction(rightClickAction_, ObjectSource::RightClick); };
    applyColours();
}

void TTomeletListBox::applyClassKey(PublicationKey key, const std::string& value) {
    switch (key) {
    // The list exists from construction, so multi-select reaches it at once.
    case PublicationKey::MultiSelect:
        multiSelect_ = readBooleanValue(value);
        list_->setMultiSelect(multiSelect_);
        return;
    case PublicationKey::DoubleClickAction:
        doubleClickAction_ = value;
        return;
    case PublicationKey::RightClickAction:
        rightClickAction_ = value;
        return;
    case PublicationKey::XpTheme:
        useXpTheme_ = readBooleanValue(value);
        return;
    default:
        ItemListObject::applyClassKey(key, value);
    }
}

QWidget& TTomeletListBox::control() {
    return *list_;
}

void TTomeletListBox::pickItem(std::size_t index) {
    list_->pick(int(index));
}

void TTomeletListBox::showItems(std::optional<std::size_t> from) {
    list_->entriesChanged(from);
}

void TTomeletListBox::layoutList() {
    const int border = look().lineWidth;
    list_->setGeometry(rect().adjusted(border, border, -border, -border));
}

void TTomeletListBox::applyColours() {
    list_->setFont(qFont());
    list_->setColours(toQColor(rgbColour(look().fillColour)), fontColour());
}

void TTomeletListBox::setLook(const ObjectLook& look) {
    ItemListObject::setLook(look);
    applyColours();
    layoutList();
}

void TTomeletListBox::setObjectFont(const ObjectFont& font) {
    ItemListObject::setObjectFont(font);
    applyColours();
}

void TTomeletListBox::resizeEvent(QResizeEvent* event) {
    ItemListObject::resizeEvent(event);
    layoutList();
}

} // namespace tomelet
