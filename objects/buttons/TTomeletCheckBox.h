#pragma once

#include "objects/buttons/TTomeletButton.h"

namespace tomelet {

// A check box: a mark the user toggles, written to its variable as "Checked" or the empty
// text, and following that variable's yes and no words.
class TTomeletCheckBox : public TTomeletButton {
public:
    TTomeletCheckBox(QWidget* parent, ObjectEnvironment& environment);

    TTomeletBtnStyles ButtonStyle() const override { return TTomeletBtnStyles::bsToggle; }
    // Drawn over the page whatever the fill keys say.
    bool IsTransparent() const override { return true; }

    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;

protected:
    bool paintsFrame() const override { return false; }
    void paintContent(QPainter& painter) override;
    void click() override;
    void applyAutoSize() override { fitMarkAndCaption(); }
};

} // namespace tomelet
