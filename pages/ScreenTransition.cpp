#include "pages/ScreenTransition.h"

#include "pages/PlayTransition.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <exception>
#include <thread>

namespace tomelet {
namespace {

// The layer over the part of the animated area that can be seen: it shows that part of the
// surface the effect draws into, which covers the whole area.
class TransitionLayer final : public QWidget, public EffectTarget {
public:
    // `seen` is the part of the area on show, in the window's coordinates; `offset` is where
    // it lies in the area.
    TransitionLayer(QWidget& window, const QRect& seen, QPoint offset, const QImage& oldImage)
        : QWidget(&window), offset_(offset),
          surface_(oldImage.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(seen);
    }

    QImage& surface() override { return surface_; }
    void present(const QRect& changed) override {
        const QRect shown = changed.translated(-offset_).intersected(rect());
        // repaint(), unlike update(), paints and flushes the backing store before it returns.
        if (!shown.isEmpty()) repaint(shown);
    }
    void pause(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : event->region())
            painter.drawImage(part.topLeft(), surface_, part.translated(offset_));
    }

private:
    const QPoint offset_;
    QImage surface_;
};

QRect inWindow(QWidget& host, const QRect& area) {
    return QRect(host.mapTo(host.window(), area.topLeft()), area.size());
}

// A page larger than its window shows only part of itself, clipped by the scrolling area
// around it: the part of `area` inside every ancestor up to the window.
QRect seenPart(QWidget& host, const QRect& area) {
    QRect seen = area;
    for (QWidget* widget = &host; widget;
         widget = widget->isWindow() ? nullptr : widget->parentWidget())
        seen &= QRect(host.mapFrom(widget, QPoint(0, 0)), widget->size());
    return seen;
}

} // namespace

QImage renderShownArea(QWidget& host, const QRect& area) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    host.window()->render(&painter, QPoint(), QRegion(inWindow(host, area)),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

void playTransitionOnScreen(QWidget& host, const QRect& area, const QImage& oldImage,
                            TransitionCall call) {
    const QRect seen = seenPart(host, area);
    if (!host.isVisible() || seen.isEmpty()) return;
    TransitionLayer layer(*host.window(), inWindow(host, seen), seen.topLeft() - area.topLeft(),
                          oldImage);
    layer.show();
    layer.raise();
    // The layer takes the screen over showing what was there, before the first frame.
    layer.repaint();
    call.area = QRect(QPoint(0, 0), area.size());
    try {
        PlayTransition(call, layer);
    } catch (const std::exception&) {
        // The effect is abandoned; the host paints the new content as usual once the layer is
        // gone.
    }
}

} // namespace tomelet
