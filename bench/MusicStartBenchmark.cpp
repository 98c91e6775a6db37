// How soon a sound is heard after the command that plays it, once the sound system is up: a
// MIDI file of twenty minutes next to a short wave file, in the same run.
// - BM_FirstSoundOfWave, the anchor: PlaySoundFile of a wave file of a steady tone.
// - BM_FirstSoundOfLongMidi: PlaySoundFile of the MIDI file.
// - BM_FirstSoundOfLongMidiInMediaPlayer: a media player object on a page playing it.
// The time reported per iteration is from the command to the arrival of the first loud 10 ms
// in a recording of what the null sink of a sound server of the benchmark's own plays (target:
// the MIDI file within 500 ms, whatever its length).

#include "bench/ChildProcess.h"
#include "bench/StartedWindow.h"
#include "objects/FindObject.h"
#include "objects/TTomeletMediaPlayer.h"
#include "tests/services/media/playback/MediaFiles.h"
#include "tests/services/media/playback/SinkRecording.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

namespace {

// Far above the null sink's silence, below the first note of the piano and the tone.
constexpr double Audible = 500;
constexpr int TwentyMinutesOfQuarters = 2400;

// One sound server for the run: Qt Multimedia keeps talking to the first one it found.
const tomelet::testing::NullAudioServer& audioServer() {
    static const tomelet::testing::NullAudioServer server;
    return server;
}

class SoundFiles {
public:
    SoundFiles() {
        music_ = tomelet::testing::midiTune(folder_.path(), "long.mid", TwentyMinutesOfQuarters);
        wave_ = (folder_.path() / "tone.wav").string();
        made_ = std::system(("sox -n -r 22050 -c 1 -b 16 " + tomelet::bench::quoted(wave_) +
                             " synth 3 sine 440 2>/dev/null")
                                .c_str()) == 0;
    }
    bool made() const { return made_; }
    const std::string& music() const { return music_; }
    const std::string& wave() const { return wave_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    tomelet::bench::BenchmarkFolder folder_;
    std::string music_;
    std::string wave_;
    bool made_ = false;
};

// Seconds from `start` to the first loud sound at the sink, after which `stop` silences it;
// negative when nothing was heard. The recording runs before the sound starts: the sink
// rewinds what it has not played yet to mix a new sound in, so where the sound lies in the
// recording says little, and when it arrives is what counts.
double firstSound(const std::filesystem::path& folder, const std::function<void()>& start,
                  const std::function<void()>& stop) {
    tomelet::testing::SinkRecording recording(folder / "sink.raw");
    tomelet::bench::processUntil([&recording] { return recording.lengthMs() > 500; });
    if (recording.firstLoudMs(0, Audible) >= 0) return -1;
    QElapsedTimer elapsed;
    elapsed.start();
    start();
    const bool heard = tomelet::bench::processUntil(
        [&recording] { return recording.firstLoudMs(0, Audible) >= 0; });
    const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
    stop();
    tomelet::bench::processUntil([] { return false; });
    return heard ? seconds : -1;
}

// Plays once before measuring, so that the media module and the sound server's connection are
// up, then reports each iteration's time to the first sound.
void measure(benchmark::State& state, const SoundFiles& files, const std::function<void()>& start,
             const std::function<void()>& stop) {
    firstSound(files.folder(), start, stop);
    for (auto _ : state) {
        const double seconds = firstSound(files.folder(), start, stop);
        if (seconds < 0) {
            state.SkipWithError("nothing was heard");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

bool ready(benchmark::State& state, const SoundFiles& files) {
    if (audioServer().address().empty()) {
        state.SkipWithError("the null sound server did not start");
        return false;
    }
    if (!files.made()) {
        state.SkipWithError("sox could not make the wave file");
        return false;
    }
    return true;
}

void playThroughCommand(benchmark::State& state, bool music) {
    const SoundFiles files;
    if (!ready(state, files)) return;
    tomelet::bench::StartedWindow started(
        tomelet::bench::withCrLf("TITLE=Sound\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const std::string file = music ? files.music() : files.wave();
    const auto run = [&started](const std::string& script) {
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
    };
    measure(
        state, files, [&] { run("PlaySoundFile \"!" + file + "\" \"\""); },
        [&] { run("StopMedia \"\""); });
    const std::string error = started.variables.LookupVariable("LastError");
    if (!error.empty()) state.SkipWithError(("the sound did not play: " + error).c_str());
}

void BM_FirstSoundOfWave(benchmark::State& state) {
    playThroughCommand(state, false);
}

void BM_FirstSoundOfLongMidi(benchmark::State& state) {
    playThroughCommand(state, true);
}

void BM_FirstSoundOfLongMidiInMediaPlayer(benchmark::State& state) {
    const SoundFiles files;
    if (!ready(state, files)) return;
    tomelet::bench::StartedWindow started(
        tomelet::bench::withCrLf("TITLE=Music\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"
                                 "OBJECTTYPE=18\nNAME=Music\nX=20\nY=20\nW=300\nH=40\nLINEWIDTH=0\n"
                                 "VISIBLE=Yes\nENABLED=Yes\nFILENAME=" +
                                 files.music() + "\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const tomelet::ObjectReference found =
        tomelet::FindObject(started.window.pageList(), {}, "Music");
    auto* player = found ? dynamic_cast<tomelet::TTomeletMediaPlayer*>(found.object) : nullptr;
    if (!player || !tomelet::bench::processUntil([player] { return player->IsOpen(); })) {
        state.SkipWithError("the media player did not open the music");
        return;
    }
    measure(
        state, files, [player] { player->playWithAction(); },
        [player] { player->stopAndRewind(); });
}

} // namespace

BENCHMARK(BM_FirstSoundOfWave)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfLongMidi)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfLongMidiInMediaPlayer)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
