/*
 * Plays real media through TTomeletMediaPlayer objects: a one-second video made once with ffmpeg,
 * a file that is not media, a missing file and a generated MIDI tune. A null audio server lives
 * for the whole suite so that sound has somewhere to go. Each test first checks that the server
 * started and that the video was made. showPage() gives the object the page-enter and repaint
 * calls that open the file. waitFor() then pumps Qt events and posted work until a condition holds
 * or a time limit passes, because playback advances on its own. The tests cover controls, actions,
 * the position variable, looping, video placement and freeing the player when the page is left.
 */
#include "engine/IntegerArgument.h"
#include "messages/Messages.h"
#include "objects/buttons/TTomeletPushBtn.h"
#include "objects/inputs/TTomeletTrackBar.h"
#include "objects/media/TTomeletMediaPlayer.h"
#include "tests/services/media/playback/MediaFiles.h"
#include "tests/services/media/playback/SinkRecording.h"
#include "tests/support/NullAudioServer.h"
#include "tests/support/ObjectFixture.h"
#include "tests/support/ShellCommand.h"

#include <QElapsedTimer>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>

namespace tomelet::testing {
namespace {

// Media files made by ffmpeg once for all tests: a red 160 x 120 video of one second with a
// tone, and a file that only looks like a video by its name.
class MediaFiles {
public:
    // The command makes a 25 frames a second red video of 160 x 120 with a sine tone, stopping at
    // the shorter stream. The path is quoted for the shell, and stderr is joined to the output so
    // that the output explains a failure.
    MediaFiles() {
        const ShellCommandOutcome made = runShellCommand(
            "ffmpeg -loglevel error -y -f lavfi -i color=c=red:size=160x120:rate=25:duration=1 "
            "-f lavfi -i sine=frequency=440:duration=1 -c:v libx264 -pix_fmt yuv420p -c:a aac "
            "-shortest '" +
            video().string() + "' 2>&1");
        // A non-zero exit keeps the output as the error, which SetUp then shows for every test.
        if (made.exitCode != 0) error_ = made.output;
        // The broken file is written whether or not ffmpeg succeeded.
        writeFile(broken(), "not a video at all, only its name says so");
    }
    std::filesystem::path video() const { return folder_ / "clip.mp4"; }
    std::filesystem::path broken() const { return folder_ / "broken.mp4"; }
    const std::string& error() const { return error_; }

private:
    TemporaryFolder folder_;
    std::string error_;
};

MediaFiles& mediaFiles() {
    // The function-local static makes the files once, on first use, and keeps them for the tests
    // that follow.
    static MediaFiles files;
    return files;
}

class MediaPlayerTest : public ObjectFixture {
protected:
    // One server serves the whole suite; it is deleted and the pointer reset once the suite ends.
    static void SetUpTestSuite() { audio_ = new NullAudioServer(); }
    static void TearDownTestSuite() {
        delete audio_;
        audio_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp stops the test before its body, so no test runs without sound
        // or without the video.
        ASSERT_FALSE(audio_->address().empty()) << "the null sound server did not start";
        ASSERT_EQ(mediaFiles().error(), "");
        broadcastVariableChanges();
    }

    // A media player of 200 x 160 at the page's top-left with the red video.
    ObjectDefinition player(std::vector<std::pair<PublicationKey, std::string>> keys = {}) {
        ObjectDefinition result =
            definition(ObjectType::MediaPlayer, "Movie", QRect(0, 0, 200, 160));
        // With no border, the video area's placement can be checked against the plain 200 x 160
        // object.
        result.lineWidth = 0;
        // Keys a test passes are added after this FileName key.
        addKey(result, PublicationKey::FileName, mediaFiles().video().string());
        for (auto& [key, value] : keys)
            addKey(result, key, std::move(value));
        return result;
    }

    // The page shows the object, as the publication window tells it.
    static void showPage(TTomeletMediaPlayer& object) {
        object.ObjPageEnter();
        object.ObjRepaint(std::nullopt);
    }

    static bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
        QElapsedTimer elapsed;
        elapsed.start();
        // Polls every 5 ms, letting Qt events run for up to 20 ms and posted work run each time.
        // The final done() call decides the result even after the time runs out.
        while (!done() && elapsed.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            processPosted();
            QThread::msleep(5);
        }
        return done();
    }

    // The scripts the object started from `source`.
    std::vector<std::string> runsFrom(std::uint8_t source) const {
        std::vector<std::string> scripts;
        for (const ObjectScriptRun& run : environment_.runs)
            if (run.source == source) scripts.push_back(run.script);
        return scripts;
    }

    std::string variable(std::string_view name) {
        // Reads a variable by expanding its name in brackets.
        return environment_.variables().ExpandVariables("[" + std::string(name) + "]");
    }

    // Declared inline so the static pointer needs no definition outside the class.
    static inline NullAudioServer* audio_ = nullptr;
};

TEST_F(MediaPlayerTest, VideoShowsItsFramesAtItsNaturalSizeAndItsEndRunsTheDoneAction) {
    auto& object = create<TTomeletMediaPlayer>(
        player({{PublicationKey::DoneAction, "Done"}, {PublicationKey::PlayAction, "Started"}}));
    object.show();
    showPage(object);
    // On failure the message shows both LastError and the player's own error text.
    ASSERT_TRUE(object.IsOpen()) << variable("LastError") << object.playerError();
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(object.device()->naturalSize(), QSize(160, 120));
    // The encoded clip may differ a little from one second, so 100 ms either way is allowed.
    EXPECT_NEAR(double(object.mediaLength()), 1000.0, 100.0);
    // The strip's slider spans the file; the buttons follow what may be done now.
    ASSERT_NE(object.trackBar(), nullptr);
    // The slider's maximum is the media length in milliseconds.
    EXPECT_EQ(object.trackBar()->Maximum(), int(object.mediaLength()));
    EXPECT_TRUE(object.playButton()->EnabledState());
    EXPECT_FALSE(object.stopButton()->EnabledState());

    // Frames are counted through the sink inside the video area. Invalid frames are skipped, and
    // the last valid one is kept as an image.
    auto* sink = object.videoArea()->findChild<QVideoSink*>();
    ASSERT_NE(sink, nullptr);
    int frames = 0;
    QImage frame;
    QObject::connect(sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& shown) {
        if (!shown.isValid()) return;
        ++frames;
        frame = shown.toImage();
    });
    object.playWithAction();
    EXPECT_TRUE(object.stopButton()->EnabledState());
    // Waits for the end of the file, which runs the done action from the PlaybackDone source.
    ASSERT_TRUE(waitFor([&] { return !runsFrom(ObjectSource::PlaybackDone).empty(); }))
        << variable("LastError");
    EXPECT_EQ(runsFrom(MediaPlayerSource::Play), std::vector<std::string>{"Started"});
    EXPECT_EQ(runsFrom(ObjectSource::PlaybackDone), std::vector<std::string>{"Done"});
    // At 25 frames a second for one second, more than 10 frames shows the video was really
    // delivered.
    EXPECT_GT(frames, 10);
    ASSERT_EQ(frame.size(), QSize(160, 120));
    const QColor centre = frame.pixelColor(80, 60);
    // The centre pixel must be mostly red. The limits are loose because the video was encoded as
    // yuv420p.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    // At the end the file is stopped and rewound.
    EXPECT_FALSE(object.playing());
    EXPECT_EQ(object.trackBar()->Value(), 0);
}

TEST_F(MediaPlayerTest, ThePositionVariableFollowsPlayingAndSeeksOnlyWhenNotPlaying) {
    auto& object =
        create<TTomeletMediaPlayer>(player({{PublicationKey::ShowControls, "No"},
                                            {PublicationKey::VariableName, "[pos]"},
                                            {PublicationKey::PlayAction, "Started"},
                                            {PublicationKey::CancelAction, "Cancelled"}}));
    environment_.variables().SetVariable("pos", "unset");
    object.ObjPageEnter();
    // Entering the page writes position 0 to the variable at once.
    EXPECT_EQ(variable("pos"), "0");
    object.ObjRepaint(std::nullopt);
    ASSERT_TRUE(object.IsOpen()) << variable("LastError");
    // ShowControls No leaves no track bar.
    EXPECT_EQ(object.trackBar(), nullptr);

    object.playWithAction();
    // Waits until playback has moved the variable to at least 200 ms.
    ASSERT_TRUE(waitFor([&] { return integerArgument(variable("pos")) >= 200; }));
    // Setting the variable of a playing file does not move it.
    environment_.variables().SetVariable("pos", "900");
    // Under 800 leaves room for playback to go on while ruling out a seek to 900.
    EXPECT_LT(object.device()->position(), 800);

    object.pauseOrContinue();
    EXPECT_FALSE(object.playing());
    environment_.variables().SetVariable("pos", "700");
    // While paused, setting the variable seeks. The seek may land a little early, hence 650.
    EXPECT_TRUE(waitFor([&] { return object.device()->position() >= 650; }));
    object.pauseOrContinue();
    EXPECT_TRUE(object.playing());
    // Continuing is no new start.
    EXPECT_EQ(runsFrom(MediaPlayerSource::Play).size(), 1u);

    object.stopAndRewind();
    // Stopping and rewinding sets the variable back to 0 without a cancel action. stopWithAction
    // runs Cancelled once posted work has been handled.
    EXPECT_EQ(variable("pos"), "0");
    EXPECT_TRUE(runsFrom(MediaPlayerSource::Cancel).empty());
    object.stopWithAction();
    processPosted();
    EXPECT_EQ(runsFrom(MediaPlayerSource::Cancel), std::vector<std::string>{"Cancelled"});
}

TEST_F(MediaPlayerTest, ALoopingFileStartsAgainWithoutTheDoneAction) {
    auto& object = create<TTomeletMediaPlayer>(
        player({{PublicationKey::LoopPlayback, "Yes"}, {PublicationKey::DoneAction, "Done"}}));
    showPage(object);
    ASSERT_TRUE(object.IsOpen());
    object.playWithAction();
    qint64 furthest = 0;
    bool restarted = false;
    // A restart shows as the position falling under 400 while still playing after it has reached
    // 700.
    waitFor(
        [&] {
            const qint64 position = object.device()->position();
            furthest = std::max(furthest, position);
            restarted = furthest >= 700 && position < 400 && object.playing();
            return restarted;
        },
        6000);
    EXPECT_TRUE(restarted);
    // The file ended at least once, yet no done action ran.
    EXPECT_TRUE(runsFrom(ObjectSource::PlaybackDone).empty());
}

TEST_F(MediaPlayerTest, MidiMusicSoundsPlaysToItsEndAndLoops) {
    TemporaryFolder folder;
    const std::string tune = midiTune(folder.path(), "tune.mid", 2);
    // Records what the null sink plays into a raw file so that its loudness can be measured.
    SinkRecording recording(folder.path() / "sink.raw");
    auto& object = create<TTomeletMediaPlayer>(
        player({{PublicationKey::FileName, tune}, {PublicationKey::DoneAction, "Done"}}));
    showPage(object);
    ASSERT_TRUE(object.IsOpen()) << variable("LastError") << object.playerError();
    // The tune's length is exactly 1000 ms, unlike the encoded video's.
    EXPECT_EQ(object.mediaLength(), 1000);
    // The MIDI tune has sound only.
    EXPECT_FALSE(object.device()->hasVideo());
    object.playWithAction();
    EXPECT_TRUE(waitFor([&] { return object.device()->position() >= 300; }));
    ASSERT_TRUE(waitFor([&] { return !runsFrom(ObjectSource::PlaybackDone).empty(); }));
    EXPECT_FALSE(object.playing());
    // The null sink hands what it plays to its monitor up to two seconds late.
    EXPECT_TRUE(waitFor([&] { return recording.loudness() > 500; }, 4000));
    delete &object;

    auto& looping = create<TTomeletMediaPlayer>(
        player({{PublicationKey::FileName, tune}, {PublicationKey::LoopPlayback, "Yes"}}));
    showPage(looping);
    ASSERT_TRUE(looping.IsOpen());
    looping.playWithAction();
    qint64 furthest = 0;
    EXPECT_TRUE(waitFor(
        [&] {
            const qint64 position = looping.device()->position();
            furthest = std::max(furthest, position);
            return furthest >= 700 && position < 400 && looping.playing();
        },
        6000));
    // Runs are not cleared between the two players, so the single done run is the first player's;
    // the looping one adds none.
    EXPECT_EQ(runsFrom(ObjectSource::PlaybackDone).size(), 1u);
}

TEST_F(MediaPlayerTest, FilesThatCannotBePlayedLeaveTheObjectEmptyWithTheReason) {
    struct Case {
        std::string file;
        std::optional<std::string> error; // none: any text of the device
    };
    const std::vector<Case> cases{
        {"missing-clip.mp4", GetMessageText(MessageId::FileNotFound)},
        {mediaFiles().broken().string(), std::nullopt},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.file);
        // LastError is cleared first so that each case sees only its own failure.
        environment_.variables().SetLastError("");
        auto& object =
            create<TTomeletMediaPlayer>(player({{PublicationKey::FileName, current.file}}));
        showPage(object);
        EXPECT_FALSE(object.IsOpen());
        // The controls exist but are disabled while nothing is open.
        EXPECT_FALSE(object.trackBar()->EnabledState());
        EXPECT_FALSE(object.playButton()->EnabledState());
        if (current.error)
            EXPECT_EQ(variable("LastError"), *current.error);
        else
            EXPECT_NE(variable("LastError"), "");
        // Playing what is not open does nothing.
        object.playWithAction();
        EXPECT_FALSE(object.playing());
        delete &object;
    }
}

TEST_F(MediaPlayerTest, VideoIsPlacedAsThePaintModeSays) {
    struct Case {
        TPicturePaintModes mode;
        QRect area;
    };
    // The object is 200 x 160 without border or strip; the video is 160 x 120.
    const std::vector<Case> cases{
        {TPicturePaintModes::pStretch, QRect(0, 0, 200, 160)},
        {TPicturePaintModes::pStretchAspect, QRect(0, 5, 200, 150)},
        {TPicturePaintModes::pNormal, QRect(20, 20, 160, 120)},
        {TPicturePaintModes::pTile, QRect(20, 20, 160, 120)},
    };
    // Worked from 200 x 160 and 160 x 120: stretching fills the object. Keeping the 4:3 aspect
    // gives 200 x 150 centred, 5 above and below. Normal and tile centre the natural size with
    // margins of 20.
    for (const Case& current : cases) {
        SCOPED_TRACE(int(current.mode));
        auto& object = create<TTomeletMediaPlayer>(
            player({{PublicationKey::ShowControls, "No"},
                    {PublicationKey::PictureStyle, std::to_string(int(current.mode))}}));
        showPage(object);
        ASSERT_TRUE(object.IsOpen());
        EXPECT_EQ(object.videoArea()->geometry(), current.area);
        delete &object;
    }
}

TEST_F(MediaPlayerTest, LeavingThePageFreesThePlayerAndComingBackOpensTheFileAgain) {
    auto& object = create<TTomeletMediaPlayer>(
        player({{PublicationKey::ShowControls, "No"}, {PublicationKey::VariableName, "[pos]"}}));
    showPage(object);
    object.playWithAction();
    ASSERT_TRUE(waitFor([&] { return integerArgument(variable("pos")) >= 200; }));
    // Leaving the page frees the device, zeroes the handle and writes 0 to the position variable.
    object.ObjPageLeave();
    EXPECT_EQ(object.device(), nullptr);
    EXPECT_FALSE(object.IsOpen());
    EXPECT_EQ(variable("pos"), "0");
    EXPECT_EQ(object.handle(), 0u);

    showPage(object);
    ASSERT_TRUE(object.IsOpen());
    EXPECT_FALSE(object.playing());
    // Showing the page again opens the file from its start without playing it.
    EXPECT_LT(object.device()->position(), 100);
}

} // namespace
} // namespace tomelet::testing
