/*
 * Drives the animator script commands against a GIF object whose frames follow a manual clock, so
 * time moves only when a test advances it. open writes a three-frame GIF of 100 ms frames, builds
 * a publication with the animator beside a rectangle, shows page 1 and hands the clock to the
 * animator. advance moves that clock and then delivers posted events, so scripts the playback
 * queued, such as the done script, have run before the test reads variables. The done script
 * appends an x to [Done] on each ended play, so "x" means exactly one ending.
 */
#include "messages/Messages.h"
#include "objects/core/FindObject.h"
#include "objects/movement/TTomeletAnimator.h"
#include "tests/support/GifWriter.h"
#include "tests/support/ManualObjectClock.h"
#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet::testing {
namespace {

// Three frames of 10 x 8 pixels, `delay` centiseconds each.
std::string threeFrames(int delay, int width = 10) {
    return writeGif({width,
                     8,
                     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}},
                     {solidGifFrame(width, 8, 0, delay), solidGifFrame(width, 8, 1, delay),
                      solidGifFrame(width, 8, 2, delay)}});
}

// An animator that waits for GIFPlay and keeps its last frame, beside a rectangle; its done
// script counts the plays that ended.
std::string publication(const std::string& file, const char* autoStart) {
    // OBJECTTYPE=19 is the animator named Anim and OBJECTTYPE=5 the rectangle Box, which the
    // GIFPlay "Box" case uses as a non-animator target.
    return "TITLE=Animators\nSCREENWIDTH=400\nSCREENHEIGHT=300\nSHOWERRORS=No\n"
           "NEWPAGE=One\n"
           "OBJECTTYPE=19\nNAME=Anim\nX=10\nY=10\nW=50\nH=40\n"
           "FILENAME=" +
           file + "\nAUTOSTART=" + autoStart +
           "\nAUTOREWIND=No\n"
           "OBJDONEACTION=SetVar \"[Done]\" \"[Done]x\"\n"
           "OBJECTTYPE=5\nNAME=Box\nX=100\nY=10\nW=20\nH=20\n";
}

class AnimatorCommandsTest : public ScriptedWindowFixture {
protected:
    // Frames of 100 ms: a loop lasts 300 ms.
    void open(const char* autoStart = "No") {
        file_ = (folder_ / "anim.gif").string();
        writeFile(file_, threeFrames(10));
        createScriptedWindow(publication(file_, autoStart));
        window_->pageDisplay().DisplayPage(1);
        // From here on the animator's frames move only when clock_ is advanced.
        animator().setObjectClock(clock_);
    }

    TTomeletAnimator& animator() {
        // The dynamic_cast to a reference throws std::bad_cast if the found object is not an
        // animator. The empty braces pass no custom-window backgrounds to the search.
        return dynamic_cast<TTomeletAnimator&>(*FindObject(window_->pageList(), {}, "Anim").object);
    }

    // Time passes and the scripts it started run.
    void advance(int milliseconds) {
        clock_.advance(milliseconds);
        // Without delivering posted events, a done script queued by an ending play would not yet
        // have set [Done].
        QCoreApplication::sendPostedEvents();
    }

    static std::string notFound(std::string_view name) {
        // LastError holds the quoted name, two bars and then the message text.
        return "\"" + std::string(name) + "\"||" + GetMessageText(251);
    }

    std::string file_;
    ManualObjectClock clock_;
};

struct ScriptCase {
    const char* script;
    int loops; // what the play counts: 0 endlessly, -1 no play
    std::string lastError;
};

TEST_F(AnimatorCommandsTest, PlayCountsLoopsByTheSizeOfTheNumberAndStopEndsIt) {
    open();
    // The count is evaluated as an expression, and the size of its whole part is used: "-2" and
    // "2.9" play two loops, and "1+2" plays three. Text that is not a number, and an empty count,
    // play endlessly. "anim" still finds Anim. Box is no animator, so it gives no play and no
    // error.
    const ScriptCase cases[] = {
        {"GIFPlay \"Anim\" \"2\"", 2, ""},
        {"GIFPlay \"Anim\" \"-2\"", 2, ""},
        {"GIFPlay \"Anim\" \"1+2\"", 3, ""},
        {"GIFPlay \"Anim\" \"2.9\"", 2, ""},
        {"GIFPlay \"anim\" \"0\"", 0, ""},
        {"GIFPlay \"Anim\" \"many\"", 0, ""},
        // The smallest integer has no positive twin: counted as the largest, it outlasts the
        // test as an endless play does.
        {"GIFPlay \"Anim\" \"-2147483648\"", 0, ""},
        {"GIFPlay \"Anim\" \"\"", 0, ""},
        {"GIFPlay \"Anim\" \"1\"\nGIFStop \"Anim\"", -1, ""},
        {"GIFPlay \"Box\" \"1\"", -1, ""},
        {"GIFPlay \"Nobody\" \"1\"", -1, notFound("Nobody")},
        {"GIFStop \"Nobody\"", -1, notFound("Nobody")},
    };
    for (const ScriptCase& test : cases) {
        SCOPED_TRACE(test.script);
        // Each case starts from a stopped, reread animator with [Done] and [LastError] empty, so
        // nothing from an earlier case carries over.
        run("GIFStop \"Anim\"\nRefreshObject \"Anim\"\nSetVar \"[Done]\" \"\"\n"
            "SetVar \"[LastError]\" \"\"");
        run(test.script);
        EXPECT_EQ(variable("LastError"), test.lastError);
        if (test.loops < 0) {
            // 3000 ms is ten 300 ms loops: long enough that any play which had started would show.
            advance(3000);
            EXPECT_FALSE(animator().playback().playing());
            EXPECT_EQ(animator().playback().frame(), 0);
            EXPECT_EQ(variable("Done"), "");
            continue;
        }
        if (test.loops == 0) {
            // 30000 ms is a hundred loops, which an endless play survives while still playing.
            advance(30000);
            EXPECT_TRUE(animator().playback().playing());
            EXPECT_EQ(variable("Done"), "");
            continue;
        }
        // For two loops: 2 × 300 - 1 = 599 ms leaves the play one millisecond short. The next
        // millisecond ends it on frame 2 and runs the done script once.
        advance(test.loops * 300 - 1);
        EXPECT_TRUE(animator().playback().playing());
        EXPECT_EQ(variable("Done"), "");
        advance(1);
        EXPECT_FALSE(animator().playback().playing());
        EXPECT_EQ(animator().playback().frame(), 2) << "the last frame stays";
        EXPECT_EQ(variable("Done"), "x");
    }
}

TEST_F(AnimatorCommandsTest, StopPausesAndTheNextPlayResumesFromThePausedFrame) {
    open();
    run("GIFPlay \"Anim\" \"0\"");
    // At 150 ms the second frame (index 1) shows, because frames change every 100 ms.
    advance(150);
    run("GIFStop \"Anim\"");
    advance(1000);
    EXPECT_EQ(animator().playback().frame(), 1);
    run("GIFPlay \"Anim\" \"1\"");
    // The resumed frame gets a full 100 ms again, not the 50 ms it had left when paused.
    advance(99);
    EXPECT_EQ(animator().playback().frame(), 1);
    advance(1);
    EXPECT_EQ(animator().playback().frame(), 2);
    // The loop that began on the paused frame counts as the first.
    advance(100);
    EXPECT_EQ(variable("Done"), "x");
}

TEST_F(AnimatorCommandsTest, FileNameIsReadSetAndRefreshedByScripts) {
    open();
    run("GetObjectInfo \"Anim\" \"FileName\" \"[File]\"");
    EXPECT_EQ(variable("File"), file_);

    const std::string wide = (folder_ / "wide.gif").string();
    writeFile(wide, threeFrames(10, 16));
    run("SetObjectFileName \"Anim\" \"" + wide +
        "\"\nGetObjectInfo \"Anim\" \"FileName\" \"[File]\"");
    EXPECT_EQ(variable("LastError"), "");
    EXPECT_EQ(variable("File"), wide);
    // The object is two pixels wider and taller than the 16 x 8 frames.
    EXPECT_EQ(animator().size(), QSize(18, 10));

    // The file changed on disk: RefreshObject reads it again.
    writeFile(wide, threeFrames(10, 30));
    run("RefreshObject \"Anim\"");
    // The 30-pixel-wide file read again gives 32 x 10, the same two-pixel margin.
    EXPECT_EQ(animator().size(), QSize(32, 10));
}

TEST_F(AnimatorCommandsTest, PlaysOnThePlayersOwnClock) {
    const std::string file = (folder_ / "fast.gif").string();
    writeFile(file, threeFrames(2));
    createScriptedWindow(publication(file, "Yes"));
    window_->pageDisplay().DisplayPage(1);
    TTomeletAnimator& shown = animator();
    // No manual clock is set here, so real time drives the frames. Frames of 2 centiseconds let
    // AUTOSTART=Yes reach the last frame quickly once the page shows.
    EXPECT_TRUE(processUntil([&] { return shown.playback().frame() == 2; }));
    run("GIFPlay \"Anim\" \"2\"");
    EXPECT_TRUE(processUntil([this] { return variable("Done") == "x"; }));
    EXPECT_FALSE(shown.playback().running());
    EXPECT_EQ(shown.playback().frame(), 2);
}

} // namespace
} // namespace tomelet::testing
