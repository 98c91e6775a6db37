#include "windows/PopUpImage.h"

#include "pages/ScreenTransition.h"
#include "platform/CodePage.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tomelet {
namespace {

void playEffect(TPopUpImageForm& form, const std::string& effect, int speed) {
    TransitionCall call;
    call.name = effect;
    call.options = std::to_string(speed);
    call.newImage =
        form.picture().scaled(form.size()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    playTransitionOnScreen(form, form.rect(), form.behind(), std::move(call));
}

PopUpImageReveal& reveal() {
    static PopUpImageReveal installed = playEffect;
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
    // "Transparent" shows only the picture's opaque part: without an alpha channel, what is
    // not of its own transparent colour, the bottom-left pixel's.
    if (!equalsIgnoreCase(effect_, "Transparent") || picture_.isNull()) return;
    if (picture_.hasAlphaChannel()) {
        setMask(QBitmap::fromImage(picture_.createAlphaMask()));
        return;
    }
    const QRgb own = picture_.pixel(0, picture_.height() - 1);
    // The colour's mask marks that colour's pixels; as the window's mask they are left out.
    setMask(QBitmap::fromImage(picture_.createMaskFromColor(own, Qt::MaskInColor)));
}

bool TPopUpImageForm::hasEffect() const {
    return !effect_.empty() && !equalsIgnoreCase(effect_, "Transparent");
}

PopUpResult TPopUpImageForm::showAt(const QRect& geometry, int displayTime) {
    if (hasEffect()) {
        QScreen* screen = QGuiApplication::screenAt(geometry.center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        behind_ = screen ? screen
                               ->grabWindow(0, geometry.x(), geometry.y(), geometry.width(),
                                            geometry.height())
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         : QImage();
        if (behind_.size() != geometry.size()) {
            behind_ = QImage(geometry.size(), QImage::Format_ARGB32_Premultiplied);
            behind_.fill(palette().color(QPalette::Window));
        }
    }
    return execute(geometry, displayTime);
}

void TPopUpImageForm::showEvent(QShowEvent* event) {
    TPopUpPalette::showEvent(event);
    if (!hasEffect()) return;
    // Once the window is on the screen, so the frames reach it.
    revealing_ = true;
    QTimer::singleShot(0, this, [this] { reveal(); });
}

void TPopUpImageForm::reveal() {
    if (!revealing_) return;
    // Frames drawn before the window system shows the window never reach the screen; a window
    // it never shows gets its picture without the effect.
    constexpr int ExposureChecks = 50;
    constexpr int ExposureCheckMilliseconds = 10;
    const QWindow* shown = windowHandle();
    if ((!shown || !shown->isExposed()) && ++exposureChecks_ < ExposureChecks) {
        QTimer::singleShot(ExposureCheckMilliseconds, this, [this] { reveal(); });
        return;
    }
    if (shown && shown->isExposed()) popUpImageReveal()(*this, effect_, speed_);
    revealing_ = false;
    update();
}

void TPopUpImageForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, revealing_ ? behind_ : picture_);
}

} // namespace tomelet
