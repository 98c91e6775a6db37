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

// The layer over the animated area: it shows the surface the effect draws into.
class TransitionLayer final : public QWidget, public EffectTarget {
public:
    TransitionLayer(QWidget& window, const QRect& area, const QImage& oldImage)
        : QWidget(&window),
          surface_(oldImage.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area);
    }

    QImage& surface() override { return surface_; }
    void present(const QRect& changed) override {
        // repaint(), unlike update(), paints and flushes the backing store before it returns.
        if (!changed.isEmpty()) repaint(changed);
    }
    void pause(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& part : event->region())
            painter.drawImage(part.topLeft(), surface_, part);
    }

private:
    QImage surface_;
};

QRect inWindow(QWidget& host, const QRect& area) {
    return QRect(host.mapTo(host.window(), area.topLeft()), area.size());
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
    if (!host.isVisible() || area.isEmpty()) return;
    TransitionLayer layer(*host.window(), inWindow(host, area), oldImage);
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
