// Another publication in the same publication window: the steps the player takes for
// RunTomelet, driven one by one.

#include "pages/TTLPageList.h"
#include "tests/support/WorkFormFixture.h"

namespace tomelet {
namespace {

class WorkFormChainingTest : public testing::WorkFormFixture {
protected:
    // Closes the playing publication for the next and puts `text` in its place, shown.
    void chainTo(std::string_view text) {
        // Runs the shutdown script and the page's exit script; if the publication refuses, the
        // helper stops before anything is replaced.
        ASSERT_TRUE(window_->beginChaining(true));
        window_->closeForChaining(false);
        // Cleared so that waiting on started_ and reading scripts_ see only the next publication.
        started_ = false;
        scripts_.clear();
        window_->createFromPublication(publicationModel(text), {});
        window_->present();
    }
};

const char* first = "TITLE=First\nSCREENWIDTH=200\nSCREENHEIGHT=100\nSHUTDOWNACTION=shutdown\n"
                    "NEWPAGE=One\nPGEXITACTION=exit one\nNEWPAGE=Two\n";
const char* second = "TITLE=Second\nSCREENWIDTH=300\nSCREENHEIGHT=150\nSTARTUPACTION=second\n"
                     "NEWPAGE=Uno\nPGENTERACTION=enter uno\nPGEXITACTION=exit uno\n";

TEST_F(WorkFormChainingTest, TheNextPublicationTakesTheWindowWhole) {
    createWindow(first);
    showAndStart();
    // Moves the window off its first place so that keeping it can be told apart from placing it
    // again.
    window_->move(window_->pos() + QPoint(20, 10));
    const QPoint place = window_->pos();
    scripts_.clear();

    ASSERT_TRUE(window_->beginChaining(true));
    // The shutdown script runs before the current page's exit script, which gets flag 1.
    EXPECT_EQ(scripts_, (std::vector<std::string>{"shutdown (53, , 0)", "exit one (51, One, 1)"}));
    EXPECT_TRUE(window_->shuttingDown());
    window_->closeForChaining(false);
    // Closing for chaining notifies the host once, ends the shutting-down state and leaves the
    // window loading.
    EXPECT_EQ(host_.replacements, 1);
    EXPECT_FALSE(window_->shuttingDown());
    EXPECT_TRUE(window_->loading());
    EXPECT_EQ(window_->pageList().count(), 1) << "nothing but an empty master page is left";

    started_ = false;
    scripts_.clear();
    window_->createFromPublication(publicationModel(second), {});
    // The title comes from the new publication as soon as it is created, before present.
    EXPECT_EQ(window_->windowTitle(), "Second");
    window_->present();
    ASSERT_TRUE(processUntil([this] { return started_; }));
    EXPECT_FALSE(window_->loading());
    EXPECT_EQ(window_->pageList().pageNames(), std::vector<std::string>{"Uno"});
    EXPECT_EQ(scripts_, (std::vector<std::string>{"second (52, , 0)", "enter uno (50, Uno, 0)"}));
    // The size follows the second publication's SCREENWIDTH and SCREENHEIGHT of 300 x 150.
    EXPECT_EQ(window_->size(), QSize(300, 150));
    EXPECT_EQ(window_->pos(), place) << "a window that does not cover the monitor stays put";
    EXPECT_FALSE(closed_);
}

TEST_F(WorkFormChainingTest, TheWindowAlreadyShowsSoTheChainedStartDoesNotWaitToSettle) {
    createWindow(first);
    showAndStart();
    chainTo(second);
    // One pass of the queue: no settling pause stands between the show and the start.
    QCoreApplication::processEvents();
    EXPECT_TRUE(started_);
}

TEST_F(WorkFormChainingTest, AShutdownScriptThatRefusesKeepsThePublicationPlaying) {
    createWindow(first);
    host_.answer = [this](std::string_view script) {
        // Setting ShutdownStatus to FALSE in the shutdown script makes beginChaining return false.
        if (script == "shutdown") variables_.SetVariable("ShutdownStatus", "FALSE");
    };
    showAndStart();
    EXPECT_FALSE(window_->beginChaining(true));
    EXPECT_FALSE(window_->shuttingDown());
    EXPECT_FALSE(window_->loading());
    // A refused chain leaves the first publication's pages and state as they were.
    EXPECT_EQ(window_->pageList().pageNames(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(WorkFormChainingTest, TheChainedPublicationClosesWithItsOwnExitCode) {
    createWindow(first);
    showAndStart();
    chainTo(second);
    ASSERT_TRUE(processUntil([this] { return started_; }));
    // Read when the window closes, so the value set now is the exit code.
    variables_.SetVariable("AppExitCode", "9");
    window_->requestClose(ShutdownSource::Tomelet);
    EXPECT_TRUE(closed_);
    EXPECT_EQ(window_->exitCode(), 9);
    EXPECT_EQ(scripts_.back(), "exit uno (51, Uno, 1)")
        << "the second's pages close, not the first's";
}

} // namespace
} // namespace tomelet
