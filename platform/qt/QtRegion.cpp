#include "platform/qt/QtRegion.h"

#include <QList>
#include <QRect>

namespace tomelet {

QRegion toQRegion(const Region& region) {
    const std::vector<Rectangle> rectangles = region.rectangles();
    QList<QRect> parts;
    parts.reserve(qsizetype(rectangles.size()));
    for (const Rectangle& rectangle : rectangles)
        parts.append(QRect(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                           rectangle.bottom - rectangle.top));
    QRegion result;
    result.setRects(parts.constData(), int(parts.size()));
    return result;
}

} // namespace tomelet
