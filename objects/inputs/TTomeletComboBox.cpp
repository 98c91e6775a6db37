/*
 * Shows an item list object as a QComboBox whose rows come from a ListEntriesModel over the
 * object's own entries. A user's choice reaches the entries through chosen, which makes it the
 * single selected item and reports it with userSelected. Script edits reach the combo through
 * showItems, which resets the model and shows the first selected item; showing_ makes chosen
 * ignore any calls made during that. After changes to the look, font, placement or size, the
 * colours are applied again and the height is refitted: the object is as high as the combo's
 * preferred height plus its border on both sides.
 */
#include "objects/inputs/TTomeletComboBox.h"

#include "objects/inputs/ListEntriesModel.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QComboBox>
#include <QListView>

namespace tomelet {

TTomeletComboBox::TTomeletComboBox(QWidget* parent, ObjectEnvironment& environment)
    : ItemListObject(parent, ObjectType::ComboBox, environment), combo_(new QComboBox(this)),
      model_(new ListEntriesModel(this, entries())) {
    // Long lists must not be measured item by item, nor laid out so in the drop-down.
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Uniform item sizes let the drop-down lay out its rows without measuring each one.
    auto* view = new QListView(combo_);
    view->setUniformItemSizes(true);
    combo_->setView(view);
    combo_->setModel(model_);
    combo_->setFocusPolicy(Qt::ClickFocus);
    connect(combo_, &QComboBox::activated, this, [this](int index) { chosen(index); });
    applyColours();
}

void TTomeletComboBox::applyDefinition(const ObjectDefinition& definition, QPoint origin) {
    ItemListObject::applyDefinition(definition, origin);
    fitHeight();
}

void TTomeletComboBox::applyClassKey(PublicationKey key, const std::string& value) {
    if (key == PublicationKey::XpTheme) {
        useXpTheme_ = readBooleanValue(value);
        return;
    }
    ItemListObject::applyClassKey(key, value);
}

QWidget& TTomeletComboBox::control() {
    return *combo_;
}

void TTomeletComboBox::chosen(int index) {
    // Index -1, meaning no current item, is ignored along with any other index outside the
    // entries.
    if (showing_ || index < 0 || std::size_t(index) >= entries().count()) return;
    entries().clearSelection();
    entries().select(std::size_t(index), true);
    userSelected();
}

void TTomeletComboBox::pickItem(std::size_t index) {
    // setCurrentIndex does not emit activated, so the choice is passed on directly.
    combo_->setCurrentIndex(int(index));
    chosen(int(index));
}

// The changed range is ignored: every change resets the whole model.
void TTomeletComboBox::showItems(std::optional<std::size_t>) {
    showing_ = true;
    model_->reload();
    const std::optional<std::size_t> selected = entries().firstSelected();
    // With nothing selected, -1 leaves the combo without a current item.
    combo_->setCurrentIndex(selected ? int(*selected) : -1);
    showing_ = false;
}

void TTomeletComboBox::fitHeight() {
    const int border = look().lineWidth;
    const int dropDown = combo_->sizeHint().height();
    combo_->setGeometry(border, border, std::max(0, width() - 2 * border), dropDown);
    // Resizing triggers resizeEvent, which calls fitHeight again; resizing only when the height
    // differs ends that loop. Example: a line width of 1 and a combo 22 high give an object 24
    // high.
    if (height() != dropDown + 2 * border) resize(width(), dropDown + 2 * border);
}

void TTomeletComboBox::applyColours() {
    combo_->setFont(qFont());
    QPalette palette = combo_->palette();
    const QColor fill = toQColor(rgbColour(look().fillColour));
    palette.setColor(QPalette::Base, fill);
    palette.setColor(QPalette::Button, fill);
    // Text colours are set for the Active and Inactive groups only, so a disabled combo keeps the
    // palette's own disabled text colours.
    palette.setColor(QPalette::Active, QPalette::Text, fontColour());
    palette.setColor(QPalette::Inactive, QPalette::Text, fontColour());
    palette.setColor(QPalette::Active, QPalette::ButtonText, fontColour());
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, fontColour());
    combo_->setPalette(palette);
}

void TTomeletComboBox::setLook(const ObjectLook& look) {
    ItemListObject::setLook(look);
    applyColours();
    fitHeight();
}

void TTomeletComboBox::setObjectFont(const ObjectFont& font) {
    ItemListObject::setObjectFont(font);
    applyColours();
    fitHeight();
}

void TTomeletComboBox::placeAt(const QRect& geometry) {
    ItemListObject::placeAt(geometry);
    fitHeight();
}

void TTomeletComboBox::resizeEvent(QResizeEvent* event) {
    ItemListObject::resizeEvent(event);
    fitHeight();
}

} // namespace tomelet
