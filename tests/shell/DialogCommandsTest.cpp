/*
 * Tests the script commands that open modal dialogs, and the error, exit and password prompts, in
 * a scripted publication window. Each test builds publication text, runs a script through
 * runAnswered and then checks the variables the script set. The answering callback reads the
 * dialog's title, message or widgets and then closes it by a click or a key, which lets the script
 * go on. Two tests post work to the window while a dialog is open, to show that it runs during the
 * modal wait. The last test starts the player as its own process to check a start password that
 * nobody answers.
 */
#include "platform/Paths.h"
#include "tests/shell/PlayerProcessFixture.h"
#include "tests/support/ScriptedWindowFixture.h"
#include "tests/windows/ModalDialogDriver.h"
#include "windows/TQueryForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <fstream>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

// The L_ keys give the captions the dialogs show; tests click buttons by these texts, and a
// publication without L_OK gets an alert with no button.
const std::string localised = "L_OK=OK\nL_CANCEL=Cancel\nL_YES=Yes\nL_NO=No\nL_ERRORTITLE=Error\n"
                              "L_PWORDTITLE=Password required\nL_PWORDMSG=Enter the password.\n"
                              "L_PWORDPROMPT=&Password:\nL_PWORDERROR=Wrong!\n";

// The publication's subroutine Mark notes its run in [Order].
const std::string publication = "TITLE=Dialogs\nSCREENWIDTH=120\nSCREENHEIGHT=80\n" + localised +
                                "SUBROUTINEACTION=:Mark\xB6SetVar \"[Order]\" \"![Order]sub,\"\xB6"
                                "Return\nNEWPAGE=One\n";

class DialogCommandsTest : public testing::ScriptedWindowFixture {
protected:
    testing::AnsweredDialogs dialogs_;

    // Runs `script` while `answer` answers the dialog it opens.
    void runAnswered(std::string_view script, std::function<void(QWidget&)> answer) {
        // The answer must be in place before run, because the dialog opens inside run and the
        // script waits there until the dialog closes.
        testing::whenDialogOpens(std::move(answer));
        run(script);
    }

    // Gives the first label with non-empty text, skipping labels with empty text, or an empty
    // string when there is none.
    static QString messageOf(QWidget& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty()) return label->text();
        return {};
    }

    // Only the file's existence matters, so the file dialog can list it; the one-byte content is
    // arbitrary.
    std::string touch(const std::string& name) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path) << "x";
        return path;
    }
};

// The bar in the message becomes a line break, and an empty LastError shows that the command did
// not fail.
TEST_F(DialogCommandsTest, AlertBoxShowsTitleAndMessageAndTheScriptGoesOnAfterOk) {
    createScriptedWindow(publication);
    QString title;
    QString message;
    runAnswered("AlertBox \"Hello\" \"First|Second\"\nSetVar \"[After]\" \"yes\"",
                [&](QWidget& dialog) {
                    title = dialog.windowTitle();
                    message = messageOf(dialog);
                    testing::clickButton(dialog, "OK");
                });
    EXPECT_EQ(title, "Hello");
    EXPECT_EQ(message, "First\nSecond");
    EXPECT_EQ(variable("After"), "yes");
    EXPECT_EQ(variable("LastError"), "");
}

// The stored value is the 1-based position of the chosen button: No is second of Yes|No|Cancel, so
// 2. Escape stores 0, and Return takes the first button.
TEST_F(DialogCommandsTest, MessageBoxStoresTheButtonsPositionOrZero) {
    createScriptedWindow(publication);
    struct Case {
        const char* what;
        std::function<void(QWidget&)> answer;
        const char* expected;
    };
    const Case cases[] = {
        {"second button", [](QWidget& dialog) { testing::clickButton(dialog, "No"); }, "2"},
        {"Escape", [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); }, "0"},
        {"Enter", [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Return); }, "1"},
    };
    for (const Case& test : cases) {
        // Setting Answer to x first makes each case write its own value, so a stale value from the
        // previous case cannot pass.
        runAnswered("SetVar \"[Answer]\" \"x\"\n"
                    "MessageBox \"Save\" \"Save it?\" \"Yes|No|Cancel\" \"[Answer]\"",
                    test.answer);
        EXPECT_EQ(variable("Answer"), test.expected) << test.what;
    }
}

// A readable MSGBOXIMAGE gives its own size (40x30); a missing file falls back to the built-in
// 32x32 picture.
TEST_F(DialogCommandsTest, MessageBoxShowsThePublicationsPictureOrTheBuiltInOne) {
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string picture = writePicture("box.png", red);
    const std::pair<std::string, QSize> cases[] = {
        {picture, QSize(40, 30)},
        {(folder_ / "missing.png").string(), QSize(32, 32)},
    };
    for (const auto& [file, size] : cases) {
        // Resets the scripting state before building a window with a different MSGBOXIMAGE line.
        scripting_.reset();
        createScriptedWindow("MSGBOXIMAGE=" + file + "\n" + publication);
        QRect area;
        runAnswered("MessageBox \"Picture\" \"Message\" \"OK\" \"[Answer]\"", [&](QWidget& dialog) {
            // Assumes the message box is a TQueryForm, whose picture area gives the shown size.
            area = static_cast<TQueryForm&>(dialog).pictureArea();
            testing::pressKey(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(area.size(), size) << file;
    }
}

TEST_F(DialogCommandsTest, WithoutLOkTheAlertHasNoButtonAndEscapeClosesIt) {
    createScriptedWindow("TITLE=Bare\nSCREENWIDTH=120\nSCREENHEIGHT=80\nNEWPAGE=One\n");
    // The value 99 makes the check fail if the callback never ran.
    std::size_t buttons = 99;
    runAnswered("AlertBox \"Bare\" \"No button\"\nSetVar \"[After]\" \"yes\"",
                [&](QWidget& dialog) {
                    buttons = dialog.findChildren<QPushButton*>().size();
                    testing::pressKey(dialog, Qt::Key_Escape);
                });
    // No L_OK means no button, yet Escape still closes the alert and the script continues.
    EXPECT_EQ(buttons, 0u);
    EXPECT_EQ(variable("After"), "yes");
}

TEST_F(DialogCommandsTest, InputBoxStoresTheTypedTextAndCancelEmptiesTheVariable) {
    createScriptedWindow(publication);
    QString initial;
    runAnswered("SetVar \"[Name]\" \"Ann\"\nInputBox \"Name\" \"Your name:\" \"[Name]\"",
                [&](QWidget& dialog) {
                    // The field starts with the variable's current value, here Ann.
                    initial = dialog.findChild<QLineEdit*>()->text();
                    testing::typeText(dialog, "Bob");
                    testing::clickButton(dialog, "OK");
                });
    EXPECT_EQ(initial, "Ann");
    EXPECT_EQ(variable("Name"), "Bob");

    // Escape cancels, and a cancelled InputBox empties the variable instead of keeping Bob.
    runAnswered("InputBox \"Name\" \"Your name:\" \"[Name]\"",
                [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(variable("Name"), "");
}

TEST_F(DialogCommandsTest, FileBoxesStoreTheChosenPaths) {
    createScriptedWindow(publication);
    const std::string folder = toPublicationPath(folder_.path().string());
    const std::string first = touch("one.txt");
    const std::string second = touch("two.txt");
    const std::string third = touch("three.txt");
    variables_.SetVariable("[Folder]", folder);

    // A multiple selection stores the paths in the order chosen, joined by semicolons.
    runAnswered("FileOpenBox \"Open\" \"Texts|*.txt\" \"[Folder]\" \"[Files]\" \"multiple\"",
                testing::chooseInFileDialog("\"one.txt\" \"two.txt\" \"three.txt\""));
    EXPECT_EQ(variable("Files"), toPublicationPath(first) + ";" + toPublicationPath(second) + ";" +
                                     toPublicationPath(third));

    runAnswered("FileSaveBox \"Save\" \"Texts|*.txt\" \"[Folder]\" \"[Saved]\"",
                testing::chooseInFileDialog("report.."));
    EXPECT_EQ(variable("Saved"), toPublicationPath(folder_.path().string() + "/report"));

    // Picked holds a folder before the box opens, but cancelling still leaves it empty.
    runAnswered("SetVar \"[Picked]\" \"[Folder]\"\nFolderBox \"Pick\" \"[Picked]\"",
                [](QWidget& dialog) { testing::pressKey(dialog, Qt::Key_Escape); });
    EXPECT_EQ(variable("Picked"), "");
}

TEST_F(DialogCommandsTest, APostedSubroutineCallRunsToItsEndBeforeTheDialogReturns) {
    createScriptedWindow(publication);
    bool ranWhileOpen = false;
    runAnswered("MessageBox \"Wait\" \"Open\" \"OK\" \"[Answer]\"\n"
                "SetVar \"[Order]\" \"![Order]main,\"",
                [&](QWidget& dialog) {
                    // Posted while the dialog is open; processUntil pumps events until Order shows
                    // the subroutine ran, before OK is clicked.
                    window_->postSubroutineCall("Mark");
                    ranWhileOpen = processUntil([this] { return variable("Order") == "sub,"; });
                    testing::clickButton(dialog, "OK");
                });
    EXPECT_TRUE(ranWhileOpen);
    // sub comes before main because the subroutine finished while MessageBox was still waiting.
    EXPECT_EQ(variable("Order"), "sub,main,");
    EXPECT_EQ(variable("Answer"), "1");
}

TEST_F(DialogCommandsTest, AKeyForThePublicationWindowRunsItsScriptBeforeTheDialogReturns) {
    // Ctrl+K is the hot key of a button that notes its click.
    createScriptedWindow(publication +
                         "OBJECTTYPE=3\nNAME=Marker\nX=0\nY=0\nW=40\nH=20\n"
                         "KEY=16459\nOBJACTION=SetVar \"[Order]\" \"![Order]key,\"\n");
    bool ranWhileOpen = false;
    runAnswered("MessageBox \"Wait\" \"Open\" \"OK\" \"[Answer]\"\n"
                "SetVar \"[Order]\" \"![Order]main,\"",
                [&](QWidget& dialog) {
                    QKeyEvent controlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
                    // Sent to the publication window, not to the dialog, so the hot key must reach
                    // the window behind the modal dialog.
                    QApplication::sendEvent(window_.get(), &controlK);
                    ranWhileOpen = processUntil([this] { return variable("Order") == "key,"; });
                    testing::clickButton(dialog, "OK");
                });
    EXPECT_TRUE(ranWhileOpen);
    EXPECT_EQ(variable("Order"), "key,main,");
}

TEST_F(DialogCommandsTest, AFailedCommandShowsTheErrorDialog) {
    createScriptedWindow(publication);
    QString title;
    QString message;
    // A missing page makes the command fail, and the error dialog takes its title from
    // L_ERRORTITLE and names the page.
    runAnswered("GotoPage \"Nowhere\"", [&](QWidget& dialog) {
        title = dialog.windowTitle();
        message = messageOf(dialog);
        testing::clickButton(dialog, "OK");
    });
    EXPECT_EQ(title, "Error");
    EXPECT_TRUE(message.contains("Nowhere")) << message.toStdString();
}

TEST_F(DialogCommandsTest, TheExitQuestionClosesOnlyWithYes) {
    createScriptedWindow(publication);
    showAndStart();
    runAnswered("Exit \"Quit\" \"Really?\"",
                [](QWidget& dialog) { testing::clickButton(dialog, "No"); });
    // No keeps the window open; after Yes the close happens during event processing, hence
    // processUntil.
    EXPECT_FALSE(closed_);
    runAnswered("Exit \"Quit\" \"Really?\"",
                [](QWidget& dialog) { testing::clickButton(dialog, "Yes"); });
    EXPECT_TRUE(processUntil([this] { return closed_; }));
}

TEST_F(DialogCommandsTest, TheExitPasswordRefusesTheCloseUnlessTyped) {
    createScriptedWindow("EXITPASSWORD=Secret\nSHUTDOWNACTION=SetVar \"[Shut]\" \"yes\"\n" +
                         publication);
    showAndStart();
    // Closing the window asks for the exit password, and Cancel refuses the close.
    testing::whenDialogOpens([](QWidget& dialog) { testing::clickButton(dialog, "Cancel"); });
    window_->close();
    EXPECT_FALSE(closed_);
    EXPECT_TRUE(window_->isVisible());

    testing::whenDialogOpens([](QWidget& dialog) {
        // SECRET differs in case from Secret and is still accepted, so the check ignores case.
        testing::typeText(dialog, "SECRET");
        testing::pressKey(dialog, Qt::Key_Return);
    });
    window_->close();
    EXPECT_TRUE(processUntil([this] { return closed_; }));
}

using StartPasswordTest = testing::PlayerProcessTest;

// Run headless with nobody to answer, the player ends with code 0 and takes no screenshot. The
// prompt's title appears on standard error.
TEST_F(StartPasswordTest, NobodyToAnswerEndsThePlayerWithoutShowingThePublication) {
    std::string text = "STARTPASSWORD=Secret\r\nTITLE=Locked\r\nSCREENWIDTH=120\r\n"
                       "SCREENHEIGHT=90\r\nL_PWORDTITLE=Password required\r\nNEWPAGE=One\r\n";
    const fs::path package = writePackage("locked.pkg", text, false);
    const fs::path screenshot = folder_ / "shown.png";
    const testing::ProcessOutput output =
        testing::run(testing::headless(screenshot) + testing::quoted(testing::playerBinary) +
                         " /r " + testing::quoted(package),
                     folder_.path());
    EXPECT_EQ(output.exitCode, 0) << output.standardError;
    EXPECT_FALSE(fs::exists(screenshot));
    EXPECT_NE(output.standardError.find("Password required"), std::string::npos)
        << output.standardError;
}

} // namespace
} // namespace tomelet
