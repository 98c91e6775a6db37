/*
 * Qt widget that hands its painting and mouse input to the TTomeletPicture it was built for.
 * Painting passes on only the rectangle the event asks for.
 */
#include "objects/pictures/TTomeletPictureBox.h"

#include "objects/pictures/TTomeletPicture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tomelet {

TTomeletPictureBox::TTomeletPictureBox(TTomeletPicture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    // The surface paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTomeletPictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    picture_.paintSurface(painter, *this, event->rect());
}

void TTomeletPictureBox::mousePressEvent(QMouseEvent* event) {
    picture_.pointerPressed(*event);
}

void TTomeletPictureBox::mouseMoveEvent(QMouseEvent* event) {
    picture_.pointerMoved(*event);
}

void TTomeletPictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // A release also tells the picture whether the pointer was still over the surface.
    picture_.pointerReleased(*event, rect().contains(event->position().toPoint()), true);
}

} // namespace tomelet
