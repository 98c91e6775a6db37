/*
 * Checks that a tray publication on a desktop with no system tray (the offscreen platform) keeps
 * its window visible and opens its tray menu on a right click in it. The first test builds the
 * window in process through the work form fixture. The second plays a packaged copy in the player
 * process, once quietly and once with the tray's info logging switched on. Both tests turn the
 * shared text's line feeds into CR LF before use.
 */
#include "shell/PublicationMenus.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/WorkFormFixture.h"
#include "windows/TomeletTray.h"

#include <QMenu>

namespace tomelet::testing {
namespace {

// The menu between TRAYMENUBEGIN and MENUEND has two entries and comes before the first page; the
// startup action gives the publication a script to run on start.
const char* const TrayPublicationText =
    "TITLE=No tray here\nSTARTUPACTION=SetVar \"[Started]\" \"yes\"\n"
    "TRAYMENUBEGIN\nMENUNAME=Show\nMENUNAME=Quit\nMENUEND\nNEWPAGE=One\n";

class TrayFallbackTest : public WorkFormFixture {
protected:
    // The tray menu is read for tray publications only.
    void createTrayWindow() {
        std::string text;
        // Each '\n' gets a '\r' written before it, so "A\nB" becomes "A\r\nB"; the loop stops at
        // the terminating zero.
        for (const char* character = TrayPublicationText; *character; ++character) {
            if (*character == '\n') text += '\r';
            text += *character;
        }
        MemoryInputStream stream(text);
        PublicationReadOptions read;
        read.trayPublication = true;
        const PublicationReadResult result = readPublicationText(stream, read);
        ASSERT_TRUE(result.success) << result.errorMessage;
        // Replaces any window the fixture held, then gives the new one the registry and host
        // before the publication is applied.
        window_ = std::make_unique<TWorkForm>(variables_, images_);
        window_->setPositionRegistry(registry_);
        window_->setHost(&host_);
        TWorkForm::StartOptions options;
        // The window takes its own tray flag as well as the reader's, so both must be set.
        options.trayPublication = true;
        window_->createFromPublication(result.model, options);
    }
};

// The offscreen platform has no tray, as a desktop without a notification area.
TEST_F(TrayFallbackTest, WithoutATrayTheWindowStaysAndOffersTheTrayMenu) {
    // Guards the premise: every check below assumes the platform reports no tray.
    ASSERT_FALSE(TTomeletTrayIcon::trayAvailable());
    createTrayWindow();
    showAndStart();
    EXPECT_TRUE(window_->isVisible());
    TTomeletTrayIcon* tray = window_->trayIcon();
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(tray->hidesToTray());
    EXPECT_EQ(window_->contextMenuPolicy(), Qt::CustomContextMenu);
    // Emits the signal that a right click raises under CustomContextMenu, without sending any
    // mouse event; the menu appears later, so the test waits for it.
    emit window_->customContextMenuRequested(QPoint(10, 10));
    QMenu* menu = window_->menus()->trayMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(processUntil([menu] { return menu->isVisible(); }));
    // Closes the popup before the window is minimized.
    menu->hide();
    // Minimizing keeps it on the task bar: nothing would bring it back.
    window_->showMinimized();
    // One pass of the event loop lets the minimize take effect before visibility is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->isVisible());
}

class TrayFallbackProcessTest : public PlayerProcessTest {};

// Quietly: only the tray's logging category tells, when asked.
TEST_F(TrayFallbackProcessTest, APlayerWithoutATraySaysSoWhenAskedAndPlays) {
    std::string text;
    for (const char* character = TrayPublicationText; *character; ++character) {
        if (*character == '\n') text += '\r';
        text += *character;
    }
    PackageDirectory directory;
    // Marks the package as a tray application so the player starts it as a tray publication.
    directory.publicationKind = PublicationKind::TrayApplication;
    const fs::path package = writePackage("tray.pkg", text, false, directory);
    const ProcessOutput quiet = play(package);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.standardError;
    EXPECT_EQ(quiet.standardError.find("system tray"), std::string::npos) << quiet.standardError;
    EXPECT_EQ(quiet.standardError.find("systemTrayWindowChanged"), std::string::npos)
        << quiet.standardError;

    // Same package, run headless with /R, with the tomelet.tray info category enabled through
    // QT_LOGGING_RULES so the fallback message reaches standard error.
    const ProcessOutput output = run("QT_LOGGING_RULES=tomelet.tray.info=true " + headless() +
                                         quoted(playerBinary) + " /R " + quoted(package),
                                     folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_NE(output.standardError.find("the desktop has no system tray; the tray publication "
                                        "keeps its window and opens its tray menu on a right "
                                        "click in it"),
              std::string::npos)
        << output.standardError;
}

} // namespace
} // namespace tomelet::testing
