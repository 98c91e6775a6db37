#include "shell/CartoonPlayer.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tomelet {
namespace {

// How often a sleeping worker looks at its stop flag.
constexpr auto StopCheck = std::chrono::milliseconds(10);

class CartoonSprite final : public QWidget {
public:
    CartoonSprite(QWidget* window, const std::vector<Bitmap>& frames) : QWidget(window) {
        for (const Bitmap& frame : frames) {
            const QImage image(frame.row(0), frame.width(), frame.height(), frame.width() * 4,
                               QImage::Format_RGBA8888);
            frames_.push_back(QPixmap::fromImage(image.copy()));
        }
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        resize(frames_.front().size());
        hide();
    }

    void showFrame(int frame, CartoonPoint centre) {
        frame_ = frame;
        move(centre.x - width() / 2, centre.y - height() / 2);
        if (isHidden()) show();
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, frames_[std::size_t(frame_)]);
    }

private:
    std::vector<QPixmap> frames_;
    int frame_ = 0;
};

struct CartoonWorker {
    std::atomic<bool> stop{false};
    std::thread thread;
};

} // namespace

std::function<void()> startCartoon(QWidget* window, CartoonRequest request,
                                   std::function<void()> ended) {
    auto* sprite = new CartoonSprite(window, request.frames);
    auto worker = std::make_shared<CartoonWorker>();
    const int frames = int(request.frames.size());
    worker->thread = std::thread([worker = worker.get(), sprite, request = std::move(request),
                                  frames, ended = std::move(ended)] {
        CartoonMotion motion(request.start, request.end, frames, request.cycles, request.loop);
        while (!worker->stop) {
            const std::optional<CartoonDrawing> drawing = motion.next();
            if (!drawing) {
                // The sprite outlives the worker: whoever stops the cartoon joins it first.
                QMetaObject::invokeMethod(sprite, ended, Qt::QueuedConnection);
                return;
            }
            QMetaObject::invokeMethod(
                sprite,
                [sprite, drawing = *drawing] { sprite->showFrame(drawing.frame, drawing.centre); },
                Qt::QueuedConnection);
            const auto wake =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(request.delayMs);
            while (!worker->stop && std::chrono::steady_clock::now() < wake)
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    StopCheck, wake - std::chrono::steady_clock::now()));
        }
    });
    QPointer<CartoonSprite> shown(sprite);
    return [worker, shown] {
        worker->stop = true;
        if (worker->thread.joinable()) worker->thread.join();
        // Its own end may be what stops it, from within a call the sprite received.
        if (!shown) return;
        shown->hide();
        shown->deleteLater();
    };
}

} // namespace tomelet
