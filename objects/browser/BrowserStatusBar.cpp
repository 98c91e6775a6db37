/*
 * Paints a browser's status strip. It fills the strip with the look's fill colour and draws a top
 * line when the look has a border. The status text goes on one line, cut with an ellipsis. A
 * 100-by-15 progress bar sits near the right edge and shows only while a load is below 100
 * percent. setProgress shows or hides the bar, and resizeEvent keeps it placed.
 */
#include "objects/browser/BrowserStatusBar.h"

#include "objects/browser/BrowserToolBar.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>
#include <QProgressBar>
#include <QTimer>

namespace tomelet {
namespace {

constexpr int TextMargin = 4;
constexpr QSize ProgressSize(100, 15);
constexpr int ProgressTop = 4;
// The bar's left edge is 104 pixels from the right. With its width of 100, that leaves a 4-pixel
// right margin, equal to ProgressTop.
constexpr int ProgressRightEdge = 104;
// How long a finished load's full bar stays.
constexpr int FullProgressShownMs = 50;

} // namespace

BrowserStatusBar::BrowserStatusBar(QWidget* parent, const ObjectLook& look, const QFont& font,
                                   const QColor& textColour)
    : QWidget(parent), look_(look), textColour_(textColour), progress_(new QProgressBar(this)) {
    setFont(font);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->resize(ProgressSize);
    progress_->hide();
}

void BrowserStatusBar::setText(const QString& text) {
    // The same text again causes no repaint.
    if (text == text_) return;
    text_ = text;
    update();
}

void BrowserStatusBar::setProgress(int percent) {
    progress_->setValue(percent);
    // Any value below the maximum shows the bar. For example, 40 shows it and 100 goes on to the
    // hide step.
    if (percent < progress_->maximum()) {
        progress_->show();
        return;
    }
    // A bar that is already hidden stays hidden, so a load that reports 100 straight away never
    // shows it.
    if (progress_->isHidden()) return;
    // The hide waits, then checks again, so a new load that has set a lower value meanwhile keeps
    // the bar. With progress_ as context, the timer call is dropped if the bar is gone.
    QTimer::singleShot(FullProgressShownMs, progress_, [this] {
        if (progress_->value() >= progress_->maximum()) progress_->hide();
    });
}

void BrowserStatusBar::resizeEvent(QResizeEvent*) {
    // The bar is placed only on resize, so it follows the strip's right edge.
    progress_->move(width() - ProgressRightEdge, ProgressTop);
}

void BrowserStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(rgbColour(look_.fillColour)));
    if (hasBorder(look_)) {
        painter.setPen(toQColor(rgbColour(look_.lineColour)));
        painter.drawLine(0, 0, width() - 1, 0);
    }
    // The text keeps 4 pixels from each side and is cut to fit that narrower width.
    const QRect area = rect().adjusted(TextMargin, 0, -TextMargin, 0);
    painter.setPen(textColour_);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text_, Qt::ElideRight, area.width()));
}

} // namespace tomelet
