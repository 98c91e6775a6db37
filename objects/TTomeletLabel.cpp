/*
 * Implements TTomeletLabel, a self-painted text label. Every setter returns early when the value
 * does not change. A setter calls updateShortcut when the "&" mnemonic may change, adjustBounds
 * when the text's size may change, and update when the look changes. Its event handler turns the
 * grabbed mnemonic shortcut into focus for the focus control.
 */
#include "objects/TTomeletLabel.h"

#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QShortcutEvent>

namespace tomelet {

// Default size of 65 by 17 until auto-size measures the caption. Opaque painting is allowed
// because paintEvent fills the whole rectangle.
TTomeletLabel::TTomeletLabel(QWidget* parent) : QWidget(parent), colour_(ButtonFaceColour) {
    resize(65, 17);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTomeletLabel::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // The shortcut is regrabbed first, since the caption's "&x" decides the key.
    updateShortcut();
    adjustBounds();
    update();
}

void TTomeletLabel::setAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped; textFlags always adds AlignTop, and textLayout places the text
    // vertically.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == alignment_) return;
    alignment_ = alignment;
    update();
}

void TTomeletLabel::setTextLayout(TextLayout layout) {
    if (layout == textLayout_) return;
    textLayout_ = layout;
    update();
}

void TTomeletLabel::setWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    adjustBounds();
    update();
}

void TTomeletLabel::setAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    autoSize_ = autoSize;
    // No update is needed here: adjustBounds resizes, and the widget repaints if its geometry
    // changes.
    adjustBounds();
}

void TTomeletLabel::setShowAccelChar(bool show) {
    if (show == showAccelChar_) return;
    showAccelChar_ = show;
    updateShortcut();
    adjustBounds();
    update();
}

void TTomeletLabel::setColour(Colour colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

bool TTomeletLabel::event(QEvent* event) {
    // Only the mnemonic of the current caption counts, and only while accelerator characters are
    // shown.
    if (event->type() == QEvent::Shortcut && showAccelChar_ &&
        static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(caption_)) {
        // The focus control gets focus only if it is enabled, visible within its window and able
        // to take focus.
        if (focusControl_ && focusControl_->isEnabled() &&
            focusControl_->isVisibleTo(focusControl_->window()) &&
            focusControl_->focusPolicy() != Qt::NoFocus)
            focusControl_->setFocus(Qt::ShortcutFocusReason);
        // The shortcut is used up even when no control can take the focus, so it does not go on to
        // anything else.
        return true;
    }
    return QWidget::event(event);
}

void TTomeletLabel::changeEvent(QEvent* event) {
    // A new font changes the text's size, so auto-size measures again.
    if (event->type() == QEvent::FontChange) adjustBounds();
    QWidget::changeEvent(event);
}

int TTomeletLabel::textFlags() const {
    int flags = int(alignment_) | Qt::AlignTop;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (showAccelChar_) flags |= Qt::TextShowMnemonic;
    return flags;
}

QString TTomeletLabel::measuredText() const {
    if (caption_.isEmpty() || (showAccelChar_ && caption_ == QStringLiteral("&")))
        return caption_ + QLatin1Char(' ');
    return caption_;
}

void TTomeletLabel::adjustBounds() {
    if (!autoSize_) return;
    // A width of 0 without word wrap lets the text run on one line; with wrap, the current width
    // is kept and only the height follows the text.
    const QRect measured = fontMetrics().boundingRect(QRect(0, 0, wordWrap_ ? width() : 0, 0),
                                                      textFlags(), measuredText());
    // Right-to-left mirrors the alignment before it decides which edge stays.
    const bool rightAligned = alignment_ & Qt::AlignRight;
    const bool leftAligned = !(alignment_ & (Qt::AlignRight | Qt::AlignHCenter));
    const bool keepRight = layoutDirection() == Qt::RightToLeft ? leftAligned : rightAligned;
    // For example, a right-aligned label at x 10 and width 65 whose text measures 40 moves to x
    // 35, keeping its right edge at 75.
    const int left = keepRight ? x() + width() - measured.width() : x();
    setGeometry(left, y(), measured.width(), measured.height());
}

void TTomeletLabel::updateShortcut() {
    // The old grab is released before any new one, so a caption change never leaves two shortcuts.
    if (shortcutId_ != 0) releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    if (!showAccelChar_) return;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption_);
    if (!mnemonic.isEmpty()) shortcutId_ = grabShortcut(mnemonic);
}

void TTomeletLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(rgbColour(colour_)));
    painter.setFont(font());
    const int flags = textFlags();
    QRect textRect = rect();
    if (textLayout_ != TextLayout::Top) {
        const int textHeight = painter.boundingRect(textRect, flags, measuredText()).height();
        const int room = height() - textHeight;
        // Centre moves the text down half the spare height and Bottom moves it down all of it;
        // with a room of 10, Centre moves it 5.
        textRect.translate(0, textLayout_ == TextLayout::Centre ? room / 2 : room);
    }
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, flags, caption_);
        return;
    }
    // A disabled label is drawn embossed: a highlight copy one pixel down and right, then the
    // shadow copy on top.
    painter.setPen(toQColor(rgbColour(ButtonHighlightColour)));
    painter.drawText(textRect.translated(1, 1), flags, caption_);
    painter.setPen(toQColor(rgbColour(ButtonShadowColour)));
    painter.drawText(textRect, flags, caption_);
}

} // namespace tomelet
