/*
 * Exercises the publication window's own behaviour: when the start page is shown and its scripts
 * run, the page and Escape keys, the shutdown script, movability, the nested input lock, F1 help
 * and the screen saver's mouse exit. The fixture records each script run as "name (number, page,
 * flag)" in scripts_, so tests compare order and flags. closed_ and started_ are fixture flags;
 * tests that create several windows reset them between windows.
 */
#include "pages/TTLPage.h"
#include "tests/support/WorkFormFixture.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tomelet {
namespace {

using testing::colourAt;

class WorkFormBehaviourTest : public testing::WorkFormFixture {
protected:
    void press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Keys go to the focused child first, so an edit field can keep Home and End for itself;
        // the window takes them when nothing has focus.
        QCoreApplication::sendEvent(window_->focusWidget() ? window_->focusWidget() : window_.get(),
                                    &event);
        // Page keys change the page after the current message.
        QCoreApplication::processEvents();
    }
    // Pages count from 1, as the start page reads 1.
    int page() const { return window_->pageList().PageIndex(); }
};

// Page One has both an enter and an exit script, page Two only an enter script and page Three
// neither, so the recorded scripts show which page was left and which was entered.
const char* threePages = "TITLE=Keys\nSCREENWIDTH=200\nSCREENHEIGHT=100\n"
                         "STARTUPACTION=startup\n"
                         "NEWPAGE=One\nPAGECOLOR=255\nPGENTERACTION=enter one\n"
                         "PGEXITACTION=exit one\n"
                         "NEWPAGE=Two\nPAGECOLOR=65280\nPGENTERACTION=enter two\n"
                         "NEWPAGE=Three\nPAGECOLOR=16711680\n";

TEST_F(WorkFormBehaviourTest, StartPageShowsItsBackgroundAfterTheStartupScript) {
    createWindow(threePages);
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(window_->loading());
    EXPECT_TRUE(scripts_.empty()) << "no script runs before the first paint";
    showAndStart();
    EXPECT_FALSE(window_->loading());
    // The startup script comes before the start page's enter script.
    EXPECT_EQ(scripts_, (std::vector<std::string>{"startup (52, , 0)", "enter one (50, One, 0)"}));
    const QImage image = window_->grab().toImage();
    // Opposite corners of the 200 x 100 area both carry page One's colour, so its background fills
    // the window.
    EXPECT_EQ(colourAt(image, 0, 0), 255);
    EXPECT_EQ(colourAt(image, 199, 99), 255);
}

TEST_F(WorkFormBehaviourTest, StartPageWaitsForTheWindowToSettleAfterItsFirstPaint) {
    createWindow(threePages);
    QElapsedTimer sinceShown;
    sinceShown.start();
    showAndStart();
    // At least 150 ms pass between showing the window and starting the publication.
    EXPECT_GE(sinceShown.elapsed(), 150);
}

TEST_F(WorkFormBehaviourTest, StartPageFromTheCommandLine) {
    TWorkForm::StartOptions options;
    // "/Kthree" picks page "Three" even though the case differs.
    options.parameters = {"/Kthree"};
    createWindow(threePages, options);
    EXPECT_EQ(page(), 3);
}

TEST_F(WorkFormBehaviourTest, PageKeysMoveWithinPagesOneToLast) {
    createWindow(threePages);
    showAndStart();
    press(Qt::Key_PageUp); // on page 1: nothing
    EXPECT_EQ(page(), 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(page(), 2);
    press(Qt::Key_End);
    EXPECT_EQ(page(), 3);
    scripts_.clear();
    press(Qt::Key_PageDown); // on the last page: nothing
    press(Qt::Key_End);
    EXPECT_EQ(page(), 3);
    // Staying on the last page runs no exit or enter script.
    EXPECT_TRUE(scripts_.empty());
    press(Qt::Key_Home);
    EXPECT_EQ(page(), 1);
    // Page Three has no exit script, so only page One's enter script is recorded.
    EXPECT_EQ(scripts_, (std::vector<std::string>{"enter one (50, One, 0)"}));
    press(Qt::Key_PageDown);
    // The exit script runs with page navigation refused (flag 1).
    EXPECT_EQ(scripts_.back(), "enter two (50, Two, 0)");
    EXPECT_EQ(scripts_[scripts_.size() - 2], "exit one (51, One, 1)");
    EXPECT_EQ(colourAt(window_->grab().toImage(), 10, 10), 65280);
}

TEST_F(WorkFormBehaviourTest, PageKeysAreIgnoredWhenThePublicationSaysSo) {
    createWindow(std::string(threePages) + "ALLOWPAGEUPDN=No\n");
    showAndStart();
    press(Qt::Key_PageDown);
    press(Qt::Key_End);
    EXPECT_EQ(page(), 1);
}

TEST_F(WorkFormBehaviourTest, HomeAndEndBelongToAnEditField) {
    createWindow(threePages);
    showAndStart();
    // Shows page Two directly, without key handling.
    window_->pageList().setPageIndex(2);
    auto* edit = new QLineEdit(window_->pageList().page(2));
    edit->show();
    edit->setFocus();
    // Focus changes through the event loop, so the test waits before pressing keys.
    ASSERT_TRUE(processUntil([&] { return window_->focusWidget() == edit; }));
    press(Qt::Key_Home);
    EXPECT_EQ(page(), 2);
    // PageDown still changes the page while the edit field has focus.
    press(Qt::Key_PageDown);
    EXPECT_EQ(page(), 3);
}

TEST_F(WorkFormBehaviourTest, EscapeClosesAndTheExitCodeIsAppExitCode) {
    struct Case {
        std::string value;
        int expected;
    };
    // Only a whole integer counts: "x", "" and "7x" give 0, and "-2" keeps its sign.
    const Case cases[] = {{"7", 7}, {"x", 0}, {"", 0}, {"7x", 0}, {"-2", -2}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.value);
        closed_ = false;
        started_ = false;
        createWindow(threePages);
        showAndStart();
        variables_.SetVariable("AppExitCode", testCase.value);
        press(Qt::Key_Escape);
        ASSERT_TRUE(closed_);
        EXPECT_EQ(window_->exitCode(), testCase.expected);
        // Closing runs the current page's exit script last, with navigation refused.
        EXPECT_EQ(scripts_.back(), "exit one (51, One, 1)");
        EXPECT_TRUE(window_->shuttingDown());
        // Variables are cleared at the end.
        EXPECT_EQ(variables_.LookupVariable("AppExitCode"), "");
    }
}

TEST_F(WorkFormBehaviourTest, EscapeDoesNothingWithoutAllowEsc) {
    createWindow(std::string(threePages) + "ALLOWESC=No\n");
    showAndStart();
    press(Qt::Key_Escape);
    EXPECT_FALSE(closed_);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(WorkFormBehaviourTest, ShutdownScriptMayKeepThePublicationRunning) {
    createWindow(std::string(threePages) + "SHUTDOWNACTION=ask\n");
    std::string source;
    std::string answer = "FALSE";
    // The host runs this callback in place of each script; for "ask" it records the source, sees
    // the status start as TRUE, and writes back the answer.
    host_.answer = [&](std::string_view script) {
        if (script != "ask") return;
        source = variables_.LookupVariable("ShutdownSource");
        EXPECT_EQ(variables_.LookupVariable("ShutdownStatus"), "TRUE");
        variables_.SetVariable("ShutdownStatus", answer);
    };
    showAndStart();
    window_->requestClose(ShutdownSource::Tomelet);
    EXPECT_FALSE(closed_);
    EXPECT_EQ(source, "Tomelet");
    // The status variable is cleared once the request has been answered.
    EXPECT_EQ(variables_.LookupVariable("ShutdownStatus"), "");
    // The next request asks again.
    answer = "true";
    press(Qt::Key_Escape);
    // Escape reports its source as "Windows", while requestClose reported "Tomelet".
    EXPECT_EQ(source, "Windows");
    EXPECT_TRUE(closed_);
}

TEST_F(WorkFormBehaviourTest, ImmovableWindowStaysWhereItWasShown) {
    // 27 has every bit but movable, so the move below is undone.
    createWindow("SCREENWIDTH=200\nSCREENHEIGHT=100\nWINDOWPROPS=27\nNEWPAGE=One\n");
    showAndStart();
    const QPoint shown = window_->pos();
    window_->move(shown + QPoint(30, 40));
    EXPECT_EQ(window_->pos(), shown);

    createWindow("SCREENWIDTH=200\nSCREENHEIGHT=100\nWINDOWPROPS=31\nNEWPAGE=One\n");
    // Reset so that showAndStart waits for the second window's own start.
    started_ = false;
    showAndStart();
    const QPoint before = window_->pos();
    window_->move(before + QPoint(30, 40));
    EXPECT_EQ(window_->pos(), before + QPoint(30, 40));
}

TEST_F(WorkFormBehaviourTest, InputLockNestsAndHoldsTheAutoReturnScriptBack) {
    createWindow("TITLE=Kiosk\nAUTORETURN=Yes\nRETURNTIME=1\nRETURNACTION=back\nNEWPAGE=One\n");
    showAndStart();
    scripts_.clear();
    window_->SetInputEnabled(false);
    window_->SetInputEnabled(false);
    window_->SetInputEnabled(true);
    EXPECT_FALSE(window_->pageList().isEnabled()) << "one unlock of two locks keeps the lock";
    // While locked, no return script runs within 1.5 s; after the last unlock it arrives within 3
    // s.
    EXPECT_FALSE(processUntil([this] { return !scripts_.empty(); }, 1500));
    window_->SetInputEnabled(true);
    EXPECT_TRUE(window_->pageList().isEnabled());
    ASSERT_TRUE(processUntil([this] { return !scripts_.empty(); }, 3000));
    EXPECT_EQ(scripts_.front(), "back (57, , 0)");
}

TEST_F(WorkFormBehaviourTest, F1AsksForHelpOnlyWithAHelpFile) {
    for (const char* text :
         {"TITLE=Help\nHELPFILE=manual.chm\nNEWPAGE=One\n", "TITLE=No help\nNEWPAGE=One\n"}) {
        createWindow(text);
        showAndStart();
        press(Qt::Key_F1);
    }
    // Only the publication with HELPFILE asks the host for help.
    EXPECT_EQ(host_.helpKeys, 1);
}

void moveMouseTo(QWidget& widget, QPoint global) {
    // Sends the move straight to the widget with a global point, as the pointer's real position is
    // not moved.
    QMouseEvent move(QEvent::MouseMove, widget.mapFromGlobal(global), global, Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
}

TEST_F(WorkFormBehaviourTest, ScreenSaverWithMouseExitIgnoresJitterButNotAMove) {
    const char* saver = "TITLE=Saver\nMOUSEEXIT=Yes\nNEWPAGE=One\n";
    TWorkForm::StartOptions options;
    options.runMode = RunMode::ScreenSaver;
    createWindow(saver, options);
    showAndStart();
    moveMouseTo(*window_, {100, 100}); // only notes where the pointer is
    moveMouseTo(*window_, {101, 99});
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed_) << "a one-pixel jitter must not end the screen saver";
    // (102, 100) lies two pixels from the first noted point, while (101, 99) lay only one pixel
    // off on each axis.
    moveMouseTo(*window_, {102, 100});
    EXPECT_TRUE(processUntil([this] { return closed_; }));

    // A key ends it at once; outside the screen saver the same publication ignores the mouse.
    createWindow(saver, options);
    showAndStart();
    press(Qt::Key_A);
    EXPECT_TRUE(processUntil([this] { return closed_; }));
    // Without the screen saver run mode, neither mouse moves nor a key press close the window
    // within 300 ms.
    createWindow(saver);
    showAndStart();
    moveMouseTo(*window_, {10, 10});
    moveMouseTo(*window_, {300, 300});
    press(Qt::Key_A);
    EXPECT_FALSE(processUntil([this] { return closed_; }, 300));
}

} // namespace
} // namespace tomelet
