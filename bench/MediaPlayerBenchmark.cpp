// A 1280 x 720 H.264 video with sound playing in the publication window on Qt's offscreen
// platform, next to a plain Qt Multimedia player of the same file, in the same run; the sound
// goes to a null sink of a sound server of the benchmark's own.
// - BM_MediaPlayerObject: a media player object on a page, its control strip shown.
// - BM_QtMediaPlayer, the anchor: QMediaPlayer with a QAudioOutput and a QVideoWidget of the
//   same size.
// Each plays for a few seconds after its first frame; the counters are the process's processor
// time as a share of one core over that time (target: ours within 1.2 times the anchor's) and
// the frames shown per second, which shows the video really played.

#include "bench/ProcessorShare.h"
#include "bench/StartedWindow.h"
#include "objects/FindObject.h"
#include "objects/TTomeletMediaPlayer.h"
#include "tests/support/NullAudioServer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int PlayMilliseconds = 5000;

// One sound server for the run: Qt Multimedia keeps talking to the first one it found.
const tomelet::testing::NullAudioServer& audioServer() {
    static const tomelet::testing::NullAudioServer server;
    return server;
}

// Made by ffmpeg: long enough to play through the measurement without reaching its end.
class VideoFile {
public:
    VideoFile() : path_(folder_.path() / "film.mp4") {
        const std::string command =
            "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=12 "
            "-f lavfi -i sine=frequency=330:duration=12 -c:v libx264 -preset veryfast "
            "-pix_fmt yuv420p -c:a aac -shortest '" +
            path_.string() + "'";
        made_ = std::system(command.c_str()) == 0;
    }
    bool made() const { return made_; }
    std::string path() const { return path_.string(); }

private:
    tomelet::bench::BenchmarkFolder folder_;
    std::filesystem::path path_;
    bool made_ = false;
};

// Counts the frames a video widget is given.
class FrameCounter {
public:
    explicit FrameCounter(QVideoSink& sink) {
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
            if (frame.isValid()) ++frames;
        });
    }
    int frames = 0;
};

void measurePlayback(benchmark::State& state, const FrameCounter& counter) {
    const int framesBefore = counter.frames;
    const tomelet::bench::ProcessorShare share = tomelet::bench::runEventLoopFor(PlayMilliseconds);
    state.counters["cpu %"] = share.percent;
    state.counters["frames/s"] = double(counter.frames - framesBefore) / share.seconds;
    if (counter.frames == framesBefore) state.SkipWithError("the video never showed a frame");
}

// Whether the sound server and the video are there; the benchmark is skipped, saying why,
// when not.
bool readyToPlay(benchmark::State& state, const VideoFile& video) {
    if (audioServer().address().empty()) {
        state.SkipWithError("the null sound server did not start");
        return false;
    }
    if (!video.made()) {
        state.SkipWithError("ffmpeg could not make the video");
        return false;
    }
    return true;
}

void BM_MediaPlayerObject(benchmark::State& state) {
    const VideoFile video;
    if (!readyToPlay(state, video)) return;
    tomelet::bench::StartedWindow started(tomelet::bench::withCrLf(
        "TITLE=Video\nSCREENWIDTH=1320\nSCREENHEIGHT=800\nNEWPAGE=Film\n"
        "OBJECTTYPE=18\nNAME=Film\nX=20\nY=20\nW=1280\nH=750\nLINEWIDTH=0\n"
        "VISIBLE=Yes\nENABLED=Yes\nFILENAME=" +
        video.path() + "\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const tomelet::ObjectReference found =
        tomelet::FindObject(started.window.pageList(), {}, "Film");
    auto* player = found ? dynamic_cast<tomelet::TTomeletMediaPlayer*>(found.object) : nullptr;
    auto* sink = player ? player->videoArea()->findChild<QVideoSink*>() : nullptr;
    if (!sink || !player->IsOpen()) {
        state.SkipWithError("the media player did not open the video");
        return;
    }
    const FrameCounter counter(*sink);
    player->playWithAction();
    tomelet::bench::processUntil([&counter] { return counter.frames > 2; });
    for (auto _ : state)
        measurePlayback(state, counter);
}

void BM_QtMediaPlayer(benchmark::State& state) {
    const VideoFile video;
    if (!readyToPlay(state, video)) return;
    QMediaPlayer player;
    QAudioOutput output;
    QVideoWidget widget;
    widget.resize(1280, 720);
    widget.show();
    player.setAudioOutput(&output);
    player.setVideoOutput(&widget);
    const FrameCounter counter(*widget.videoSink());
    player.setSource(QUrl::fromLocalFile(QString::fromStdString(video.path())));
    player.play();
    tomelet::bench::processUntil([&counter] { return counter.frames > 2; });
    for (auto _ : state)
        measurePlayback(state, counter);
}

} // namespace

BENCHMARK(BM_MediaPlayerObject)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMediaPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
