/*
 * Lays out and paints the mark of check boxes and radio buttons. layoutButtonMark places the mark
 * and the caption in the client rectangle according to the alignment. buttonMarkAutoSize gives a
 * size that holds both. paintButtonMark turns a ButtonMarkLook into Qt style-option states and
 * draws the indicator, using either the widget's style or a classic "Windows" style.
 */
#include "objects/buttons/TTomeletButtonMark.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace tomelet {
namespace {

// Pixels between the mark and the caption; the gap is dropped when there is no caption.
constexpr int MarkCaptionGap = 4;
// What the mark adds to the caption's size when the button sizes itself.
constexpr int MarkAllowance = 17;
constexpr int AutoSizeMargin = 3;

// The classic frame controls: sunken box and circle, flat while pushed or inactive.
QStyle& classicStyle(const QWidget& widget) {
    // The style is created once and parented to the application. If the style cannot be created,
    // the widget's own style is used and creation is retried on the next call.
    static QPointer<QStyle> classic;
    if (!classic) {
        classic = QStyleFactory::create("Windows");
        if (!classic) return *widget.style();
        classic->setParent(QCoreApplication::instance());
    }
    return *classic;
}

} // namespace

ButtonMarkLayout layoutButtonMark(const QRect& client, QSize captionSize, int alignment) {
    const int gap = captionSize.isEmpty() ? 0 : MarkCaptionGap;
    const QSize mark(ButtonMarkSize, ButtonMarkSize);
    // The division rounds down: in a 20-pixel-high client the mark starts (20-13)/2 = 3 pixels
    // below the top.
    const int markTop = client.top() + (client.height() - ButtonMarkSize) / 2;
    const int captionTop = client.top() + (client.height() - captionSize.height()) / 2;
    switch (alignment) {
    case 2: {
        // Example: in a client 50 high with a caption 16 high, the pair is 13+4+16 = 33 high. It
        // starts 8 pixels down, and the caption starts at 8+17 = 25.
        const int top =
            client.top() + (client.height() - (ButtonMarkSize + gap + captionSize.height())) / 2;
        return {QRect(QPoint(client.left() + (client.width() - ButtonMarkSize) / 2, top), mark),
                QRect(QPoint(client.left() + (client.width() - captionSize.width()) / 2,
                             top + ButtonMarkSize + gap),
                      captionSize)};
    }
    case 4: {
        // right() is the last column, so a client from 0 that is 100 wide puts the mark at 87,
        // flush with the edge.
        const int markLeft = client.right() + 1 - ButtonMarkSize;
        return {QRect(QPoint(markLeft, markTop), mark),
                QRect(QPoint(markLeft - gap - captionSize.width(), captionTop), captionSize)};
    }
    default:
        return {QRect(QPoint(client.left(), markTop), mark),
                QRect(QPoint(client.left() + ButtonMarkSize + gap, captionTop), captionSize)};
    }
}

QSize buttonMarkAutoSize(QSize captionSize, int alignment) {
    QSize size = captionSize;
    if (alignment == 2)
        size.rheight() += MarkAllowance;
    else
        size.rwidth() += MarkAllowance;
    // Example: a caption of 40×16 with alignment 1 gives 40+17+3 = 60 by 16+3 = 19. Each side is
    // at least the mark's size.
    return {std::max(ButtonMarkSize, size.width() + AutoSizeMargin),
            std::max(ButtonMarkSize, size.height() + AutoSizeMargin)};
}

void paintButtonMark(QPainter& painter, const QWidget& widget, QStyle::PrimitiveElement mark,
                     const QRect& rect, const ButtonMarkLook& look) {
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.rect = rect;
    option.state = look.marked ? QStyle::State_On : QStyle::State_Off;
    if (look.enabled) option.state |= QStyle::State_Enabled;
    if (look.pressed) option.state |= QStyle::State_Sunken;
    // The hover look is shown only in the themed look.
    if (look.themed && look.hot) option.state |= QStyle::State_MouseOver;
    QStyle& style = look.themed ? *widget.style() : classicStyle(widget);
    style.drawPrimitive(mark, &option, &painter, &widget);
}

} // namespace tomelet
