#include "objects/painting/ObjectFramePainter.h"

#include "objects/painting/BorderPen.h"
#include "objects/painting/FillPatterns.h"
#include "objects/painting/Frames.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPen>
#include <QVector>

namespace tomelet {
namespace {

constexpr Colour White = 0xFFFFFF;

void fillBackground(QPainter& painter, const QRect& clientRect, const ObjectLook& look,
                    const QPoint& brushOrigin) {
    if (look.fillPattern == ObjectLook::HollowFill) return;
    const QColor fill = toQColor(rgbColour(look.fillColour));
    if (!look.hasHatchPattern()) {
        painter.fillRect(clientRect, fill);
        return;
    }
    painter.setBrushOrigin(brushOrigin);
    painter.fillRect(clientRect, fillPatternBrush(look.fillPattern, fill, look.transparent));
}

// The pen lies inside the client area: its centre line runs half a width in from the edges.
void drawLineBorder(QPainter& painter, const QRect& clientRect, int width, const ObjectLook& look) {
    const QColor colour = toQColor(rgbColour(look.lineColour));
    if (look.lineStyle == TTomeletPenStyle::tlpsSolid) {
        // Four strips give the same pixels as the inset pen, without stroking the outline.
        const QRect& r = clientRect;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
        painter.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
        painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
        return;
    }
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    const QVector<qreal> dashes = borderDashPattern(look.lineStyle);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(clientRect).adjusted(half, half, -half, -half));
}

// Concentric one-pixel rings, each a three-dimensional frame, so the corners where the two
// colours meet form a diagonal of their half blend.
void drawBevel(QPainter& painter, const QRect& clientRect, int width, const ObjectLook& look) {
    const bool raised = look.lineStyle == TTomeletPenStyle::tlpsRaised;
    const Colour topLeft = raised ? White : look.lineColour;
    const Colour bottomRight = raised ? look.lineColour : White;
    for (int ring = 0; ring < width; ++ring) {
        const QRect ringRect = clientRect.adjusted(ring, ring, -ring, -ring);
        if (ringRect.isEmpty()) break;
        draw3DFrame(painter, ringRect, topLeft, bottomRight);
    }
}

} // namespace

void paintObjectFrame(QPainter& painter, const QRect& clientRect, const ObjectLook& look,
                      const QPoint& brushOrigin, bool suppressBorder) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A border wider than half the object would otherwise spill over its neighbours.
    painter.setClipRect(clientRect, Qt::IntersectClip);
    fillBackground(painter, clientRect, look, brushOrigin);
    const int width = suppressBorder ? 0 : look.lineWidth;
    if (width > 0 && look.lineStyle != TTomeletPenStyle::tlpsClear) {
        if (look.lineStyle == TTomeletPenStyle::tlpsRaised ||
            look.lineStyle == TTomeletPenStyle::tlpsSunken)
            drawBevel(painter, clientRect, width, look);
        else
            drawLineBorder(painter, clientRect, width, look);
    }
    painter.restore();
}

} // namespace tomelet
