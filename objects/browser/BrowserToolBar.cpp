/*
 * Draws the browser's navigation strip: four StripButtons are laid out left to right on the
 * object's fill colour, with an optional line along the bottom. Each button paints one frame of
 * its three-frame picture strip, chosen by its pressed and hover state. Clicks reach the owner
 * through onClicked as a Button value. stripHeight and resizeEvent both set aside the same border
 * pixel, so the buttons sit centred above the line.
 */
#include "objects/browser/BrowserToolBar.h"

#include "objects/painting/KeyedPicture.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>

namespace tomelet {
namespace {

// The order matches the Button enum (Back, Forward, Stop, Refresh), since the constructor indexes
// this array with the enum value.
constexpr const char* ButtonPictures[] = {"BrowserPrevBtn.png", "BrowserNextBtn.png",
                                          "BrowserStopBtn.png", "BrowserRefreshBtn.png"};
// A button without its picture.
constexpr int PlainButtonSize = 20;
constexpr qreal DisabledOpacity = 0.4;

} // namespace

// A zero width or a clear pen means no bottom line, and so no extra pixel in the strip's height.
bool hasBorder(const ObjectLook& look) {
    return look.lineWidth > 0 && look.lineStyle != TTomeletPenStyle::tlpsClear;
}

StripButton::StripButton(QWidget* parent, QImage strip)
    : QAbstractButton(parent), strip_(std::move(strip)) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
}

QSize StripButton::sizeHint() const {
    // A strip narrower than three pixels cannot hold three frames, so the button is 20 by 20 and
    // paintEvent draws nothing.
    if (strip_.width() < 3) return QSize(PlainButtonSize, PlainButtonSize);
    // For example, a 60 by 20 strip gives a 20 by 20 button.
    return QSize(strip_.width() / 3, strip_.height());
}

void StripButton::paintEvent(QPaintEvent*) {
    if (strip_.width() < 3) return;
    QPainter painter(this);
    // Pressed wins over hover, and hover shows only while enabled; a disabled button shows frame
    // 0, faded by DisabledOpacity.
    const int frame = isDown() ? 2 : underMouse() && isEnabled() ? 1 : 0;
    const int frameWidth = strip_.width() / 3;
    if (!isEnabled()) painter.setOpacity(DisabledOpacity);
    // With a frame width of 20, the hover frame is taken from x 20 to 39.
    painter.drawImage(QPoint(0, 0), strip_, QRect(frame * frameWidth, 0, frameWidth, height()));
}

BrowserToolBar::BrowserToolBar(QWidget* parent, ImageCache& images, const ObjectLook& look)
    : QWidget(parent), look_(look) {
    // This relies on Back through Refresh being the consecutive values 0 to 3.
    for (int which = Back; which <= Refresh; ++which) {
        // Library strips take their bottom-left pixel as the transparent colour.
        auto* button = new StripButton(
            this, loadKeyedPicture(images, ButtonPictures[which], RegionColour::Own));
        button->setEnabled(false);
        // which is captured by value so that each button reports itself, and onClicked is checked
        // at click time because the owner sets it after construction.
        connect(button, &QAbstractButton::clicked, this, [this, which] {
            if (onClicked) onClicked(static_cast<Button>(which));
        });
        buttons_[static_cast<std::size_t>(which)] = button;
    }
}

int BrowserToolBar::stripHeight() const {
    int tallest = 0;
    for (const StripButton* button : buttons_)
        tallest = std::max(tallest, button->height());
    return tallest + (hasBorder(look_) ? 1 : 0);
}

void BrowserToolBar::resizeEvent(QResizeEvent*) {
    const int inside = height() - (hasBorder(look_) ? 1 : 0);
    int left = 0;
    for (StripButton* button : buttons_) {
        // Buttons are centred in the height above the border. For example, height 25 with a border
        // leaves 24, so a 20-high button goes at y 2.
        button->move(left, (inside - button->height()) / 2);
        left += button->width();
    }
}

void BrowserToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(rgbColour(look_.fillColour)));
    if (hasBorder(look_)) {
        painter.setPen(toQColor(rgbColour(look_.lineColour)));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
}

} // namespace tomelet
