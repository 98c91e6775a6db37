// An animated GIF of 100 frames at 640 x 480 playing in the publication window on Qt's offscreen
// platform, next to Qt's own QMovie playing the same file in a label.
// - BM_AnimatorPlayback: an animator object on a page, playing endlessly.
// - BM_QMoviePlayback, the anchor: a QLabel showing a QMovie of the same file.
// Each plays for a few seconds after it has started; the counters are the process's processor
// time as a share of one core over that time (target: under 10 %) and the frames painted per
// second, which shows the animation really ran.

#include "bench/ProcessorShare.h"
#include "bench/StartedWindow.h"
#include "objects/core/FindObject.h"
#include "objects/core/TTomeletObj.h"
#include "tests/support/GifWriter.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int Frames = 100;
constexpr int DelayCentiseconds = 4;
constexpr int PlayMilliseconds = 4000;

// A bar sweeping across a banded picture: every frame differs over the whole picture, as in a
// film rather than a blinking icon.
std::string sweepingGif() {
    tomelet::testing::GifSpec spec;
    spec.width = Width;
    spec.height = Height;
    for (int index = 0; index < 256; ++index)
        spec.palette.push_back(
            {std::uint8_t(index), std::uint8_t(255 - index), std::uint8_t((index * 7) & 255)});
    for (int frame = 0; frame < Frames; ++frame) {
        tomelet::testing::GifFrameSpec image =
            tomelet::testing::solidGifFrame(Width, Height, 0, DelayCentiseconds);
        const int bar = frame * Width / Frames;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                image.indexes[std::size_t(y * Width + x)] =
                    std::uint8_t(x >= bar && x < bar + 40 ? 255 : (x + y + frame) / 8 % 200);
        spec.frames.push_back(std::move(image));
    }
    return tomelet::testing::writeGif(spec);
}

// Counts the paints of one widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Lets the events run for the playing time; reports the processor share and the paint rate.
void measurePlayback(benchmark::State& state, const PaintCounter& counter) {
    const int paintsBefore = counter.paints;
    const tomelet::bench::ProcessorShare share = tomelet::bench::runEventLoopFor(PlayMilliseconds);
    state.counters["cpu %"] = share.percent;
    state.counters["frames/s"] = double(counter.paints - paintsBefore) / share.seconds;
    if (counter.paints == paintsBefore) state.SkipWithError("the animation never painted");
}

class GifFile {
public:
    GifFile() : path_(folder_.path() / "sweep.gif") {
        std::ofstream(path_, std::ios::binary) << sweepingGif();
    }
    std::string path() const { return path_.string(); }

private:
    tomelet::bench::BenchmarkFolder folder_;
    std::filesystem::path path_;
};

void BM_AnimatorPlayback(benchmark::State& state) {
    const GifFile gif;
    tomelet::bench::StartedWindow started(tomelet::bench::withCrLf(
        "TITLE=Animation\nSCREENWIDTH=800\nSCREENHEIGHT=600\nNEWPAGE=Film\n"
        "OBJECTTYPE=19\nNAME=Film\nX=20\nY=20\nW=640\nH=480\nLINEWIDTH=0\nFILLPATTERN=1\n"
        "VISIBLE=Yes\nENABLED=Yes\nAUTOSTART=Yes\nLOOPTIMES=0\nFILENAME=" +
        gif.path() + "\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const tomelet::ObjectReference film =
        tomelet::FindObject(started.window.pageList(), {}, "Film");
    if (!film) {
        state.SkipWithError("the animator is missing");
        return;
    }
    const PaintCounter counter(*film.object);
    tomelet::bench::processUntil([&counter] { return counter.paints > 2; });
    for (auto _ : state)
        measurePlayback(state, counter);
}

void BM_QMoviePlayback(benchmark::State& state) {
    const GifFile gif;
    QLabel label;
    QMovie movie(QString::fromStdString(gif.path()));
    label.setMovie(&movie);
    label.resize(Width, Height);
    label.show();
    movie.start();
    const PaintCounter counter(label);
    tomelet::bench::processUntil([&counter] { return counter.paints > 2; });
    for (auto _ : state)
        measurePlayback(state, counter);
}

} // namespace

BENCHMARK(BM_AnimatorPlayback)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QMoviePlayback)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
