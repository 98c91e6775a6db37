/*
 * Forwards paints and mouse presses, moves and releases to callbacks its owner sets. An event with
 * no callback set is dropped.
 */
#include "objects/TTomeletWinControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace tomelet {

TTomeletWinControl::TTomeletWinControl(QWidget* parent) : QWidget(parent) {
    resize(185, 105);
    // Qt does not erase the background before a paint, so the paint callback must cover all it is
    // given or old pixels stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
}

void TTomeletWinControl::paintEvent(QPaintEvent*) {
    if (!onPaint_) return;
    QPainter painter(this);
    onPaint_(painter);
}

void TTomeletWinControl::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown_) onMouseDown_(*event);
}

void TTomeletWinControl::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove_) onMouseMove_(*event);
}

void TTomeletWinControl::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp_) onMouseUp_(*event);
}

} // namespace tomelet
