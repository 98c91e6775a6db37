// Sound and video played by the player next to the same file played without it, in the same
// run; the sound goes to a null sink of a sound server of the benchmark's own, the windows are
// on Qt's offscreen platform.
// A 1280 x 720 H.264 video with sound:
// - BM_MediaPlayerObject: a media player object on a page, its control strip shown.
// - BM_PlayVideoFile: the PlayVideoFile command, the video in the publication window.
// - BM_QtMediaPlayer, the anchor: QMediaPlayer with a QAudioOutput and a QVideoWidget of the
//   same size.
// Each plays for a few seconds after its first frame; the counters are the process's processor
// time as a share of one core over that time (target: ours within 1.2 times the anchor's) and
// the frames shown per second, which shows the video really played.
// The demo's background music (a MIDI file), played to its end with the same sound font:
// - BM_MidiThroughPlayer: PlaySoundFile with "Wait", rendering included.
// - BM_FluidSynthAlone, the anchor: Debian's fluidsynth program playing the file to the same
//   sink.
// The counters are the processor time of the process that plays as a share of one core over
// the playing time (target: ours within 1.2 times the anchor's), and that time.

#include "BuildFolders.h"
#include "bench/ChildProcess.h"
#include "bench/ProcessorShare.h"
#include "bench/StartedWindow.h"
#include "objects/core/FindObject.h"
#include "objects/media/TTomeletMediaPlayer.h"
#include "tests/support/NullAudioServer.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <benchmark/benchmark.h>
#include <filesystem>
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

void BM_PlayVideoFile(benchmark::State& state) {
    const VideoFile video;
    if (!readyToPlay(state, video)) return;
    tomelet::bench::StartedWindow started(tomelet::bench::withCrLf(
        "TITLE=Video\nSCREENWIDTH=1320\nSCREENHEIGHT=800\nNEWPAGE=Film\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    started.scripting->interpreter().RunScript("PlayVideoFile \"20\" \"20\" \"1280\" \"720\" \"!" +
                                                   video.path() + "\" \"\"",
                                               0, 0, "Benchmark");
    auto* widget = started.window.findChild<QVideoWidget*>();
    if (!widget) {
        state.SkipWithError(
            ("the video did not start: " + started.variables.LookupVariable("LastError")).c_str());
        return;
    }
    const FrameCounter counter(*widget->videoSink());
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

const std::filesystem::path demoMusic =
    std::filesystem::path(TOMELET_SOURCE_DIR) / "examples" / "demo" / "theme.mid";

// Debian's General MIDI sound font, which both sides are given; empty when it is missing.
std::string sharedSoundFont(benchmark::State& state) {
    const std::string font = "/usr/share/sounds/sf2/default-GM.sf2";
    if (audioServer().address().empty()) {
        state.SkipWithError("the null sound server did not start");
        return {};
    }
    if (!std::filesystem::exists(font)) {
        state.SkipWithError("no General MIDI sound font at /usr/share/sounds/sf2");
        return {};
    }
    setenv("TOMELET_SOUNDFONT", font.c_str(), 1);
    return font;
}

void reportShare(benchmark::State& state, double cpuSeconds, double seconds) {
    state.counters["cpu %"] = 100 * cpuSeconds / seconds;
    state.counters["seconds"] = seconds;
}

void BM_MidiThroughPlayer(benchmark::State& state) {
    if (sharedSoundFont(state).empty()) return;
    tomelet::bench::StartedWindow started(
        tomelet::bench::withCrLf("TITLE=Music\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    for (auto _ : state) {
        const double cpuBefore = tomelet::bench::processCpuSeconds();
        QElapsedTimer elapsed;
        elapsed.start();
        started.scripting->interpreter().RunScript(
            "PlaySoundFile \"!" + demoMusic.string() + "\" \"Wait\"", 0, 0, "Benchmark");
        reportShare(state, tomelet::bench::processCpuSeconds() - cpuBefore,
                    double(elapsed.elapsed()) / 1000);
        const std::string error = started.variables.LookupVariable("LastError");
        if (!error.empty()) state.SkipWithError(("the music did not play: " + error).c_str());
    }
}

void BM_FluidSynthAlone(benchmark::State& state) {
    const std::string font = sharedSoundFont(state);
    if (font.empty()) return;
    for (auto _ : state) {
        const tomelet::bench::ChildRun run = tomelet::bench::runChild(
            "fluidsynth -a pulseaudio -n -i -q " + tomelet::bench::quoted(font) + " " +
            tomelet::bench::quoted(demoMusic));
        reportShare(state, run.cpuSeconds, run.seconds);
        if (run.status != 0) state.SkipWithError(("fluidsynth failed: " + run.outcome()).c_str());
    }
}

} // namespace

BENCHMARK(BM_MediaPlayerObject)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayVideoFile)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtMediaPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiThroughPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FluidSynthAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
