/*
 * Paints the player's three dialog pictures with QPainter into a fresh 32 x 32 image cleared to
 * transparent, with antialiasing on; each drawing helper works directly in those 32 pixel
 * coordinates.
 */
#include "windows/BuiltInPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace tomelet {
namespace {

constexpr int Side = 32;

// A sign drawn large in the middle: the "!" of the alert, the "?" of the question.
void drawSign(QPainter& painter, const QRectF& area, const QString& sign, QColor colour) {
    // Bold at 22 pixels so one sign fills most of the 32 pixel side, centred in whatever area the
    // caller passes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter, sign);
}

void drawAlert(QPainter& painter) {
    QPainterPath triangle;
    triangle.moveTo(16, 2);
    triangle.lineTo(30.5, 29);
    triangle.lineTo(1.5, 29);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(120, 80, 0), 1.5));
    painter.setBrush(QColor(255, 204, 0));
    painter.drawPath(triangle);
    // The sign's area starts 8 pixels down and is 22 high, so the "!" sits in the lower, wider
    // part of the triangle that runs from y 2 to 29.
    drawSign(painter, QRectF(0, 8, Side, 22), QStringLiteral("!"), Qt::black);
}

void drawAsk(QPainter& painter) {
    painter.setPen(QPen(QColor(0, 50, 130), 1.5));
    painter.setBrush(QColor(40, 110, 220));
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    drawSign(painter, QRectF(0, 0, Side, Side), QStringLiteral("?"), Qt::white);
}

void drawPadlock(QPainter& painter) {
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(Qt::NoBrush);
    // Angles count sixteenths of a degree: 0 to 180 * 16 draws the upper half of the 15 x 18
    // ellipse as the shackle, whose sides end at y 11.5 (2.5 + 9), where the two lines carry them
    // down into the body.
    painter.drawArc(QRectF(8.5, 2.5, 15, 18), 0, 180 * 16);
    painter.drawLine(QPointF(8.5, 11.5), QPointF(8.5, 15));
    painter.drawLine(QPointF(23.5, 11.5), QPointF(23.5, 15));
    painter.setPen(QPen(QColor(120, 80, 0), 1.5));
    painter.setBrush(QColor(230, 170, 30));
    painter.drawRoundedRect(QRectF(4.5, 14.5, 23, 16), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 40, 0));
    painter.drawEllipse(QRectF(13.5, 18.5, 5, 5));
    painter.drawRect(QRectF(15, 22, 2, 5));
}

} // namespace

QImage builtInPicture(BuiltInPicture picture) {
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case BuiltInPicture::Alert:
        drawAlert(painter);
        break;
    case BuiltInPicture::Ask:
        drawAsk(painter);
        break;
    case BuiltInPicture::Padlock:
        drawPadlock(painter);
        break;
    }
    return image;
}

} // namespace tomelet
