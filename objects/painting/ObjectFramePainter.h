#pragma once

#include "objects/core/ObjectLook.h"

#include <QPainter>
#include <QPoint>
#include <QRect>

namespace tomelet {

// Paints a page object's background and border over `clientRect`. `brushOrigin` is where the
// window's origin lies in the painter's coordinates: pattern tiles start there, so the patterns
// of neighbouring objects line up. `suppressBorder` paints as if the border width were 0 (page
// snapshots for printing and transitions without borders).
void paintObjectFrame(QPainter& painter, const QRect& clientRect, const ObjectLook& look,
                      const QPoint& brushOrigin, bool suppressBorder);

} // namespace tomelet
