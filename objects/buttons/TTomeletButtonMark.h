#pragma once

#include <QRect>
#include <QSize>
#include <QStyle>

class QPainter;
class QWidget;

namespace tomelet {

// The box of a check box and the circle of a radio button.
inline constexpr int ButtonMarkSize = 13;

struct ButtonMarkLayout {
    QRect mark;
    QRect caption;
};

// Where mark and caption go in `client`: alignment 2 stacks the mark over the caption, both
// centred; 4 puts the mark at the right edge and the caption before it; any other value puts
// the mark at the left edge and the caption after it. An empty `captionSize` means no caption.
ButtonMarkLayout layoutButtonMark(const QRect& client, QSize captionSize, int alignment);

// The size that fits the caption and the mark; `captionSize` of an empty caption is 13 wide
// and as high as a letter.
QSize buttonMarkAutoSize(QSize captionSize, int alignment);

struct ButtonMarkLook {
    bool marked = false;
    bool hot = false;
    bool pressed = false;
    bool enabled = true;
    // The desktop's theme (the widget's style), else the classic look.
    bool themed = true;
};

// `mark` is PE_IndicatorCheckBox or PE_IndicatorRadioButton.
void paintButtonMark(QPainter& painter, const QWidget& widget, QStyle::PrimitiveElement mark,
                     const QRect& rect, const ButtonMarkLook& look);

} // namespace tomelet
