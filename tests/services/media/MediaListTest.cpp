/*
 * Checks the list of playing media items against the fake devices. It covers how play options pick
 * a mode, which items a new one replaces, looping and ending, video placement, stopping by kind,
 * name or all, and errors. Ends the fake reports are passed to deviceEnded, and start returns an
 * empty string on success or else the error text.
 */
#include "services/media/MediaList.h"

#include "tests/services/media/FakeMediaDevices.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

class MediaListTest : public ::testing::Test {
protected:
    MediaListTest() {
        devices_.setEndHandler(
            [this](int device, MediaEnd end) { list_.deviceEnded(device, end); });
    }

    std::string start(const std::string& path, PlayMode mode = PlayMode::Normal) {
        PlayRequest request;
        request.path = path;
        request.mode = mode;
        return list_.start(request);
    }

    testing::FakeMediaDevices devices_;
    MediaList list_{[this](std::string&) -> MediaDevices* { return &devices_; }};
};

TEST_F(MediaListTest, OptionsChooseThePlayModeLoopFirst) {
    // Options match case-insensitively, and Loop wins when both words appear. "NoWaiting" still
    // counts as Wait, and anything else is Normal.
    const std::pair<const char*, PlayMode> cases[] = {
        {"", PlayMode::Normal},        {"wait", PlayMode::Wait},      {"Loop", PlayMode::Loop},
        {"WAIT LOOP", PlayMode::Loop}, {"NoWaiting", PlayMode::Wait}, {"Once", PlayMode::Normal}};
    for (const auto& [options, mode] : cases)
        EXPECT_EQ(playModeOf(options), mode) << options;
}

TEST_F(MediaListTest, ASecondWaveStopsTheFirstAndMusicStopsMusicButNothingElse) {
    // Devices 1 to 4 go to one.wav, song.mid, voice.mp3 and two.WAV. The second wave closes device
    // 1 whatever the case of its extension. other.rmi, as music, closes song.mid on device 2,
    // leaving three items.
    ASSERT_EQ(start("/m/one.wav"), "");
    ASSERT_EQ(start("/m/song.mid"), "");
    ASSERT_EQ(start("/m/voice.mp3"), "");
    ASSERT_EQ(start("/m/two.WAV"), "");
    EXPECT_TRUE(devices_.devices.at(1).closed);
    EXPECT_FALSE(list_.playing("one.wav"));
    ASSERT_EQ(start("/m/other.rmi"), "");
    EXPECT_TRUE(devices_.devices.at(2).closed);
    EXPECT_TRUE(list_.playing("VOICE.MP3"));
    EXPECT_TRUE(list_.playing("two.wav"));
    EXPECT_EQ(list_.count(), 3u);
    // Newest first, upper-cased paths.
    EXPECT_EQ(list_.items().front().file, "/M/OTHER.RMI");
}

TEST_F(MediaListTest, AFileThatPlaysAlreadyIsNotStartedAgainWhicheverFolderItComesFrom) {
    // The second start matches by file name alone, case-insensitively. No device is opened and the
    // first is not played again.
    ASSERT_EQ(start("/m/one.mp3"), "");
    ASSERT_EQ(start("/elsewhere/ONE.mp3"), "");
    EXPECT_EQ(devices_.last, 1);
    EXPECT_EQ(devices_.devices.at(1).plays, 1);
}

TEST_F(MediaListTest, AnItemStoppedWhileItsFileLoadsIsGoneWithWhatItOpened) {
    const std::pair<const char*, PlayMode> cases[] = {{"/m/song.mid", PlayMode::Normal},
                                                      {"/m/loop.wav", PlayMode::Loop}};
    for (const auto& [file, mode] : cases) {
        // Stopping everything from inside the open removes the item being loaded. start still
        // reports success, but nothing may stay listed, playing or looping, including the wave the
        // fake sets after the hook runs.
        devices_.whileOpening = [this] { list_.stop(""); };
        EXPECT_EQ(start(file, mode), "") << file;
        EXPECT_EQ(list_.count(), 0u) << file;
        EXPECT_EQ(devices_.playingCount(), 0) << file;
        EXPECT_EQ(devices_.loopingWave, "") << file;
    }
    EXPECT_TRUE(devices_.devices.at(1).closed);
}

TEST_F(MediaListTest, MusicFilesAreNotAskedForVideoAndVideosGoWhereTheyArePlaced) {
    ASSERT_EQ(start("/m/voice.mp3"), "");
    PlayRequest video;
    video.path = "/m/clip.mp4";
    video.placeVideo = [](MediaSize natural) {
        return VideoPlacement{nullptr, 10, 20, natural.width, natural.height};
    };
    ASSERT_EQ(list_.start(video), "");
    // The mp3 is opened without a hasVideo query. The mp4 is asked, then shown at the placement's
    // 10,20 with the fake's natural size.
    const std::vector<std::string> expected = {"open /m/voice.mp3", "open /m/clip.mp4",
                                               "hasVideo 2", "showVideo 2 10,20 160x120"};
    EXPECT_EQ(devices_.calls, expected);
    EXPECT_TRUE(list_.items().front().hasVideo);
}

TEST_F(MediaListTest, ALoopingItemRestartsAtItsEndAndIgnoresAbortsWhileOthersLeave) {
    ASSERT_EQ(start("/m/loop.mp3", PlayMode::Loop), "");
    ASSERT_EQ(start("/m/once.mp3"), "");
    // Two finishes restart the looping item, giving 3 plays and a loop count of 2, while the abort
    // restarts nothing. items().back() is the oldest item, the looping one.
    devices_.finish(1);
    devices_.finish(1);
    devices_.finish(1, MediaEnd::Aborted);
    EXPECT_EQ(devices_.devices.at(1).plays, 3);
    EXPECT_EQ(list_.items().back().loopCount, 2);
    devices_.finish(2);
    EXPECT_FALSE(list_.playing("once.mp3"));
    EXPECT_TRUE(devices_.devices.at(2).closed);
    // A failed end removes even a looping item.
    devices_.finish(1, MediaEnd::Failed);
    EXPECT_EQ(list_.count(), 0u);
}

TEST_F(MediaListTest, ALoopedWaveGoesToTheLoopingPlayerUntilStopMediaSound) {
    ASSERT_EQ(start("/m/loop.wav", PlayMode::Loop), "");
    EXPECT_EQ(devices_.loopingWave, "/m/loop.wav");
    EXPECT_EQ(devices_.last, 0);
    EXPECT_EQ(list_.items().front().kind, MediaKind::LoopingWave);
    list_.stop("SOUND");
    EXPECT_EQ(devices_.loopingWave, "");
    EXPECT_EQ(list_.count(), 0u);
    // One that cannot be played says so and is not listed.
    EXPECT_NE(start("/m/broken.wav", PlayMode::Loop), "");
    EXPECT_EQ(list_.count(), 0u);
}

TEST_F(MediaListTest, StopMediaChoosesItemsByVideoByFileNameOrAll) {
    struct Case {
        const char* what;
        std::vector<std::string> left;
    };
    // Items are listed newest first, and substr(3) drops the "/M/" prefix. "SOUND" removes the
    // sounds but not the video or the cartoon, and "video" the reverse. A path removes by file
    // name in any folder and case, an unknown name removes nothing, and an empty one removes all.
    const Case cases[] = {
        {"SOUND", {"CLIP.MP4", "CARTOON.CAR"}},
        {"video", {"LOOP.WAV", "VOICE.MP3"}},
        {"c:\\other\\voice.mp3", {"LOOP.WAV", "CLIP.MP4", "CARTOON.CAR"}},
        {"unknown.mp3", {"LOOP.WAV", "VOICE.MP3", "CLIP.MP4", "CARTOON.CAR"}},
        {"", {}},
    };
    for (const Case& tested : cases) {
        bool cartoonStopped = false;
        list_.addCartoon("/m/cartoon.car", PlayMode::Normal, [&] { cartoonStopped = true; });
        PlayRequest video;
        video.path = "/m/clip.mp4";
        ASSERT_EQ(list_.start(video), "");
        ASSERT_EQ(start("/m/voice.mp3"), "");
        ASSERT_EQ(start("/m/loop.wav", PlayMode::Loop), "");
        list_.stop(tested.what);
        std::vector<std::string> left;
        for (const MediaRec& item : list_.items())
            left.push_back(item.file.substr(3));
        EXPECT_EQ(left, tested.left) << tested.what;
        const bool cartoonLeft = std::find(left.begin(), left.end(), "CARTOON.CAR") != left.end();
        // The cartoon's stop callback must run exactly when the cartoon is removed.
        EXPECT_EQ(cartoonStopped, !cartoonLeft) << tested.what;
        // stopAll empties the list before the next case adds the same four items again.
        list_.stopAll();
    }
}

TEST_F(MediaListTest, AFileThatCannotBeOpenedReportsTheErrorWithoutItsFirstWordAndLeaves) {
    const std::string error = start("/m/broken.mp3");
    EXPECT_EQ(error, mediaErrorTextWithoutFirstWord(MediaError::CannotPlayFile));
    EXPECT_FALSE(error.starts_with("MCI"));
    EXPECT_EQ(list_.count(), 0u);
    // A failed open leaves no trace, so the same file is opened again and fails again.
    EXPECT_EQ(start("/m/broken.mp3"), error) << "a failed file is tried again";
}

TEST_F(MediaListTest, WithoutABackEndNothingIsListedAndTheReasonIsReported) {
    // The back-end factory sets the reason and returns no devices, and start passes that reason
    // on.
    MediaList silent([](std::string& error) -> MediaDevices* {
        error = "no back end";
        return nullptr;
    });
    PlayRequest request;
    request.path = "/m/one.wav";
    EXPECT_EQ(silent.start(request), "no back end");
    EXPECT_EQ(silent.count(), 0u);
}

} // namespace
} // namespace tomelet
