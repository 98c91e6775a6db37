// Every built-in transition on a 1024 x 768 page in a window on Qt's offscreen platform, played
// as on screen: each frame drawn into the layer's surface, painted and flushed synchronously,
// with the effect's own pauses.
// - BM_Transition/<effect>/<speed>: one effect at speed 0, 5 and 10; the counters are the
//   frames shown per second (target at speed 0: at least 60 for every effect) and the time the
//   whole transition takes.
// - BM_FullPageBlit, the anchor: a widget that paints a whole 1024 x 768 picture with a plain
//   QPainter, repainted synchronously in a loop: what a frame costs that copies every pixel.

#include "bench/OffscreenBenchmark.h"
#include "pages/PlayTransition.h"
#include "pages/ScreenTransition.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

QImage patternedPage(QColor first, QColor second, int stripe) {
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, Width, Height);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < Width; x += stripe)
        painter.fillRect(x, 0, stripe / 3, Height, QColor(255, 255, 255, 90));
    return image;
}

const QImage& oldPage() {
    static const QImage image = patternedPage(QColor(200, 40, 30), QColor(250, 220, 40), 24);
    return image;
}

const QImage& newPage() {
    static const QImage image = patternedPage(QColor(30, 60, 190), QColor(40, 200, 60), 40);
    return image;
}

// Shows a window of the page's size that paints all of itself, once it can be painted.
void showPageSized(QWidget& window) {
    window.setAttribute(Qt::WA_OpaquePaintEvent);
    window.resize(Width, Height);
    window.show();
    tomelet::bench::processUntil([&window] {
        return window.windowHandle() != nullptr && window.windowHandle()->isExposed();
    });
}

// The page window: paints the new page, as a page background would under the layer.
class PageWindow final : public QWidget {
public:
    PageWindow() { showPageSized(*this); }

    // The transition layer is the window's only child: each of its paints is a frame.
    int framesShown = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        for (const QRect& part : event->region())
            painter.drawImage(part.topLeft(), newPage(), part);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return QWidget::event(event);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++framesShown;
        return false;
    }
};

void BM_Transition(benchmark::State& state) {
    const int effect = int(state.range(0));
    const std::string speed = std::to_string(state.range(1));
    state.SetLabel(std::string(tomelet::builtInEffectName(effect)) + " at speed " + speed);
    PageWindow window;
    // The window's first paints through the layer are not the effect's.
    tomelet::playTransitionOnScreen(window, window.rect(), oldPage(),
                                    {"None", {}, 1, {}, newPage(), {}});
    double seconds = 0;
    for (auto _ : state) {
        window.framesShown = 0;
        QElapsedTimer elapsed;
        elapsed.start();
        tomelet::playTransitionOnScreen(
            window, window.rect(), oldPage(),
            {std::string(tomelet::builtInEffectName(effect)), speed, 1, {}, newPage(), {}});
        const double taken = double(elapsed.nsecsElapsed()) / 1e9;
        seconds += taken;
        state.SetIterationTime(taken);
        // The layer's first paint shows the old page, before the effect's first frame.
        state.counters["frames"] = window.framesShown - 1;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(state.counters["frames"] * double(state.iterations()) / seconds);
    state.counters["transition_ms"] =
        benchmark::Counter(1000 * seconds / double(state.iterations()));
}

void transitionArguments(benchmark::internal::Benchmark* benchmark) {
    for (int effect = 0; effect < tomelet::BuiltInEffectCount; ++effect)
        for (const int speed : {0, 5, 10})
            benchmark->Args({effect, speed});
}
BENCHMARK(BM_Transition)
    ->Apply(transitionArguments)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A plain full-page copy through the same synchronous paint and flush.
class BlitWindow final : public QWidget {
public:
    BlitWindow() { showPageSized(*this); }
    bool odd = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, odd ? oldPage() : newPage());
    }
};

void BM_FullPageBlit(benchmark::State& state) {
    BlitWindow window;
    for (auto _ : state) {
        window.odd = !window.odd;
        window.repaint();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullPageBlit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
