/*
 * Draws a speech balloon over a copy of the screen beneath it, pointing at a screen point. showAt
 * measures the text and asks layoutBalloon for the screen rectangle and the stem's side and
 * offset. It then creates a TTomeletBalloon child filling the form and gives it the grabbed screen
 * image as its backdrop before running the pop-up. Painting unites a rounded body with a stem
 * triangle and strokes that single outline.
 */
#include "windows/PopUpBalloon.h"

#include "windows/PopUpText.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

namespace tomelet {
namespace {

constexpr int MinimumWidth = 25;
constexpr int CornerRadius = 8;
// The stem keeps this far from the ends of its side.
constexpr int StemMargin = 10;

// share is the weight of `from`: 0.3 gives 30% border and 70% background. Alpha is left at its
// default.
QColor blended(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(float(from.redF() * share + to.redF() * (1 - share)),
                            float(from.greenF() * share + to.greenF() * (1 - share)),
                            float(from.blueF() * share + to.blueF() * (1 - share)));
}

// The body is the client less a strip of BalloonStemLength on the stem's side. Bottom falls
// through to the return after the switch.
QRect bodyOf(const QRect& client, StemSide stem) {
    switch (stem) {
    case StemSide::Left:
        return client.adjusted(BalloonStemLength, 0, 0, 0);
    case StemSide::Top:
        return client.adjusted(0, BalloonStemLength, 0, 0);
    case StemSide::Right:
        return client.adjusted(0, 0, -BalloonStemLength, 0);
    case StemSide::Bottom:
        break;
    }
    return client.adjusted(0, 0, 0, -BalloonStemLength);
}

// The stem's triangle: its tip on the client edge, its base on the body's edge.
QPolygonF stemOf(const QRect& client, const QRect& body, StemSide stem, int offset) {
    // The same offset shifts both centres; each side uses only the centre along it.
    const double half = BalloonStemHalfWidth;
    const double centreX = client.width() / 2.0 + offset;
    const double centreY = client.height() / 2.0 + offset;
    switch (stem) {
    case StemSide::Left:
        return {{{0, centreY},
                 {body.left() + 1.0, centreY - half},
                 {body.left() + 1.0, centreY + half}}};
    case StemSide::Top:
        return {
            {{centreX, 0}, {centreX - half, body.top() + 1.0}, {centreX + half, body.top() + 1.0}}};
    case StemSide::Right:
        return {{{double(client.width()), centreY},
                 {double(body.right()), centreY - half},
                 {double(body.right()), centreY + half}}};
    case StemSide::Bottom:
        break;
    }
    return {{{centreX, double(client.height())},
             {centreX - half, double(body.bottom())},
             {centreX + half, double(body.bottom())}}};
}

} // namespace

BalloonLayout layoutBalloon(QSize textSize, QPoint target, const QRect& workArea) {
    // Text of 100x20 gives a width of 116 and a height of 20+16+16=52.
    const int width = std::max(MinimumWidth, textSize.width() + 2 * BalloonInset);
    const int height = textSize.height() + 2 * BalloonInset + BalloonStemLength;
    BalloonLayout layout;
    int top = target.y() - height;
    // QRect::bottom and right are inclusive, hence the +1. With the target at y=30 and the area's
    // top at 0, top is -22, so the stem goes on top and top becomes 0.
    if (top < workArea.top()) {
        layout.stem = StemSide::Top;
        top = workArea.top();
    } else if (top + height > workArea.bottom() + 1) {
        top = workArea.bottom() + 1 - height;
    }
    // The balloon is centred on the target, then clamped; when it is wider than the area, its left
    // edge wins.
    int left = std::max(workArea.left(), target.x() - width / 2);
    if (left + width > workArea.right() + 1)
        left = std::max(workArea.left(), workArea.right() + 1 - width);
    layout.geometry = QRect(left, top, width, height);
    // With width 116 the limit is 48. With left clamped to 0 and the target at x=5, the offset
    // 5-0-58=-53 becomes -48.
    const int limit = std::max(0, width / 2 - StemMargin);
    layout.stemOffset = std::clamp(target.x() - left - width / 2, -limit, limit);
    return layout;
}

TTomeletBalloon::TTomeletBalloon(QWidget* parent, QString text, StemSide stem, int stemOffset)
    : QWidget(parent), text_(std::move(text)), stem_(stem), stemOffset_(stemOffset) {}

void TTomeletBalloon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The backdrop is drawn first so that the area outside the rounded outline shows what lay on
    // screen.
    if (!backdrop_.isNull()) painter.drawImage(0, 0, backdrop_);
    const QRect body = bodyOf(rect(), stem_);
    QPainterPath outline;
    // The half-pixel inset puts the 1-pixel stroke on pixel centres.
    outline.addRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius, CornerRadius);
    QPainterPath stem;
    stem.addPolygon(stemOf(rect(), body, stem_, stemOffset_));
    stem.closeSubpath();
    // Uniting the shapes strokes one outline around body and stem with no line between them. The
    // stem's base sits one pixel inside the body.
    outline = outline.united(stem);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two faint outlines fade the border into the background.
    const QColor background = backgroundColour();
    // The wide, faint strokes come first; the fill then covers their inner halves, and the 1-pixel
    // border goes on top.
    painter.strokePath(outline, QPen(blended(borderColour(), background, 0.3), 4));
    painter.strokePath(outline, QPen(blended(borderColour(), background, 0.6), 2));
    painter.fillPath(outline, background);
    painter.strokePath(outline, QPen(borderColour(), 1));
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(body.adjusted(BalloonInset, BalloonInset, -BalloonInset, -BalloonInset),
                     Qt::AlignCenter | Qt::TextWordWrap | Qt::TextExpandTabs, text_);
}

TPopUpBalloonForm::TPopUpBalloonForm(QWidget* owner, QString text, const QFont& font)
    : TPopUpPalette(owner), text_(std::move(text)) {
    setFont(font);
}

PopUpResult TPopUpBalloonForm::showAt(QPoint target, int displayTime) {
    // When no screen contains the target, the primary screen is used.
    QScreen* screen = QGuiApplication::screenAt(target);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const BalloonLayout layout =
        layoutBalloon(measurePopUpText(text_, font()), target, screen->availableGeometry());
    balloon_ = new TTomeletBalloon(this, text_, layout.stem, layout.stemOffset);
    balloon_->setFont(font());
    balloon_->setGeometry(QRect(QPoint(0, 0), layout.geometry.size()));
    // grabWindow with window 0 takes coordinates relative to the screen, so the screen's origin is
    // subtracted from the balloon's global corner.
    const QPoint onScreen = layout.geometry.topLeft() - screen->geometry().topLeft();
    balloon_->setBackdrop(screen
                              ->grabWindow(0, onScreen.x(), onScreen.y(), layout.geometry.width(),
                                           layout.geometry.height())
                              .toImage());
    return execute(layout.geometry, displayTime);
}

} // namespace tomelet
