// How soon a sound is heard after the command that plays it, once the sound system is up: MIDI
// files of a few seconds and of five minutes next to a short wave file, in the same run.
// - BM_FirstSoundOfWave, the anchor: PlaySoundFile of a wave file of a steady tone.
// - BM_FirstSoundOfShortMidi, BM_FirstSoundOfLongMidi: PlaySoundFile of the MIDI files.
// - BM_FirstSoundOfLongMidiInMediaPlayer: a media player object on a page playing the long one.
// The time reported per iteration is from the command to the arrival of the first loud 10 ms
// in a recording of what the null sink of a sound server of the benchmark's own plays (target:
// MIDI within 500 ms, whatever its length). The counter temporary_bytes is the largest file in
// the run's temporary folder a second into the sound: it must not grow with the tune's length.

#include "bench/ChildProcess.h"
#include "bench/StartedWindow.h"
#include "objects/core/FindObject.h"
#include "objects/media/TTomeletMediaPlayer.h"
#include "tests/services/media/playback/MediaFiles.h"
#include "tests/services/media/playback/SinkRecording.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Far above the null sink's silence, below the first note of the piano and the tone.
constexpr double Audible = 500;
// Half a second each.
constexpr int ShortTuneQuarters = 8;
constexpr int FiveMinutesOfQuarters = 600;

// The run's temporary folder, TMPDIR of everything the benchmark starts.
std::filesystem::path temporaryRoot;

// One sound server for the run: Qt Multimedia keeps talking to the first one it found.
const tomelet::testing::NullAudioServer& audioServer() {
    static const tomelet::testing::NullAudioServer server;
    return server;
}

enum class Sound { Wave, ShortMidi, LongMidi };

class SoundFile {
public:
    explicit SoundFile(Sound sound) {
        if (sound == Sound::Wave) {
            path_ = (folder_.path() / "tone.wav").string();
            made_ = std::system(("sox -n -r 22050 -c 1 -b 16 " + tomelet::bench::quoted(path_) +
                                 " synth 3 sine 440 2>/dev/null")
                                    .c_str()) == 0;
            return;
        }
        path_ = tomelet::testing::midiTune(folder_.path(), "tune.mid",
                                           sound == Sound::ShortMidi ? ShortTuneQuarters
                                                                     : FiveMinutesOfQuarters);
        made_ = std::filesystem::exists(path_);
    }
    bool made() const { return made_; }
    const std::string& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    tomelet::bench::BenchmarkFolder folder_;
    std::string path_;
    bool made_ = false;
};

struct Heard {
    double seconds = -1; // negative when nothing was heard
    std::uintmax_t temporaryBytes = 0;
};

// The time from `start` to the first loud sound at the sink and the largest temporary file a
// second later, after which `stop` silences it. The recording runs before the sound starts: the
// sink rewinds what it has not played yet to mix a new sound in, so where the sound lies in the
// recording says little, and when it arrives is what counts.
Heard firstSound(const SoundFile& file, const std::function<void()>& start,
                 const std::function<void()>& stop) {
    static int recordings = 0;
    const std::filesystem::path recorded =
        file.folder() / ("sink-" + std::to_string(++recordings) + ".raw");
    Heard heard;
    {
        tomelet::testing::SinkRecording recording(recorded);
        tomelet::bench::processUntil([&recording] { return recording.lengthMs() > 500; });
        if (recording.firstLoudMs(0, Audible) >= 0) return heard;
        QElapsedTimer elapsed;
        elapsed.start();
        start();
        const bool sounded = tomelet::bench::processUntil(
            [&recording] { return recording.firstLoudMs(0, Audible) >= 0; });
        if (sounded) heard.seconds = double(elapsed.nsecsElapsed()) / 1e9;
        const qint64 heardAt = elapsed.elapsed();
        tomelet::bench::processUntil([&] { return elapsed.elapsed() > heardAt + 1000; });
        heard.temporaryBytes = tomelet::testing::largestFileUnder(temporaryRoot, file.folder());
        stop();
        tomelet::bench::processUntil([] { return false; });
    }
    std::filesystem::remove(recorded);
    return heard;
}

// Plays once before measuring, so that the media module and the sound server's connection are
// up, then reports each iteration's time to the first sound.
void measure(benchmark::State& state, const SoundFile& file, const std::function<void()>& start,
             const std::function<void()>& stop) {
    firstSound(file, start, stop);
    std::uintmax_t temporaryBytes = 0;
    for (auto _ : state) {
        const Heard heard = firstSound(file, start, stop);
        if (heard.seconds < 0) {
            state.SkipWithError("nothing was heard");
            return;
        }
        state.SetIterationTime(heard.seconds);
        temporaryBytes = std::max(temporaryBytes, heard.temporaryBytes);
    }
    state.counters["temporary_bytes"] = double(temporaryBytes);
}

bool ready(benchmark::State& state, const SoundFile& file) {
    if (audioServer().address().empty()) {
        state.SkipWithError("the null sound server did not start");
        return false;
    }
    if (!file.made()) {
        state.SkipWithError("the sound file could not be made");
        return false;
    }
    return true;
}

void playThroughCommand(benchmark::State& state, Sound sound) {
    const SoundFile file(sound);
    if (!ready(state, file)) return;
    tomelet::bench::StartedWindow started(
        tomelet::bench::withCrLf("TITLE=Sound\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"));
    if (!started.error.empty()) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const auto run = [&started](const std::string& script) {
        started.scripting->interpreter().RunScript(script, 0, 0, "Benchmark");
    };
    measure(
        state, file, [&] { run("PlaySoundFile \"!" + file.path() + "\" \"\""); },
        [&] { run("StopMedia \"\""); });
    const std::string error = started.variables.LookupVariable("LastError");
    if (!error.empty()) state.SkipWithError(("the sound did not play: " + error).c_str());
}

void BM_FirstSoundOfWave(benchmark::State& state) {
    playThroughCommand(state, Sound::Wave);
}

void BM_FirstSoundOfShortMidi(benchmark::State& state) {
    playThroughCommand(state, Sound::ShortMidi);
}

void BM_FirstSoundOfLongMidi(benchmark::State& state) {
    playThroughCommand(state, Sound::LongMidi);
}

void BM_FirstSoundOfLongMidiInMediaPlayer(benchmark::State& state) {
    const SoundFile file(Sound::LongMidi);
    if (!ready(state, file)) return;
    tomelet::bench::StartedWindow started(
        tomelet::bench::withCrLf("TITLE=Music\nSCREENWIDTH=400\nSCREENHEIGHT=300\nNEWPAGE=One\n"
                                 "OBJECTTYPE=18\nNAME=Music\nX=20\nY=20\nW=300\nH=40\nLINEWIDTH=0\n"
                                 "VISIBLE=Yes\nENABLED=Yes\nFILENAME=" +
                                 file.path() + "\n"));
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
        state, file, [player] { player->playWithAction(); }, [player] { player->stopAndRewind(); });
}

} // namespace

BENCHMARK(BM_FirstSoundOfWave)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfShortMidi)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfLongMidi)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSoundOfLongMidiInMediaPlayer)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Everything the run writes to temporary files lands in a folder of its own, to be measured.
    const tomelet::bench::BenchmarkFolder temporary;
    temporaryRoot = temporary.path();
    setenv("TMPDIR", temporary.path().c_str(), 1);
    return tomelet::bench::runOffscreenBenchmarks(argc, argv);
}
