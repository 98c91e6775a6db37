/*
 * Implements TTomeletPanel. Every setter returns early when the value does not change. The width
 * and margin setters clamp negative values to 0 and share updateInset, which pushes their sum into
 * the contents margins so that child layouts stay inside the frame. paintEvent fills the colour
 * and then draws four bands along the edges.
 */
#include "objects/TTomeletPanel.h"

#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>
#include <algorithm>

namespace tomelet {

TTomeletPanel::TTomeletPanel(QWidget* parent)
    : QWidget(parent), colour_(ButtonFaceColour), borderColour_(ActiveBorderColour) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTomeletPanel::setColour(Colour colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void TTomeletPanel::setBorderColour(Colour colour) {
    if (colour == borderColour_) return;
    borderColour_ = colour;
    update();
}

void TTomeletPanel::setBorderWidth(int width) {
    width = std::max(width, 0);
    if (width == borderWidth_) return;
    borderWidth_ = width;
    updateInset();
}

void TTomeletPanel::setMargin(int margin) {
    margin = std::max(margin, 0);
    if (margin == margin_) return;
    margin_ = margin;
    updateInset();
}

void TTomeletPanel::updateInset() {
    const int inset = borderWidth_ + margin_;
    // For example, a border of 2 and a margin of 3 give an inset of 5 on every side.
    setContentsMargins(inset, inset, inset, inset);
    update();
}

void TTomeletPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(rgbColour(colour_)));
    if (borderWidth_ == 0) return;
    const QColor border = toQColor(rgbColour(borderColour_));
    const QRect whole = rect();
    // The band is never wider than the panel, so a panel smaller than its border is simply filled
    // with the border colour.
    const int band = std::min({borderWidth_, whole.width(), whole.height()});
    painter.fillRect(QRect(whole.left(), whole.top(), whole.width(), band), border);
    // QRect's bottom() is inclusive, hence the +1: with a height of 20 and a band of 2, the bottom
    // band covers rows 18 and 19.
    painter.fillRect(QRect(whole.left(), whole.bottom() - band + 1, whole.width(), band), border);
    painter.fillRect(QRect(whole.left(), whole.top(), band, whole.height()), border);
    painter.fillRect(QRect(whole.right() - band + 1, whole.top(), band, whole.height()), border);
}

} // namespace tomelet
