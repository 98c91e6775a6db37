#pragma once

#include "objects/inputs/ItemListObject.h"

class QComboBox;

namespace tomelet {

class ListEntriesModel;

// A combo box: a drop-down list without an edit part inside the object's border; the object
// is as high as the drop-down and its border. The variable holds the picked text or number.
class TTomeletComboBox : public ItemListObject {
public:
    TTomeletComboBox(QWidget* parent, ObjectEnvironment& environment);

    void applyDefinition(const ObjectDefinition& definition, QPoint origin) override;
    std::size_t longestItem() const override { return 255; }
    bool UseXPTheme() const { return useXpTheme_; }
    QComboBox& ComboBox() const { return *combo_; }
    QWidget& control() override;
    void pickItem(std::size_t index) override;

    void setLook(const ObjectLook& look) override;
    void setObjectFont(const ObjectFont& font) override;
    void placeAt(const QRect& geometry) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void showItems(std::optional<std::size_t> from) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chosen(int index);
    void fitHeight();
    void applyColours();

    QComboBox* combo_;
    ListEntriesModel* model_;
    bool useXpTheme_ = false;
    // Held while the combo box is set to the entries, which is no choice of the user's.
    bool showing_ = false;
};

} // namespace tomelet
