#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

namespace tomelet {

// The light grey laid over what a disabled object draws, so it looks greyed out.

// Over all of `area`.
void layDisabledVeil(QPainter& painter, const QRect& area);
// Over the drawn (not transparent) pixels of `picture`, drawn into `target`.
void layDisabledVeil(QPainter& painter, const QRect& target, const QImage& picture);

} // namespace tomelet
