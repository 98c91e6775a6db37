/*
 * Drives GifPlayback with a manual clock, moving time in whole milliseconds. The tests check which
 * frame shows when, when counted loops finish, how pausing and rewinding stops behave, and what
 * loading new frames resets. The fixture loads three frames before each test. It counts the calls
 * of the first callback in changes and the calls of the second in finishes.
 */
#include "objects/pictures/GifPlayback.h"

#include "tests/support/ManualObjectClock.h"

#include <gtest/gtest.h>

namespace tomelet::testing {
namespace {

// Frames of 100, 200 and 300 ms: a loop lasts 600 ms.
class GifPlaybackTest : public ::testing::Test {
protected:
    GifPlaybackTest() { playback.load({100, 200, 300}); }

    // The frame shown at each of `times` (ms from now, rising).
    std::vector<int> framesAt(std::initializer_list<int> times) {
        std::vector<int> frames;
        const std::int64_t start = clock.now();
        for (const int time : times) {
            // Advancing by the gap that remains to start + time lets any timers that are due fire
            // before the frame is read.
            clock.advance(start + time - clock.now());
            frames.push_back(playback.frame());
        }
        return frames;
    }

    ManualObjectClock clock;
    int changes = 0;
    int finishes = 0;
    // Declared after clock and the counters, so these exist when playback is built with references
    // to them.
    GifPlayback playback{clock, [this] { ++changes; }, [this] { ++finishes; }};
};

TEST_F(GifPlaybackTest, EachFrameStaysForItsDelayAndEndlessPlayLoops) {
    playback.play(0);
    // Frames change at 100 and 300 ms and the loop restarts at 600 ms. 700 is 100 ms into the
    // second loop, and 6000 is exactly ten loops, back on frame 0.
    EXPECT_EQ(framesAt({99, 100, 299, 300, 599, 600, 700, 6000}),
              (std::vector<int>{0, 1, 1, 2, 2, 0, 1, 0}));
    EXPECT_TRUE(playback.playing());
    EXPECT_EQ(finishes, 0);
}

TEST_F(GifPlaybackTest, CountedPlayEndsAfterItsLastLoopOnTheLastOrFirstFrame) {
    for (const bool rewinds : {false, true}) {
        SCOPED_TRACE(rewinds ? "rewinds" : "keeps the last frame");
        playback.load({100, 200, 300});
        finishes = 0;
        playback.setRewindsAtEnd(rewinds);
        playback.play(2);
        // Two loops last 1200 ms, so at 1199 the last frame still shows, and the finish comes only
        // with the next millisecond.
        EXPECT_EQ(framesAt({1199}), std::vector<int>{2});
        EXPECT_EQ(finishes, 0);
        clock.advance(1);
        EXPECT_EQ(finishes, 1);
        EXPECT_FALSE(playback.playing());
        EXPECT_FALSE(playback.running());
        EXPECT_EQ(playback.frame(), rewinds ? 0 : 2);
        // Once playback has finished, more time neither finishes it again nor moves the frame.
        clock.advance(5000);
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(playback.frame(), rewinds ? 0 : 2);
    }
}

TEST_F(GifPlaybackTest, PauseHoldsTheFrameAndTheNextPlayResumesFromIt) {
    playback.play(0);
    clock.advance(150);
    playback.stop(false);
    EXPECT_TRUE(playback.paused());
    EXPECT_FALSE(playback.playing());
    // A paused playback leaves no timer waiting.
    EXPECT_EQ(clock.activeTimers(), 0);
    clock.advance(1000);
    EXPECT_EQ(playback.frame(), 1);

    // The paused frame shows its whole delay again.
    playback.play(0);
    EXPECT_FALSE(playback.paused());
    EXPECT_EQ(framesAt({0, 199, 200}), (std::vector<int>{1, 1, 2}));
}

TEST_F(GifPlaybackTest, RewindingStopShowsTheFirstFrameAndPlayStartsThere) {
    playback.play(0);
    clock.advance(350);
    const int changesBefore = changes;
    playback.stop(true);
    EXPECT_EQ(playback.frame(), 0);
    // Rewinding from frame 2, at 350 ms, to frame 0 counts as exactly one change.
    EXPECT_EQ(changes, changesBefore + 1);
    EXPECT_FALSE(playback.paused());
    playback.play(0);
    EXPECT_EQ(framesAt({99, 100}), (std::vector<int>{0, 1}));
}

TEST_F(GifPlaybackTest, NewFramesForgetThePausedFrameAndKeepTheWishToPlay) {
    playback.play(0);
    clock.advance(150);
    playback.stop(false);
    playback.play(0);
    // Loading new frames while play is wanted resets to frame 0 but starts no timing. playing()
    // keeps the wish, while running() shows that nothing is timed yet.
    playback.load({50, 50});
    EXPECT_EQ(playback.frame(), 0);
    EXPECT_TRUE(playback.playing());
    EXPECT_FALSE(playback.running());
    playback.unload();
    EXPECT_EQ(playback.frameCount(), 0);
    EXPECT_TRUE(playback.playing());
}

TEST_F(GifPlaybackTest, NothingWaitsForAnAnimationWithoutASecondFrame) {
    for (const std::vector<int>& delays : {std::vector<int>{}, std::vector<int>{100}}) {
        playback.load(delays);
        playback.play(1);
        // An animation with no frames or one frame starts no timer, even when asked for one loop,
        // so it never reports a finish.
        EXPECT_EQ(clock.activeTimers(), 0) << delays.size() << " frames";
        clock.advance(1000);
        EXPECT_EQ(playback.frame(), 0);
        EXPECT_EQ(finishes, 0);
    }
}

} // namespace
} // namespace tomelet::testing
