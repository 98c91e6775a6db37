#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace tomelet {

// The dotted focus rectangle the marquee setting shows around a focused object's content:
// one-pixel dots, in the object's text colour, on the rectangle's inner edge.
void paintFocusMarquee(QPainter& painter, const QRect& rect, const QColor& colour);

} // namespace tomelet
