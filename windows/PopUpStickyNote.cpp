/*
 * Lays out and draws the sticky-note pop-up. layoutStickyNote takes the unwrapped text width plus
 * insets and narrows it so the text wraps when the work area is too small. It then measures the
 * height at that wrap width, centres the note on the page for -1 and keeps it within the work
 * area. showAt picks the screen, runs the layout, and fills the form with a TTomeletStickyNote
 * child that paints the body, frame, optional shadow and text.
 */
#include "windows/PopUpStickyNote.h"

#include "windows/PopUpText.h"
#include "windows/ScreenPlacement.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace tomelet {
namespace {
// The room a note leaves beside it on a narrow work area.
constexpr int WorkAreaMargin = 10;
} // namespace

StickyNoteLayout layoutStickyNote(int textWidth,
                                  const std::function<int(int wrapWidth)>& textHeight, int x, int y,
                                  QPoint pageOrigin, QSize pageSize, const QRect& workArea,
                                  int shadowDepth) {
    StickyNoteLayout layout;
    int width = textWidth + 2 * StickyNoteInset;
    // For a text width of 500, the note is 516 wide; a 400-wide work area with no shadow makes it
    // 390 wide, with the text wrapping at 374.
    if (workArea.width() < width + shadowDepth + WorkAreaMargin) {
        width = workArea.width() - shadowDepth - WorkAreaMargin;
        layout.wrapWidth = width - 2 * StickyNoteInset;
    }
    // A wrap width of 0 measures the text unwrapped; the shadow adds to the height below the body.
    const int height = textHeight(layout.wrapWidth) + 2 * StickyNoteInset + shadowDepth;
    // Centring is within the page size, before the page origin is added.
    const int left = x == -1 ? pageSize.width() / 2 - width / 2 : x;
    const int top = y == -1 ? pageSize.height() / 2 - height / 2 : y;
    layout.geometry =
        keepInWorkArea(QRect(pageOrigin + QPoint(left, top), QSize(width, height)), workArea);
    return layout;
}

TTomeletStickyNote::TTomeletStickyNote(QWidget* parent, QString text, int shadowDepth)
    : QWidget(parent), text_(std::move(text)), shadowDepth_(shadowDepth) {}

void TTomeletStickyNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = QApplication::palette();
    // The whole widget is first filled with the button colour, which shows in the strip below the
    // body.
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const QRect body = rect().adjusted(0, 0, 0, -shadowDepth_);
    painter.fillRect(body, colours.color(QPalette::ToolTipBase));
    painter.setPen(frameColour());
    painter.drawRect(body.adjusted(0, 0, -1, -1));
    if (shadowDepth_ > 1) {
        // The shadow is inset 4 px on each side and only drawn deeper than one pixel, with lighter
        // corner points.
        const QRect shadow(body.left() + 4, body.bottom() + 1, body.width() - 8, shadowDepth_);
        painter.fillRect(shadow, QColor(148, 148, 148));
        painter.setPen(QColor(188, 188, 188));
        painter.drawPoint(shadow.topLeft());
        painter.setPen(QColor(220, 220, 220));
        painter.drawPoint(shadow.topRight());
    }
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.setFont(font());
    painter.drawText(
        body.adjusted(StickyNoteInset, StickyNoteInset, -StickyNoteInset, -StickyNoteInset),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextExpandTabs, text_);
}

TPopUpStickyNoteForm::TPopUpStickyNoteForm(QWidget* owner, QString text, const QFont& font)
    : TPopUpPalette(owner), text_(std::move(text)) {
    setFont(font);
}

PopUpResult TPopUpStickyNoteForm::showAt(int x, int y, QPoint pageOrigin, QSize pageSize,
                                         int displayTime) {
    // Negative coordinates, such as -1 for centring, are clamped to 0 to find the screen.
    QScreen* screen =
        QGuiApplication::screenAt(pageOrigin + QPoint(std::max(0, x), std::max(0, y)));
    if (!screen) screen = QGuiApplication::primaryScreen();
    const StickyNoteLayout layout = layoutStickyNote(
        measurePopUpText(text_, font()).width(),
        [this](int wrapWidth) { return measurePopUpText(text_, font(), wrapWidth).height(); }, x, y,
        pageOrigin, pageSize, screen->availableGeometry());
    // The drawing covers the whole form; it is created without a shadow depth, so it has none.
    note_ = new TTomeletStickyNote(this, text_);
    note_->setFont(font());
    note_->setGeometry(QRect(QPoint(0, 0), layout.geometry.size()));
    return execute(layout.geometry, displayTime);
}

} // namespace tomelet
