// 50 objects travelling at once, back and forth along paths across a 1024 x 768 page of the
// publication window on Qt's offscreen platform, next to 50 plain QWidgets moved the same way
// by one QTimer.
// - BM_MovingObjects: MoveObjectAlongPath with "Loop" and a speed of 16 ms per step for each of
//   50 rectangles, as a publication's enter script starts them.
// - BM_MovedWidgets, the anchor: 50 plain QWidgets of the same size on a window of the same
//   size, each moved 2 pixels every 16 ms by one precise QTimer.
// Each runs for a few seconds after the motion has started; the counters are the frames the
// window drew per second (the goal: 60), the object moves per second, and the process's
// processor time as a share of one core.

#include "bench/ProcessorShare.h"
#include "bench/StartedWindow.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ObjectCount = 50;
constexpr int StepMilliseconds = 16;
constexpr int RunMilliseconds = 4000;
constexpr int PageWidth = 1024;
constexpr int PageHeight = 768;
constexpr int Side = 40;

// Row `index`'s path: left to right and back, each object on a row of its own.
int rowTop(int index) {
    return (index * (PageHeight - Side)) / ObjectCount;
}

std::string fiftyMovingObjects() {
    std::string text = "TITLE=Movements\nSCREENWIDTH=" + std::to_string(PageWidth) +
                       "\nSCREENHEIGHT=" + std::to_string(PageHeight) +
                       "\nNEWPAGE=Moving\nPGENTERACTION=";
    for (int index = 0; index < ObjectCount; ++index)
        text += "MoveObjectAlongPath \"Box" + std::to_string(index) + "\" \"0," +
                std::to_string(rowTop(index)) + "," + std::to_string(PageWidth - Side) + "," +
                std::to_string(rowTop(index)) + "\" \"" + std::to_string(StepMilliseconds) +
                "\" \"LeftTop Loop\"\xB6";
    text += "\n";
    for (int index = 0; index < ObjectCount; ++index)
        text += "OBJECTTYPE=5\nNAME=Box" + std::to_string(index) +
                "\nX=0\nY=" + std::to_string(rowTop(index)) + "\nW=" + std::to_string(Side) +
                "\nH=" + std::to_string(Side) + "\nFILLCOLOR=" + std::to_string(index * 5000) +
                "\n";
    return text;
}

// Counts the frames a window draws and the moves of the widgets on it.
class FrameCounter : public QObject {
public:
    explicit FrameCounter(QWidget& window) : window_(window) { window.installEventFilter(this); }
    ~FrameCounter() override { window_.removeEventFilter(this); }

    void watchMoves(QWidget& widget) { widget.installEventFilter(this); }

    long frames = 0;
    long moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::UpdateRequest) ++frames;
        if (event->type() == QEvent::Move) ++moves;
        return false;
    }

private:
    QWidget& window_;
};

void measureFrames(benchmark::State& state, const FrameCounter& counter) {
    const long framesBefore = counter.frames;
    const long movesBefore = counter.moves;
    const tomelet::bench::ProcessorShare share = tomelet::bench::runEventLoopFor(RunMilliseconds);
    state.counters["frames/s"] = double(counter.frames - framesBefore) / share.seconds;
    state.counters["moves/s"] = double(counter.moves - movesBefore) / share.seconds;
    state.counters["cpu %"] = share.percent;
    if (counter.moves == movesBefore) state.SkipWithError("nothing moved");
}

void BM_MovingObjects(benchmark::State& state) {
    tomelet::bench::StartedWindow started(tomelet::bench::withCrLf(fiftyMovingObjects()));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    FrameCounter counter(started.window);
    for (int index = 0; index < ObjectCount; ++index)
        if (tomelet::TTomeletObj* object =
                tomelet::FindObject(started.window.pageList(), {}, "Box" + std::to_string(index))
                    .object)
            counter.watchMoves(*object);
    tomelet::bench::processUntil([&counter] { return counter.moves > ObjectCount; });
    for (auto _ : state)
        measureFrames(state, counter);
}

void BM_MovedWidgets(benchmark::State& state) {
    QWidget window;
    window.resize(PageWidth, PageHeight);
    FrameCounter counter(window);
    std::vector<QWidget*> widgets;
    for (int index = 0; index < ObjectCount; ++index) {
        auto* widget = new QWidget(&window);
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(QRgb(index * 5000)));
        widget->setPalette(palette);
        widget->setGeometry(0, rowTop(index), Side, Side);
        counter.watchMoves(*widget);
        widgets.push_back(widget);
    }
    window.show();
    int step = 2;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : widgets) {
            const int left = widget->x() + step;
            widget->move(left, widget->y());
        }
        if (widgets.front()->x() >= PageWidth - Side || widgets.front()->x() <= 0) step = -step;
    });
    timer.start(StepMilliseconds);
    tomelet::bench::processUntil([&counter] { return counter.moves > ObjectCount; });
    for (auto _ : state)
        measureFrames(state, counter);
}

} // namespace

BENCHMARK(BM_MovingObjects)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovedWidgets)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
