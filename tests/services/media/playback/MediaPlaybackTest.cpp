#include "pages/TTLPage.h"
#include "pages/TTomeletBackground.h"
#include "services/media/MediaErrors.h"
#include "tests/services/media/playback/MediaFiles.h"
#include "tests/services/media/playback/SinkRecording.h"
#include "tests/support/ScriptedWindowFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <filesystem>

namespace tomelet {
namespace {

[[maybe_unused]] ::testing::Environment* const temporaryFolder =
    ::testing::AddGlobalTestEnvironment(new testing::PrivateTemporaryFolder);
[[maybe_unused]] ::testing::Environment* const audioServer =
    ::testing::AddGlobalTestEnvironment(new testing::NullAudioEnvironment);

// Loud enough to be the tone, far above the null sink's silence of 0.
constexpr double Audible = 500;
constexpr double Silent = 20;
// The null sink hands what it plays to its monitor up to two seconds late.
constexpr int SinkDelayMs = 2500;

class MediaPlaybackTest : public testing::ScriptedWindowFixture {
protected:
    MediaPlaybackTest() {
        createScriptedWindow("TITLE=Media\nSCREENWIDTH=640\nSCREENHEIGHT=480\nSHOWERRORS=No\n"
                             "L_EXTRACTERROR=Not there.\n"
                             "NEWPAGE=One\n");
        showAndStart();
    }
    ~MediaPlaybackTest() override { run("StopMedia \"\"\nMCICommand \"close all\""); }

    std::string lastError() const { return variable("LastError"); }
    // Lets the player run for a while.
    static void pump(int milliseconds) {
        processUntil([] { return false; }, milliseconds);
    }
    std::string mci(const std::string& command) {
        run("MCICommand \"" + command + "\"");
        return variable("MCIResponse");
    }
};

TEST_F(MediaPlaybackTest, ASoundPlayedWithWaitSoundsToItsEndBeforeTheScriptGoesOn) {
    const std::string tone = testing::soxTone(folder_.path(), "tone.wav", 0.6);
    testing::SinkRecording recording(folder_ / "sink.raw");
    ASSERT_TRUE(recording.started());
    pump(200);
    QElapsedTimer elapsed;
    elapsed.start();
    run("PlaySoundFile \"!" + tone + "\" \"Wait\"");
    EXPECT_GE(elapsed.elapsed(), 550);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(lastError(), "");
    EXPECT_TRUE(processUntil([&] { return recording.loudness() > Audible; }, SinkDelayMs + 1000));
}

TEST_F(MediaPlaybackTest, ALoopingWaveRepeatsUntilStopMediaNamesIt) {
    const std::string tone = testing::soxTone(folder_.path(), "short.wav", 0.25);
    testing::SinkRecording recording(folder_ / "sink.raw");
    pump(200);
    run("PlaySoundFile \"!" + tone + "\" \"Loop\"");
    EXPECT_EQ(lastError(), "");
    pump(1000 + SinkDelayMs);
    const int looped = recording.lengthMs();
    EXPECT_GT(recording.loudness(looped - 500, looped), Audible)
        << "still sounding a second after a quarter-second file began";
    run("StopMedia \"c:\\elsewhere\\SHORT.WAV\"");
    pump(500 + SinkDelayMs);
    const int stopped = recording.lengthMs();
    EXPECT_LT(recording.loudness(stopped - 300, stopped), Silent);
}

TEST_F(MediaPlaybackTest, AFileThatCannotBeFoundOrPlayedSaysSo) {
    run("PlaySoundFile \"!" + (folder_ / "nowhere.wav").string() + "\" \"\"");
    EXPECT_EQ(lastError(), "nowhere.wav|Not there.");
    const std::string junk = (folder_ / "junk.mid").string();
    std::ofstream(junk) << "not music at all";
    run("PlaySoundFile \"!" + junk + "\" \"Wait\"");
    EXPECT_EQ(lastError(), mediaErrorTextWithoutFirstWord(MediaError::CannotPlayFile));
}

TEST_F(MediaPlaybackTest, ToneAndBuzzerSoundForTheirTimeAndVolumeRoundTrips) {
    testing::SinkRecording recording(folder_ / "sink.raw");
    pump(200);
    QElapsedTimer elapsed;
    elapsed.start();
    run("PlayTone \"-880\"\nSoundBuzzer");
    EXPECT_GE(elapsed.elapsed(), 290);
    EXPECT_TRUE(processUntil([&] { return recording.loudness() > Audible; }, SinkDelayMs + 1000));
    run("SetVolume \"Wave\" \"255\"\nGetVolume \"Wave\" \"[Level]\"\n"
        "SetVolume \"CD\" \"100\"\nGetVolume \"CD\" \"[CD]\"");
    EXPECT_EQ(variable("Level"), "255");
    EXPECT_EQ(variable("CD"), "0");
}

TEST_F(MediaPlaybackTest, CommandStringsDriveADeviceAndReportTheirErrors) {
    const std::string tone = testing::soxTone(folder_.path(), "beep.wav", 0.5);
    EXPECT_NE(mci("open [#34]" + tone + "[#34] alias Beep"), "");
    EXPECT_EQ(variable("MCIResult"), "0");
    EXPECT_EQ(lastError(), "");
    EXPECT_NEAR(std::stoi(mci("status beep length")), 500, 60);
    QElapsedTimer elapsed;
    elapsed.start();
    mci("play beep from 100 wait");
    EXPECT_GE(elapsed.elapsed(), 350);
    EXPECT_EQ(mci("status beep mode"), "stopped");
    mci("sing beep");
    EXPECT_EQ(variable("MCIResult"), std::to_string(MediaError::UnrecognizedCommand));
    EXPECT_EQ(lastError(), mediaErrorText(MediaError::UnrecognizedCommand));
    mci("close beep");
    EXPECT_EQ(lastError(), "");
    mci("status beep mode");
    EXPECT_EQ(variable("MCIResult"), std::to_string(MediaError::InvalidDeviceName));
}

TEST_F(MediaPlaybackTest, AMidiFileRendersAudibleMusicOfItsOwnLength) {
    const std::string tune = testing::midiTune(folder_.path(), "tune.mid", 4);
    testing::SinkRecording recording(folder_ / "sink.raw");
    pump(200);
    mci("open [#34]" + tune + "[#34] alias tune");
    ASSERT_EQ(variable("MCIResult"), "0") << lastError();
    EXPECT_NEAR(std::stoi(mci("status tune length")), 2000, 150);
    mci("play tune wait");
    EXPECT_TRUE(processUntil([&] { return recording.loudness() > Audible; }, SinkDelayMs + 1000));
}

TEST_F(MediaPlaybackTest, ALongMidiFileSoundsWhileItIsSynthesisedAndNothingOfItIsWritten) {
    // Twenty minutes of music: rendered to a file first, it would take seconds and 200 MB.
    const std::string tune = testing::midiTune(folder_.path(), "long.mid", 2400);
    testing::SinkRecording recording(folder_ / "sink.raw");
    pump(200);
    mci("open [#34]" + tune + "[#34] alias long");
    ASSERT_EQ(variable("MCIResult"), "0") << lastError();
    EXPECT_EQ(mci("status long length"), "1200000");
    mci("play long");
    EXPECT_EQ(mci("status long mode"), "playing");
    EXPECT_TRUE(processUntil([&] { return recording.loudness() > Audible; }, SinkDelayMs + 1000));
    EXPECT_LT(testing::largestFileUnder(std::filesystem::temp_directory_path(), folder_.path()),
              std::uintmax_t(1) << 20);
    EXPECT_GT(std::stoll(mci("status long position")), 0);

    mci("stop long");
    const std::string stoppedAt = mci("status long position");
    EXPECT_EQ(mci("status long mode"), "stopped");
    pump(500 + SinkDelayMs);
    EXPECT_EQ(mci("status long position"), stoppedAt) << "a stopped device stays where it is";
    const int stopped = recording.lengthMs();
    EXPECT_LT(recording.loudness(stopped - 300, stopped), Silent);

    mci("seek long to 1199000");
    EXPECT_EQ(mci("status long position"), "1199000");
    QElapsedTimer elapsed;
    elapsed.start();
    mci("play long wait");
    EXPECT_GE(elapsed.elapsed(), 980);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(mci("status long mode"), "stopped");
    EXPECT_EQ(mci("status long position"), "1200000");
}

TEST_F(MediaPlaybackTest, MidiMusicWaitsLoopsAndStopsLikeEveryOtherSound) {
    const std::string tune = testing::midiTune(folder_.path(), "tune.mid", 2);
    QElapsedTimer elapsed;
    elapsed.start();
    run("PlaySoundFile \"!" + tune + "\" \"Wait\"");
    EXPECT_EQ(lastError(), "");
    // The wait ends once the last samples were played, not when the output took them.
    EXPECT_GE(elapsed.elapsed(), 980) << "a second of music";
    EXPECT_LT(elapsed.elapsed(), 5000);

    testing::SinkRecording recording(folder_ / "sink.raw");
    pump(200);
    run("PlaySoundFile \"!" + tune + "\" \"Loop\"");
    EXPECT_EQ(lastError(), "");
    pump(2500 + SinkDelayMs);
    const int looped = recording.lengthMs();
    EXPECT_GT(recording.loudness(looped - 500, looped), Audible)
        << "still sounding two and a half seconds after a second of music began";
    run("StopMedia \"TUNE.MID\"");
    pump(500 + SinkDelayMs);
    const int stopped = recording.lengthMs();
    EXPECT_LT(recording.loudness(stopped - 300, stopped), Silent);
}

TEST_F(MediaPlaybackTest, AVideoAtNaturalSizeIsCentredOnThePageAndItsFramesReachTheWindow) {
    const std::string clip = testing::ffmpegVideo(folder_.path(), "clip.mp4", 320, 240, 1.0);
    run("PlayVideoFile \"-1\" \"-1\" \"-1\" \"-1\" \"!" + clip + "\" \"\"");
    ASSERT_EQ(lastError(), "");
    auto* video = window_->findChild<QVideoWidget*>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->size(), QSize(320, 240));
    const QPoint pageOrigin = window_->pageList()
                                  .page(window_->pageList().PageIndex())
                                  ->background()
                                  .mapTo(window_.get(), QPoint());
    EXPECT_EQ(video->pos(), pageOrigin + QPoint(160, 120));
    QSize frameSize;
    int frames = 0;
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged,
                     [&](const QVideoFrame& frame) {
                         frameSize = frame.size();
                         ++frames;
                     });
    EXPECT_TRUE(processUntil([&] { return frames >= 5; }, 5000));
    EXPECT_EQ(frameSize, QSize(320, 240));
    run("StopMedia \"VIDEO\"");
    EXPECT_TRUE(processUntil([&] { return window_->findChild<QVideoWidget*>() == nullptr; }));
}

TEST_F(MediaPlaybackTest, ACartoonPlaysItsCyclesInPlaceAndOnlyStopMediaVideoStopsIt) {
    const std::string cartoon = testing::cartoonFile(folder_.path(), 4);
    QElapsedTimer elapsed;
    elapsed.start();
    run("PlayCartoonFile \"100\" \"50\" \"100\" \"50\" \"!" + cartoon +
        "\" \"-3\" \"20\" \"Wait\"");
    EXPECT_EQ(lastError(), "");
    EXPECT_GE(elapsed.elapsed(), 12 * 20 - 20) << "three cycles of four frames";
    EXPECT_LT(elapsed.elapsed(), 5000);

    run("PlayCartoonFile \"10\" \"10\" \"300\" \"10\" \"!" + cartoon + "\" \"1\" \"20\" \"Loop\"");
    QWidget* sprite = nullptr;
    ASSERT_TRUE(processUntil([&] {
        for (QWidget* child : window_->findChildren<QWidget*>())
            if (child->size() == QSize(20, 10) && child->isVisible()) sprite = child;
        return sprite != nullptr;
    }));
    const QPoint first = sprite->pos();
    EXPECT_TRUE(processUntil([&] { return sprite->pos() != first; })) << "the cartoon moves";
    run("StopMedia \"SOUND\"");
    EXPECT_TRUE(sprite->isVisible());
    run("StopMedia \"VIDEO\"");
    EXPECT_FALSE(sprite->isVisible());

    const std::string junk = (folder_ / "junk.car").string();
    std::ofstream(junk) << "SN but nothing more";
    run("PlayCartoonFile \"-1\" \"-1\" \"-1\" \"-1\" \"!" + junk + "\" \"1\" \"1\" \"\"");
    EXPECT_NE(lastError(), "");
}

} // namespace
} // namespace tomelet
