#include "windows/PopUpImage.h"

#include "platform/CodePage.h"

#include <QBitmap>
#include <QPainter>

namespace tomelet {
namespace {

PopUpImageReveal& reveal() {
    static PopUpImageReveal installed = [](TPopUpImageForm& form, const std::string&, int) {
        form.update();
    };
    return installed;
}

} // namespace

void setPopUpImageReveal(PopUpImageReveal revealer) {
    reveal() = std::move(revealer);
}

const PopUpImageReveal& popUpImageReveal() {
    return reveal();
}

TPopUpImageForm::TPopUpImageForm(QWidget* owner, QImage picture, std::string effect, int speed)
    : TPopUpPalette(owner), picture_(std::move(picture)), effect_(std::move(effect)),
      speed_(speed) {
    // "Transparent" shows only the picture's opaque part.
    if (equalsIgnoreCase(effect_, "Transparent") && picture_.hasAlphaChannel())
        setMask(QBitmap::fromImage(picture_.createAlphaMask()));
}

PopUpResult TPopUpImageForm::showAt(const QRect& geometry, int displayTime) {
    return execute(geometry, displayTime);
}

void TPopUpImageForm::showEvent(QShowEvent* event) {
    TPopUpPalette::showEvent(event);
    if (!effect_.empty() && !equalsIgnoreCase(effect_, "Transparent"))
        popUpImageReveal()(*this, effect_, speed_);
}

void TPopUpImageForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace tomelet
