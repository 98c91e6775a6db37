#pragma once

#include "objects/inputs/ItemListObject.h"

namespace tomelet {

class TSpecialListBox;

// A list box: a framed list of items the user picks one or (multi-select) several of; the
// variable holds the picked texts or numbers.
class TTomeletListBox : public ItemListObject {
public:
    TTomeletListBox(QWidget* parent, ObjectEnvironment& environment);

    bool MultiSelect() const override { return multiSelect_; }
    bool UseXPTheme() const { return useXpTheme_; }
    TSpecialListBox& ListBox() const { return *list_; }
    QWidget& control() override;
    void pickItem(std::size_t index) override;

    void setLook(const ObjectLook& look) override;
    void setObjectFont(const ObjectFont& font) override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    void showItems(std::optional<std::size_t> from) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutList();
    void applyColours();

    TSpecialListBox* list_;
    bool multiSelect_ = false;
    bool useXpTheme_ = false;
    std::string doubleClickAction_;
    std::string rightClickAction_;
};

} // namespace tomelet
