#pragma once

#include "package/PublicationValues.h"

#include <QPainter>
#include <QRect>

namespace tomelet {

// Frames of the dialogs and pop-ups. Each draws on the outermost pixels of `rect` (its right
// and bottom are the last pixels covered).

// `topLeft` up the left side and along the top, `bottomRight` along the bottom and up the
// right side; the top-right and bottom-left pixels, where the two meet, get their half blend.
void draw3DFrame(QPainter& painter, const QRect& rect, Colour topLeft, Colour bottomRight);

// One-pixel sides with softened corners: each corner is a 3 x 3 block of pixels laid with
// graded opacity over what lies under them.
void drawRoundedFrame(QPainter& painter, const QRect& rect, Colour colour);

// A filled box with a highlighted inner edge and a border, square or rounded.
void drawBox(QPainter& painter, const QRect& rect, Colour border, bool rounded, Colour fill);

} // namespace tomelet
