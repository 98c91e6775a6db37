/*
 * Drives TTomeletAnimator through AnimatorFixture. Its clock_ is advanced by hand, processPosted
 * delivers deferred work, environment_ records script runs, and render draws the page. The
 * threeFrameGif frames read back here as red, yellow and blue, lasting 100, 200 and 300 ms, so one
 * loop takes 600 ms. The tests cover frame timing, counted loops and done actions, stop with and
 * without rewind, and unloading on page leave or hiding. They also cover transparency, damaged
 * files, auto-size, file names built from variables, and click actions.
 */
#include "engine/VariableStore.h"
#include "platform/qt/QtCursors.h"
#include "tests/support/AnimatorFixture.h"
#include "tests/support/ReferenceImage.h"

#include <QMouseEvent>

namespace tomelet::testing {
namespace {

using Key = PublicationKey;

class AnimatorTest : public AnimatorFixture {};

// Red from 0 to 99 ms, yellow from 100, blue from 300 and red again at 600 show that each frame
// waits out its own delay and that playback loops.
TEST_F(AnimatorTest, ShowsEachFrameAfterTheDelayOfTheOneBefore) {
    TTomeletAnimator& shown = animator();
    showPage(shown);
    struct Moment {
        int at; // ms after the page showed
        QColor colour;
    };
    for (const Moment& moment :
         {Moment{0, Qt::red}, Moment{99, Qt::red}, Moment{100, Qt::yellow}, Moment{299, Qt::yellow},
          Moment{300, Qt::blue}, Moment{600, Qt::red}}) {
        // Advances by the difference from now, so each moment is an absolute time since the page
        // showed.
        clock_.advance(moment.at - clock_.now());
        EXPECT_EQ(shownColour(shown), moment.colour) << moment.at << " ms";
    }
    EXPECT_TRUE(shown.playback().playing());
}

// As browsers show them: delays under 20 ms are 100 ms, others are kept.
TEST_F(AnimatorTest, VeryShortDelaysLastATenthOfASecond) {
    struct Case {
        int centiseconds;
        int milliseconds;
    };
    // 0 and 1 cs become 100 ms, while 2 cs stays 20 ms and 7 cs stays 70 ms; frame 0 must hold
    // until one millisecond before the delay and switch exactly at it.
    for (const Case& delay : {Case{0, 100}, Case{1, 100}, Case{2, 20}, Case{7, 70}}) {
        GifSpec spec = threeFrameGif();
        spec.frames[0].delayCentiseconds = delay.centiseconds;
        TTomeletAnimator& shown = animator({{Key::FileName, saveGif("short.gif", spec)}});
        showPage(shown);
        clock_.advance(delay.milliseconds - 1);
        EXPECT_EQ(shown.playback().frame(), 0) << delay.centiseconds << " cs";
        clock_.advance(1);
        EXPECT_EQ(shown.playback().frame(), 1) << delay.centiseconds << " cs";
        // Each pass builds its own animator from its own file and frees it before the next pass.
        delete &shown;
    }
}

TEST_F(AnimatorTest, TwoLoopsRunTheDoneActionOnceAndKeepTheLastFrameWithoutRewind) {
    TTomeletAnimator& shown =
        animator({{Key::AutoStart, "No"}, {Key::AutoRewind, "No"}, {Key::DoneAction, "Done"}});
    showPage(shown);
    EXPECT_FALSE(shown.playback().running());
    // With AutoStart off nothing runs until this call asks for two loops.
    shown.play(2);
    // 1199 ms is one short of two 600 ms loops, so the done action must not have run yet.
    clock_.advance(1199);
    processPosted();
    EXPECT_TRUE(environment_.runs.empty());
    clock_.advance(1);
    // Deferred: the script runs after the timer's event, not inside it.
    EXPECT_TRUE(environment_.runs.empty());
    // Only after the posted work is delivered does the done action run, once, tagged with the
    // PlaybackDone source and the object name.
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, "Done");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::PlaybackDone);
    EXPECT_EQ(environment_.runs[0].name, "Anim");

    // A further 5000 ms brings no second run and leaves no timer, and without rewind the last
    // frame, blue, stays shown.
    clock_.advance(5000);
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(shownColour(shown), Qt::blue);
    EXPECT_FALSE(shown.playback().playing());
    EXPECT_EQ(clock_.activeTimers(), 0);
}

TEST_F(AnimatorTest, ACountedPlayWithRewindEndsOnTheFirstFrame) {
    // AutoRewind is left unset here, and the play ends back on red, the first frame.
    TTomeletAnimator& shown = animator({{Key::LoopTimes, "1"}, {Key::DoneAction, "Done"}});
    showPage(shown);
    // 600 ms is exactly one loop, so LoopTimes 1 ends here and the done action runs.
    clock_.advance(600);
    processPosted();
    EXPECT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(shownColour(shown), Qt::red);
}

// Stopped 350 ms in, on the blue frame: with rewind it goes back to red and plays from there;
// without, it pauses on blue and the next play resumes with blue's whole delay.
TEST_F(AnimatorTest, StopRewindsOrPausesAndPlayStartsWhereItStopped) {
    // stays is how long after play the stopped colour remains before next appears.
    struct Case {
        const char* autoRewind;
        QColor stoppedOn;
        int stays; // ms after the play
        QColor next;
    };
    for (const Case& stop :
         {Case{"Yes", Qt::red, 100, Qt::yellow}, Case{"No", Qt::blue, 300, Qt::red}}) {
        SCOPED_TRACE(std::string("AutoRewind ") + stop.autoRewind);
        TTomeletAnimator& shown = animator({{Key::AutoRewind, stop.autoRewind}});
        showPage(shown);
        // 350 ms falls inside blue's span, from 300 to 599.
        clock_.advance(350);
        shown.stop();
        EXPECT_FALSE(shown.playback().playing());
        // 2000 ms with nothing changing shows that the stop holds.
        clock_.advance(2000);
        EXPECT_EQ(shownColour(shown), stop.stoppedOn);
        shown.play(0);
        // With rewind, red lasts its 100 ms and then yellow shows; without rewind, blue lasts its
        // full 300 ms and then red shows.
        clock_.advance(stop.stays - 1);
        EXPECT_EQ(shownColour(shown), stop.stoppedOn);
        clock_.advance(1);
        EXPECT_EQ(shownColour(shown), stop.next);
        delete &shown;
    }
}

TEST_F(AnimatorTest, NothingIsHeldOrPlayedWhileThePageIsAwayOrTheObjectHidden) {
    TTomeletAnimator& shown = animator();
    showPage(shown);
    // 150 ms in is on yellow, yet after the return playback is on frame 0, so the position is not
    // kept across the page leave.
    clock_.advance(150);

    shown.ObjPageLeave();
    EXPECT_TRUE(shown.frames().empty());
    EXPECT_EQ(clock_.activeTimers(), 0);
    EXPECT_FALSE(shown.Showing());
    showPage(shown);
    EXPECT_EQ(shown.playback().frame(), 0);
    clock_.advance(100);
    EXPECT_EQ(shown.playback().frame(), 1);

    // Hiding also drops the frames and timers, and showing again reloads all three frames and
    // restarts from frame 0.
    shown.setVisibleState(false);
    EXPECT_TRUE(shown.frames().empty());
    EXPECT_EQ(clock_.activeTimers(), 0);
    shown.setVisibleState(true);
    EXPECT_EQ(shown.frames().images.size(), 3u);
    EXPECT_EQ(shown.playback().frame(), 0);
    clock_.advance(100);
    EXPECT_EQ(shown.playback().frame(), 1);

    // Hidden before its page comes, it loads nothing.
    shown.ObjPageLeave();
    shown.setVisibleState(false);
    showPage(shown);
    EXPECT_TRUE(shown.frames().empty());
    EXPECT_EQ(clock_.activeTimers(), 0);
}

// Without AutoStart the first frame stays with no timer running; a play requested before the page
// leave still takes effect once the page shows again.
TEST_F(AnimatorTest, WithoutAutoStartItWaitsOnTheFirstFrameAndAPlayOutlivesThePage) {
    TTomeletAnimator& shown = animator({{Key::AutoStart, "No"}});
    showPage(shown);
    clock_.advance(1000);
    EXPECT_EQ(shownColour(shown), Qt::red);
    EXPECT_EQ(clock_.activeTimers(), 0);

    shown.play(0);
    shown.ObjPageLeave();
    showPage(shown);
    clock_.advance(100);
    EXPECT_EQ(shownColour(shown), Qt::yellow);
}

TEST_F(AnimatorTest, ThePageShowsThroughTransparentPixels) {
    // Places a rectangle under the animator, which shows as 0,0xC0,0 through the transparent
    // pixels.
    placeBelow({10, 10, 16, 60});
    // A red picture with a transparent hole in the middle and a transparent right half.
    GifFrameSpec frame = solidGifFrame(GifWidth, GifHeight, 0);
    // Index 3 is transparent and fills the right half plus a 2 x 2 hole at x 2–3, y 3–4.
    frame.transparentIndex = 3;
    for (int y = 0; y < GifHeight; ++y)
        for (int x = 0; x < GifWidth; ++x)
            if (x >= GifWidth / 2 || (x >= 2 && x < 4 && y >= 3 && y < 5))
                frame.indexes[std::size_t(y * GifWidth + x)] = 3;
    GifSpec spec = threeFrameGif();
    spec.frames = {frame};
    TTomeletAnimator& shown = animator({{Key::FileName, saveGif("holes.gif", spec)}});
    showPage(shown);
    const QImage page = render();
    EXPECT_TRUE(matchesReference(page.copy(16, 16, 20, 18), "tests/objects/reference",
                                 "animator-transparent"));
    // Picture pixels start inside the one-pixel border at (21, 21).
    EXPECT_EQ(QColor(page.pixel(21, 21)), Qt::red);
    // (24, 25) is picture pixel (3, 4), inside the hole, so the rectangle beneath shows through.
    EXPECT_EQ(QColor(page.pixel(24, 25)), QColor(0, 0xC0, 0)) << "the hole over the rectangle";
    EXPECT_EQ(QColor(page.pixel(28, 25)), Qt::white) << "the right half over the page";
}

// missing means no file is written, so the name points at nothing.
struct DamagedCase {
    const char* what;
    std::string bytes;
    bool missing = false;
};

std::string truncatedGif() {
    const std::string whole = writeGif(threeFrameGif());
    // Cuts the encoded file at half its length.
    return whole.substr(0, whole.size() / 2);
}

std::string corruptGif() {
    std::string bytes = writeGif(threeFrameGif());
    // The screen width in the header far beyond any picture.
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = '\xff';
    return bytes;
}

class DamagedAnimatorTest : public AnimatorFixture,
                            public ::testing::WithParamInterface<DamagedCase> {};

// For each damaged file, a play, a script refresh and 5 s of time must leave no frames, no timer
// and no done-action run, and the placed 50 x 40 size is kept.
TEST_P(DamagedAnimatorTest, LeavesTheAnimatorEmptyAndQuiet) {
    const DamagedCase& damaged = GetParam();
    const std::string file = (folder_ / "damaged.gif").string();
    if (!damaged.missing) writeFile(file, damaged.bytes);
    TTomeletAnimator& shown =
        animator({{Key::FileName, file}, {Key::DoneAction, "Done"}}, {20, 20, 50, 40});
    showPage(shown);
    shown.play(1);
    shown.refreshByScript();
    clock_.advance(5000);
    processPosted();
    EXPECT_TRUE(shown.frames().empty());
    EXPECT_EQ(clock_.activeTimers(), 0);
    EXPECT_TRUE(environment_.runs.empty());
    EXPECT_EQ(shown.size(), QSize(50, 40)) << "no picture, no size of its own";
    // Only the border shows; the page shows inside it.
    const QImage page = render();
    // (20, 20) is the top-left border pixel; (45, 40) lies inside the 50 x 40 box and shows the
    // page's white.
    EXPECT_EQ(QColor(page.pixel(20, 20)), Qt::black);
    EXPECT_EQ(QColor(page.pixel(45, 40)), Qt::white);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedAnimatorTest,
                         ::testing::Values(DamagedCase{"missing file", {}, true},
                                           DamagedCase{"empty file", {}},
                                           DamagedCase{"truncated", truncatedGif()},
                                           DamagedCase{"corrupt header", corruptGif()},
                                           DamagedCase{"no picture", "GIF89a but then only text"},
                                           DamagedCase{"not even a header", "hello"}),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                             // caseName turns each description into the parameterised test's name.
                             return caseName(info.param.what);
                         });

// Before the page shows, the placed size stands. Afterwards the size is the picture plus the
// border on each side: a 1 px line adds 2, and a line width of 4 adds 8. placeAt moves the object
// but keeps that size.
TEST_F(AnimatorTest, AutoSizeTakesThePictureSizeAndTheBorderWhateverElseAsks) {
    TTomeletAnimator& sized = animator({{Key::AutoSize, "Yes"}}, {20, 20, 50, 40});
    EXPECT_EQ(sized.size(), QSize(50, 40)) << "the picture is read only when the page shows";
    showPage(sized);
    EXPECT_EQ(sized.size(), QSize(GifWidth + 2, GifHeight + 2));
    sized.placeAt({5, 6, 100, 100});
    EXPECT_EQ(sized.geometry(), QRect(5, 6, GifWidth + 2, GifHeight + 2));
    ObjectLook look = sized.look();
    look.lineWidth = 4;
    sized.setLook(look);
    EXPECT_EQ(sized.size(), QSize(GifWidth + 8, GifHeight + 8));

    // With AutoSize off the placed size stays and placeAt resizes freely.
    TTomeletAnimator& free = animator({{Key::AutoSize, "No"}}, {20, 20, 50, 40});
    showPage(free);
    EXPECT_EQ(free.size(), QSize(50, 40));
    free.placeAt({5, 6, 70, 30});
    EXPECT_EQ(free.geometry(), QRect(5, 6, 70, 30));
}

TEST_F(AnimatorTest, AVariableInTheFileNameReloadsThePicture) {
    GifSpec wide = threeFrameGif();
    wide.width = 16;
    wide.frames = {solidGifFrame(16, GifHeight, 2)};
    saveGif("wide.gif", wide);
    saveGif("three.gif", threeFrameGif());
    environment_.variables().SetVariable("[Picture]", "three.gif");
    TTomeletAnimator& shown =
        animator({{Key::FileName, "  !" + folder_.folder() + "[Picture]  "}}, {20, 20, 50, 40});
    showPage(shown);
    EXPECT_EQ(shown.frames().size(), QSize(GifWidth, GifHeight));

    environment_.variables().SetVariable("[Picture]", "wide.gif");
    // The change notice names the variable in upper case and still makes the animator reload, now
    // from wide.gif.
    shown.ObjVarChanged("[PICTURE]", "wide.gif");
    EXPECT_EQ(shown.frames().size(), QSize(16, GifHeight));
    // The size follows the new picture plus border: 16 + 2 = 18 wide.
    EXPECT_EQ(shown.size(), QSize(18, GifHeight + 2));
    // The stored script file name keeps the raw text, unresolved.
    EXPECT_EQ(shown.scriptFileName(), "  !" + folder_.folder() + "[Picture]  ");
}

TEST_F(AnimatorTest, AClickActionShowsTheHotSpotCursorAndRunsOnRelease) {
    TTomeletAnimator& plain = animator();
    // Without an Action the application cursor shows; with one, the hot-spot cursor shows.
    EXPECT_EQ(plain.cursor().shape(),
              QtCursors::instance().cursor(CursorSlot::Application).shape());
    TTomeletAnimator& clickable = animator({{Key::Action, "Clicked"}});
    EXPECT_EQ(clickable.cursor().shape(),
              QtCursors::instance().cursor(CursorSlot::HotSpot).shape());

    // A press reports the left button as held; a release reports no buttons held.
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(clickable.mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&clickable, &event);
    };
    send(QEvent::MouseButtonPress, {3, 3});
    // The release far off at (300, 3) runs nothing; only the second press, released inside at (4,
    // 4), runs the action, and only once posted work is delivered.
    send(QEvent::MouseButtonRelease, {300, 3});
    send(QEvent::MouseButtonPress, {3, 3});
    send(QEvent::MouseButtonRelease, {4, 4});
    processPosted();
    ASSERT_EQ(environment_.runs.size(), 1u);
    EXPECT_EQ(environment_.runs[0].script, "Clicked");
    EXPECT_EQ(environment_.runs[0].source, ObjectSource::Click);
}

} // namespace
} // namespace tomelet::testing
