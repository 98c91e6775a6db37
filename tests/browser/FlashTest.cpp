#include "BuildFolders.h"
#include "objects/core/FindObject.h"
#include "objects/media/TTomeletFlash.h"
#include "tests/support/ScriptedWindowFixture.h"

namespace tomelet::testing {
namespace {

// The demo's movie, written by examples/demo/make-flash-movie.py: its one frame sends the
// FSCommand "tomelet" with a SetVar script, then "greet" with the arguments "world".
const std::string Movie = TOMELET_SOURCE_DIR "/examples/demo/greeting.swf";

std::string publication(std::string_view flashKeys) {
    return "TITLE=Flash\nSCREENWIDTH=640\nSCREENHEIGHT=480\nSHOWERRORS=No\n"
           "SUBROUTINEACTION=:Movie_FSCommand\xB6SetVar \"[Heard]\" \"[Heard][Movie.fsCommand] "
           "[Movie.fsArgs];\"\n"
           "NEWPAGE=One\n"
           "OBJECTTYPE=22\nNAME=Movie\nX=10\nY=10\nW=200\nH=100\nFILENAME=" +
           Movie + "\nNAVCOMPACTION=SetVar \"[Loaded]\" \"yes\"\n" + std::string(flashKeys);
}

class FlashTest : public ScriptedWindowFixture {
protected:
    FlashTest() {
        // No GPU where tests run; the engine draws in software.
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage", 0);
    }
    void start(std::string_view flashKeys) {
        createScriptedWindow(publication(flashKeys));
        showAndStart();
    }
    TTomeletFlash& movie() {
        return dynamic_cast<TTomeletFlash&>(*FindObject(window_->pageList(), {}, "Movie").object);
    }
    bool waitFor(const std::function<bool()>& done) { return processUntil(done, 30000); }
};

TEST_F(FlashTest, TheMoviePlaysAndItsCommandsRunAScriptAndTheObjectsSubroutine) {
    start("");
    ASSERT_EQ(movie().playerError(), "");
    ASSERT_TRUE(waitFor([&] { return variable("Loaded") == "yes"; })) << variable("LastError");
    ASSERT_TRUE(waitFor([&] { return variable("Heard") == "greet world;"; }))
        << variable("LastError");
    EXPECT_EQ(variable("FlashGreeting"), "Hello from Flash");
    EXPECT_EQ(variable("Movie.fsCommand"), "greet");
    EXPECT_EQ(variable("Movie.fsArgs"), "world");
    EXPECT_TRUE(movie().IsOpen());
    EXPECT_NE(movie().handle(), 0u);
}

TEST_F(FlashTest, WithoutScriptAccessTheMoviesCommandsAreIgnored) {
    start("ENHSECURITY=Yes\n");
    ASSERT_TRUE(waitFor([&] { return variable("Loaded") == "yes"; })) << variable("LastError");
    // The commands come with the movie's first frame, before anything the test waits for.
    processUntil([] { return false; }, 1500);
    EXPECT_EQ(variable("FlashGreeting"), "");
    EXPECT_EQ(variable("Heard"), "");
}

TEST_F(FlashTest, PausingAndPlayingDriveThePlayerAndWhatItCannotDoFailsClearly) {
    start("OBJCANCELACTION=SetVar \"[Cancelled]\" \"[Cancelled]x\"\n");
    ASSERT_TRUE(waitFor([&] { return variable("Loaded") == "yes"; })) << variable("LastError");
    ASSERT_TRUE(waitFor([&] { return movie().playing(); }));
    run("FlashPause \"Movie\"");
    EXPECT_FALSE(movie().playing());
    run("FlashPause \"Movie\"");
    EXPECT_TRUE(movie().playing());
    run("FlashStop \"Movie\"");
    EXPECT_FALSE(movie().playing());
    ASSERT_TRUE(waitFor([&] { return variable("Cancelled") == "x"; }));
    // Stopping a movie that does not play runs no CancelAction.
    run("FlashStop \"Movie\"");
    run("FlashPlay \"Movie\" \"Loop\"");
    EXPECT_TRUE(movie().playing());
    processUntil([] { return false; }, 300);
    EXPECT_EQ(variable("Cancelled"), "x");

    const std::vector<std::pair<std::string, std::string>> unavailable{
        {"FlashGotoFrame \"Movie\" \"3\"", "FlashGotoFrame"},
        {"FlashForward \"Movie\"", "FlashForward"},
        {"FlashBack \"Movie\"", "FlashBack"},
        {"FlashSetVar \"Movie\" \"score\" \"10\"", "FlashSetVar"},
        {"FlashGetVar \"Movie\" \"score\" \"[Score]\"", "FlashGetVar"},
    };
    run("SetVar \"[Score]\" \"old\"");
    for (const auto& [script, command] : unavailable) {
        SCOPED_TRACE(script);
        run(script);
        EXPECT_EQ(variable("LastError").rfind(command + " is not available on Linux: Ruffle", 0),
                  0u)
            << variable("LastError");
    }
    EXPECT_EQ(variable("Score"), "");
}

// The movie's one frame tells its commands again once it is back on that frame, and the
// reload that gets it there is no new movie for LoadedAction.
TEST_F(FlashTest, RewindingPlaysTheFirstFrameAgain) {
    start("");
    ASSERT_TRUE(waitFor([&] { return variable("Heard") == "greet world;"; }))
        << variable("LastError");
    run("SetVar \"[Loaded]\" \"before\"");
    run("FlashRewind \"Movie\"");
    EXPECT_EQ(variable("LastError"), "");
    ASSERT_TRUE(waitFor([&] { return variable("Heard") == "greet world;greet world;"; }))
        << variable("Heard");
    EXPECT_TRUE(movie().movieLoaded());
    EXPECT_EQ(variable("Loaded"), "before");
}

} // namespace
} // namespace tomelet::testing
