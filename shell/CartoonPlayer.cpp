/*
 * Plays a cartoon with one worker thread and one sprite widget per call. The worker steps a
 * CartoonMotion, posts each frame to the sprite as a queued call on the user-interface thread, and
 * sleeps through the delay and any CartoonPause. While a pause is active the sprite holds the
 * frame instead of showing it, and a shared registry of live sprites lets the pause's resume
 * callback show every held frame. The returned stopper sets the worker's flag, joins it, then
 * hides and deletes the sprite if it still exists.
 */
#include "shell/CartoonPlayer.h"

#include "pages/CartoonPause.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tomelet {
namespace {

// How often a sleeping worker looks at its stop flag.
constexpr auto StopCheck = std::chrono::milliseconds(10);

class CartoonSprite;

// The sprites on screen, for showing what a pause held back.
std::set<CartoonSprite*>& liveSprites() {
    // Sprites join the set in their constructor and leave it in their destructor.
    static std::set<CartoonSprite*> sprites;
    return sprites;
}

class CartoonSprite final : public QWidget {
public:
    CartoonSprite(QWidget* window, const std::vector<Bitmap>& frames) : QWidget(window) {
        liveSprites().insert(this);
        for (const Bitmap& frame : frames) {
            // Wraps each bitmap's rows as RGBA8888 with a stride of width * 4; copy() gives the
            // pixmap its own pixels instead of the bitmap's buffer.
            const QImage image(frame.row(0), frame.width(), frame.height(), frame.width() * 4,
                               QImage::Format_RGBA8888);
            frames_.push_back(QPixmap::fromImage(image.copy()));
        }
        // Clicks pass through to the page below, and the translucent background lets only the
        // frame's opaque pixels cover it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        // The widget takes the size of the first frame and stays hidden until a frame is shown.
        resize(frames_.front().size());
        hide();
    }
    ~CartoonSprite() override { liveSprites().erase(this); }
    CartoonSprite(const CartoonSprite&) = delete;
    CartoonSprite& operator=(const CartoonSprite&) = delete;

    // During a pause the frame is kept for its end.
    void showFrame(int frame, CartoonPoint centre) {
        // A later frame during the same pause replaces the held one, so the resume shows only the
        // last.
        held_ = CartoonPause::active();
        if (held_)
            heldDrawing_ = {frame, centre};
        else
            show(frame, centre);
    }

    void showHeldFrame() {
        // exchange clears the flag, so a second resume does not draw again.
        if (std::exchange(held_, false)) show(heldDrawing_.frame, heldDrawing_.centre);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, frames_[std::size_t(frame_)]);
    }

private:
    void show(int frame, CartoonPoint centre) {
        frame_ = frame;
        // The frame is centred on the point: a 40 by 30 sprite at (100, 100) goes to (80, 85).
        move(centre.x - width() / 2, centre.y - height() / 2);
        if (isHidden()) QWidget::show();
        // raise keeps the sprite above siblings created after it.
        raise();
        update();
    }

    std::vector<QPixmap> frames_;
    int frame_ = 0;
    CartoonDrawing heldDrawing_;
    bool held_ = false;
};

struct CartoonWorker {
    std::atomic<bool> stop{false};
    std::thread thread;
};

} // namespace

std::function<void()> startCartoon(QWidget* window, CartoonRequest request,
                                   std::function<void()> ended) {
    // The callback is set again on each start and shows the held frames of every live sprite, not
    // only this one.
    CartoonPause::setResumed([] {
        for (CartoonSprite* sprite : liveSprites())
            sprite->showHeldFrame();
    });
    auto* sprite = new CartoonSprite(window, request.frames);
    auto worker = std::make_shared<CartoonWorker>();
    const int frames = int(request.frames.size());
    // The worker state lives in the shared pointer that the returned stopper keeps.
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
            // The delay is slept in slices of at most StopCheck so that a stop is seen quickly: 35
            // ms sleeps 10, 10, 10 and 5.
            const auto wake =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(request.delayMs);
            while (!worker->stop && std::chrono::steady_clock::now() < wake)
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    StopCheck, wake - std::chrono::steady_clock::now()));
            // During a pause the motion does not advance.
            while (!worker->stop && CartoonPause::active())
                std::this_thread::sleep_for(StopCheck);
        }
    });
    QPointer<CartoonSprite> shown(sprite);
    return [worker, shown] {
        // The worker is joined before the sprite is touched, so no new frame is posted once it is
        // hidden.
        worker->stop = true;
        if (worker->thread.joinable()) worker->thread.join();
        // Its own end may be what stops it, from within a call the sprite received.
        if (!shown) return;
        shown->hide();
        shown->deleteLater();
    };
}

} // namespace tomelet
