/*
 * Shows the frames its sink receives. Each new frame is stored and a repaint is scheduled, and
 * painting draws the frame into the widget's whole rectangle, or fills it black until a valid
 * frame arrives.
 */
#include "VideoSurface.h"

#include <QPainter>

namespace tomelet {

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    QObject::connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        frame_ = frame;
        update();
    });
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!frame_.isValid()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    QVideoFrame::PaintOptions options;
    frame_.paint(&painter, QRectF(rect()), options);
}

} // namespace tomelet
