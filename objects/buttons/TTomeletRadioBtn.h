#pragma once

#include "objects/buttons/TTomeletButton.h"

namespace tomelet {

// A radio button. Radio buttons naming the same variable form a group: the selected one
// writes its caption there, and each shows itself selected exactly while the variable holds
// its caption.
class TTomeletRadioBtn : public TTomeletButton {
public:
    TTomeletRadioBtn(QWidget* parent, ObjectEnvironment& environment);

    TTomeletBtnStyles ButtonStyle() const override { return TTomeletBtnStyles::bsRadio; }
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

private:
    std::string groupValue() const;
};

} // namespace tomelet
