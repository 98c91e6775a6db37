#pragma once

#include "windows/TPopUpPalette.h"

#include <QImage>
#include <functional>
#include <string>

namespace tomelet {

class TPopUpImageForm;

// Brings a pop-up picture onto the screen with a transition effect at a speed. The one in
// place draws the picture at once, whatever the effect; a transition renderer replaces it.
using PopUpImageReveal =
    std::function<void(TPopUpImageForm& form, const std::string& effect, int speed)>;
void setPopUpImageReveal(PopUpImageReveal reveal);
const PopUpImageReveal& popUpImageReveal();

// The PopUpImage pop-up: a picture file shown at its own size.
class TPopUpImageForm final : public TPopUpPalette {
public:
    TPopUpImageForm(QWidget* owner, QImage picture, std::string effect, int speed);
    PopUpResult showAt(const QRect& geometry, int displayTime);
    const QImage& picture() const { return picture_; }
    QString description() const override { return QStringLiteral("picture"); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    std::string effect_;
    int speed_;
};

} // namespace tomelet
